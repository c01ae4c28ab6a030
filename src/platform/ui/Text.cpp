/*
 * Measures labels and strips their rich-text tags. Width comes from the one static hook when it is
 * set, otherwise from the longest visible line in code points; height is worked out from newlines
 * and font size and does not ask the hook.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>

namespace engine::ui {

namespace {

Text::MeasureHook& Hook() {
    static Text::MeasureHook hook;
    return hook;
}

// The tags the rich-text subset knows; anything else in angle brackets is shown as written.
bool IsRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    static constexpr std::array<std::string_view, 6> kNames = {"b", "i", "size", "color", "material", "quad"};
    for (auto name : kNames) {
        if (tag.substr(0, name.size()) != name) continue;
        // The name must end there: size=20 and /b match, but bold does not match b.
        if (tag.size() == name.size() || tag[name.size()] == '=' || tag[name.size()] == ' ') return true;
    }
    return false;
}

size_t CodePoints(std::string_view utf8) {
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

Text::MeasureHook Text::SetMeasureHook(MeasureHook hook) {
    MeasureHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // When no known tag follows, only the bracket itself is kept and scanning resumes
            // right after it, so a real tag further on is still removed.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

float Text::EstimateWidth(std::string_view visibleText, int size) {
    size_t longest = 0;
    size_t start = 0;
    // The <= lets empty text take one pass. Lines ab and abcd at size 20 give 4 * 20 * 0.55 = 44.
    while (start <= visibleText.size()) {
        size_t end = visibleText.find('\n', start);
        if (end == std::string_view::npos) end = visibleText.size();
        longest = std::max(longest, CodePoints(visibleText.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(longest) * static_cast<float>(size) * 0.55f;
}

float Text::preferredWidth() const {
    if (Hook()) return Hook()(*this);
    return EstimateWidth(richText ? StripRichText(text) : text, fontSize);
}

float Text::preferredHeight() const {
    // One more than the newlines, so empty text still has one line: 16.1 at size 14.
    auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    return lines * static_cast<float>(fontSize) * 1.15f;
}

}  // namespace engine::ui
