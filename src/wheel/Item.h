#pragma once
// One segment of a lucky wheel, copied by value into and out of lists. A wheel's segments are held
// in one shared list (ListaItems): the image download fills the icons into that list, and the
// spinner keeps the same list as its current wheel.

#include "platform/ui/Color.h"
#include "platform/ui/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace karuvel {

struct Item {
    std::int32_t id{0};          // the wheel's assignment id, the same in every segment of one wheel
    std::int32_t value{0};       // the segment's id; the server's draw names the winner by it
    std::string title;           // the wheel's title
    std::int32_t tipoPremio{0};  // 3 marks a losing segment
    engine::ui::Color itemColor{};
    std::string text;  // label, object name and prize text
    engine::ui::Color textColor{0, 0, 0, 0};
    std::string iconName;  // empty for a text segment
    engine::ui::TextureHandle icon;

    friend bool operator==(const Item&, const Item&) = default;
};

using ListaItems = std::shared_ptr<std::vector<Item>>;

}  // namespace karuvel
