#pragma once
// A one-line (or multi-line) text field. Text set from code is cut to characterLimit code points (0:
// no limit) and fires onValueChanged when it changes. Typed text (from the presenter's keyboard or a
// test) also passes the content type's filter. The field takes focus when interactable and it is
// clicked or activated from code (selecting it on the event system alone does not focus it); each
// time it takes focus it fires onSelect with the text. Ending the edit (focus lost, Enter) fires
// onEndEdit with the text.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class InputField : public Selectable {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSelect;
    int characterLimit{0};
    ContentType contentType{ContentType::Standard};
    LineType lineType{LineType::SingleLine};
    bool readOnly{false};

    const std::string& text() const { return m_text; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // What the field shows: the text, or one '*' per character for passwords and PINs.
    std::string DisplayText() const;

    bool isFocused() const { return m_focused; }
    // Focuses the field and makes it the current event system's selected object (ending the edit of
    // the field selected before, so its onEndEdit comes first). No-op when already focused.
    void ActivateInputField();
    // Ends the edit: fires onEndEdit when the field was focused.
    void DeactivateInputField();

    // Typing at the end of the text, filtered by the content type and cut at the limit. Ignored unless
    // the field is interactable and not read-only.
    void TypeText(std::string_view typed);
    void Backspace();

    void OnPointerClick(const PointerEventData& data) override;

    // The text cut to at most `limit` code points (0: unchanged).
    static std::string CutToCodePoints(std::string_view text, int limit);

protected:
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    bool Accepts(char32_t c, std::string_view before) const;

    std::string m_text;
    bool m_focused{false};
};

}  // namespace engine::ui
