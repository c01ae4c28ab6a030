/*
 * Edits a UTF-8 string one code point at a time, so cutting, typing and deleting do not split a
 * well-formed character. Text set from code, typing and backspace all end in one setter, which
 * applies the limit and the line rule, stores the result and fires the change event. Typing first
 * decodes and filters each code point against the text built so far. Focus is a separate flag that
 * gates the select and end-edit events; changing the text does not need it.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace engine::ui {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One code point from `text` at `pos` (advanced past it); U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: for C3 A9, C3 & 1F gives 3, and (3 << 6) | 29 then gives
    // E9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed; the next call starts from it.
        if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string InputField::CutToCodePoints(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    size_t pos = 0;
    int count = 0;
    while (pos < text.size() && count < limit) {
        ++pos;
        while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
        ++count;
    }
    return std::string(text.substr(0, pos));
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::Set(std::string_view text, bool notify) {
    std::string value = CutToCodePoints(text, characterLimit);
    if (lineType == LineType::SingleLine) std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    // Nothing is stored or fired when the cut and the newline removal leave the text as it was,
    // such as typing into a full field.
    if (value == m_text) return;
    m_text = std::move(value);
    if (notify) onValueChanged.Invoke(m_text);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return m_text;
    size_t count = static_cast<size_t>(std::count_if(
        m_text.begin(), m_text.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
    return std::string(count, '*');
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || m_focused) return;
    m_focused = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // Selecting may have run listeners that ended this edit again; then there is no focus to report.
    if (m_focused) onSelect.Invoke(m_text);
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that ends the edit again does not fire it twice.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

bool InputField::Accepts(char32_t c, std::string_view before) const {
    if (c == 0xFFFD || c < 0x20) return c == '\n' && lineType == LineType::MultiLineNewline;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && before.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && before.empty()) ||
                   ((c == '.' || c == ',') && before.find_first_of(".,") == std::string_view::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            return IsAsciiLetter(c) || c >= 0x80 || c == ' ' || c == '\'';
        case ContentType::EmailAddress:
            if (c == '@') return before.find('@') == std::string_view::npos;
            return IsDigit(c) || IsAsciiLetter(c) ||
                   std::string_view("!#$%&'*+-/=?^_`{|}~.").find(static_cast<char>(c)) != std::string_view::npos;
        default:
            return true;
    }
}

void InputField::TypeText(std::string_view typed) {
    if (!IsInteractable() || readOnly) return;
    std::string value = m_text;
    size_t pos = 0;
    while (pos < typed.size()) {
        size_t start = pos;
        char32_t c = NextCodePoint(typed, pos);
        // Each accepted character counts for the next one: typing 1.2.3 into an empty decimal
        // field gives 1.23.
        if (Accepts(c, value)) value.append(typed.substr(start, pos - start));
    }
    Set(value, true);
}

void InputField::Backspace() {
    if (!IsInteractable() || readOnly || m_text.empty()) return;
    // Steps back over continuation bytes to the last character's lead byte: with one letter before
    // a two-byte character, end goes from 2 to 1.
    size_t end = m_text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(m_text[end]))) --end;
    // Set copies the view into its own string before it replaces m_text, which the view points
    // into.
    Set(std::string_view(m_text).substr(0, end), true);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine::ui
