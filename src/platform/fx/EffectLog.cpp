/*
 * Appends timed events to a bounded list, dropping the oldest in blocks, and answers queries by
 * scanning what is left.
 */
#include "platform/fx/EffectLog.h"

namespace engine::fx {

// At 512 entries the oldest 257 go, leaving 255, and the new one makes 256; queries see only
// these.
void EffectLog::Add(double time, std::string event) {
    // Dropping in one block keeps each entry's cost constant on average.
    if (m_entries.size() >= kTrimAt)
        m_entries.erase(m_entries.begin(),
                        m_entries.begin() + static_cast<std::ptrdiff_t>(m_entries.size() - kKept + 1));
    m_entries.push_back({time, std::move(event)});
}

std::vector<std::string> EffectLog::Events() const {
    std::vector<std::string> events;
    events.reserve(m_entries.size());
    for (const auto& entry : m_entries) events.push_back(entry.event);
    return events;
}

int EffectLog::Count(std::string_view event) const {
    int count = 0;
    for (const auto& entry : m_entries)
        if (entry.event == event) ++count;
    return count;
}

}  // namespace engine::fx
