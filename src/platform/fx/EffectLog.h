#pragma once
// What an effect did, in order, for tests and the debug view: each entry is the game time (seconds)
// and a short event text such as "play explota" or "trigger aparecer". A machine plays for hours and
// every sound adds an entry, so only the latest entries are kept: once the log holds kTrimAt entries,
// the oldest are dropped down to kKept. kKept is a few plays' worth for the busiest source (the board
// run's tick adds about ninety a play) and small on purpose: every animator, sound and particle system
// has its own log, a scene has dozens, and a log fills up to kTrimAt before it trims, so the cap times
// the number of logs is what a machine left playing ends up holding (at 512 entries, some 45 KB a log).

#include <cstddef>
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

    static constexpr std::size_t kKept = 256;
    static constexpr std::size_t kTrimAt = 2 * kKept;

    void Add(double time, std::string event);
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
