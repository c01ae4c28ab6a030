#pragma once
// What an effect did, in order, for tests and the debug view: each entry is the game time (seconds)
// and a short event text such as "play explota" or "trigger aparecer".

#include <string>
#include <string_view>
#include <vector>

namespace engine::fx {

class EffectLog {
public:
    struct Entry {
        double time{0};
        std::string event;
    };

    void Add(double time, std::string event) { m_entries.push_back({time, std::move(event)}); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The event texts alone, in order.
    std::vector<std::string> Events() const;
    int Count(std::string_view event) const;
    bool Contains(std::string_view event) const { return Count(event) > 0; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace engine::fx
