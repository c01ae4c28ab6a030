#pragma once
// The wheel's header: names the segment passing under the pointer, and blinks on a win.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace karuvel {

class HeaderLuckyWheel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txtHeader;

    void SetTextHeader(const std::string& text);
};

}  // namespace karuvel
