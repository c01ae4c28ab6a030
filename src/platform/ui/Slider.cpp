/*
 * Keeps a value inside a range, with each change, whether from code, a new range or a press, going
 * through Set.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // NaN would pass through the clamp and, being unequal to itself, count as a change on each
    // call.
    if (std::isnan(value)) value = m_min;
    value = std::clamp(value, m_min, m_max);
    if (wholeNumbers) value = std::round(value);
    if (value == m_value) return;
    m_value = value;
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const { return m_max == m_min ? 0.0f : (m_value - m_min) / (m_max - m_min); }

void Slider::SetNormalizedValue(float normalized) { SetValue(m_min + (m_max - m_min) * normalized); }

void Slider::SetRange(float minValue, float maxValue) {
    m_min = std::min(minValue, maxValue);
    m_max = std::max(minValue, maxValue);
    // Runs after both limits are in place, and fires the event if the value had to move.
    Set(m_value, true);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable()) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // Local space allows for the slider's rotation and scale. With r.x = -100 and width 200, a
    // local x of 50 gives 0.75.
    Vector3 local = transform().InverseTransformPoint({data.position.x, data.position.y, 0});
    SetNormalizedValue((local.x - r.x) / r.width);
}

}  // namespace engine::ui
