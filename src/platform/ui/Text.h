#pragma once
// A text label. Rich-text tags (<b>, <color=...>, <size=...>) are kept in `text` as they are; the
// presenter draws them, and the width ignores them.
//
// The laid-out width (preferredWidth) comes from the measuring hook the presenter installs (real
// font metrics); without one it is an estimate from the font size and the number of characters.
// Either way it is known as soon as the text is set, so code that waits for the end of the frame
// and then reads it gets the width of the text it set.

#include "platform/ui/Graphic.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    using MeasureHook = std::function<float(const Text&)>;

    std::string text;
    int fontSize{14};
    FontStyle fontStyle{FontStyle::Normal};
    TextAnchor alignment{TextAnchor::UpperLeft};
    bool richText{true};

    float preferredWidth() const;
    float preferredHeight() const;

    // Installs the presenter's measure (null: back to the estimate). Returns the previous one.
    static MeasureHook SetMeasureHook(MeasureHook hook);
    // The text without rich-text tags (what a player reads).
    static std::string StripRichText(std::string_view text);
    // The estimate used without a hook: 0.55 em per character of the visible text.
    static float EstimateWidth(std::string_view visibleText, int fontSize);
};

}  // namespace engine::ui
