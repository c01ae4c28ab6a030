#pragma once
// A choice among options. value is the chosen index: setting it clamps it to the options, shows the
// option's text on captionText (when wired) and fires onValueChanged when it changes; with no options
// it stays as it is. A click opens the list (isExpanded, which the presenter draws); Choose picks an
// option from it and closes it.

#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        Sprite image;
    };

    Event<int> onValueChanged;
    Ref<Text> captionText;

    const std::vector<OptionData>& options() const { return m_options; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option; the value goes back to 0 (without notification).
    void ClearOptions();
    // The text of the chosen option; empty when there are no options.
    std::string selectedText() const;

    int value() const { return m_value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    bool isExpanded() const { return m_expanded; }
    void Show();
    void Hide() { m_expanded = false; }
    void Choose(int index);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void Set(int value, bool notify);

    std::vector<OptionData> m_options;
    int m_value{0};
    bool m_expanded{false};
};

}  // namespace engine::ui
