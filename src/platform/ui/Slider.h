#pragma once
// A value between minValue and maxValue (whole numbers when asked). Setting it clamps it and fires
// onValueChanged when it changes; a press on the slider sets the value from the pointer's place along
// its rectangle (left to right).

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    bool wholeNumbers{false};

    float value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetRange(float minValue, float maxValue);  // the value is clamped into the new range

    void OnPointerDown(const PointerEventData& data) override;

private:
    void Set(float value, bool notify);

    float m_min{0};
    float m_max{1};
    float m_value{0};
};

}  // namespace engine::ui
