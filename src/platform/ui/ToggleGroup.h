#pragma once
// Keeps at most one of its toggles on (see Toggle::SetGroup).

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff{false};

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns every other toggle of the group off (with notification).
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine::ui
