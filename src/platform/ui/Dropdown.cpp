/*
 * Holds a dropdown's options, chosen index and open state. SetValue and Choose go through Set,
 * which clamps, stores and refreshes the caption before it notifies; edits to the option list
 * refresh the caption directly. A click toggles the list.
 */
#include "platform/ui/Dropdown.h"

#include "platform/ui/Text.h"

#include <algorithm>

namespace engine::ui {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) m_options.push_back({text, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

std::string Dropdown::selectedText() const {
    if (m_options.empty()) return {};
    return m_options[static_cast<size_t>(std::clamp(m_value, 0, static_cast<int>(m_options.size()) - 1))].text;
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    if (m_options.empty()) return;
    value = std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    // Compared after clamping: with three options and value 2, setting 9 becomes 2 and nothing
    // fires.
    if (value == m_value) return;
    m_value = value;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->text = selectedText();
}

void Dropdown::Show() {
    if (IsInteractable() && !m_options.empty()) m_expanded = true;
}

void Dropdown::Choose(int index) {
    // Closed before the value is set, so listeners already see a collapsed list, and picking the
    // current option again still closes it.
    m_expanded = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (m_expanded) {
        // Unlike Show, closing does not depend on the interactable flag.
        Hide();
    } else {
        Show();
    }
}

}  // namespace engine::ui
