#include "core/PreFabs.h"

#include "platform/engine/Log.h"
#include "platform/text/Regex.h"

namespace karuvel {

bool PreFabs::CheckFormatEmail(std::string_view text) {
    // The whole text must be made of matches: at least one, and nothing left once they are removed.
    static const engine::text::Regex pattern(R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
    const auto found = pattern.FindAll(text);
    if (found.status == engine::text::Regex::Status::Error) {
        engine::LogWarning("e-mail check gave up: {}", found.error);
        return false;
    }
    if (found.status != engine::text::Regex::Status::Match) return false;
    std::size_t covered = 0;
    for (const auto& m : found.matches) covered += m.text.size();
    return covered == text.size();
}

}  // namespace karuvel
