#include "platform/fx/EffectLog.h"

namespace engine::fx {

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
