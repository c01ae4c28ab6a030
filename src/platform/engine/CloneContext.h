#pragma once
// Internal: the state of one Instantiate. Refs copied while it is active note themselves here; once
// every copy exists, those pointing into the original are re-pointed to the matching copies.

#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class RefBase;

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();

    void Map(const Object* original, Object* copy) { m_map[original] = copy; }
    void Note(RefBase* ref) { m_refs.push_back(ref); }
    void Forget(RefBase* ref);
    // Re-points the noted refs and stops noting.
    void Finish();

private:
    std::unordered_map<const Object*, Object*> m_map;
    std::vector<RefBase*> m_refs;
    CloneContext* m_previous{nullptr};
    bool m_finished{false};
};

}  // namespace engine
