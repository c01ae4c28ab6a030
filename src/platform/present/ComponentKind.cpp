/*
 * Turns a component's class into a mask of kinds, trying the casts on the first component of a
 * class and looking the mask up for later ones.
 */
#include "platform/present/ComponentKind.h"

#include "platform/engine/Component.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <typeinfo>
#include <unordered_map>

namespace engine::present {

unsigned ComponentKindOf(const Component& c) {
    static std::unordered_map<const std::type_info*, unsigned> kinds;
    // On a reference to a polymorphic object, typeid gives the actual class, so derived classes
    // get their own entries.
    const std::type_info* type = &typeid(c);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    const Component* p = &c;
    unsigned kind = 0;
    // The tests are independent and bits add up: a class deriving from both Graphic and Image gets
    // 2 | 4 = 6.
    if (dynamic_cast<const ui::RectTransform*>(p)) kind |= kRect;
    if (dynamic_cast<const ui::Graphic*>(p)) kind |= kGraphic;
    if (dynamic_cast<const ui::Image*>(p)) kind |= kImage;
    if (dynamic_cast<const ui::RawImage*>(p)) kind |= kRawImage;
    if (dynamic_cast<const ui::Text*>(p)) kind |= kText;
    if (dynamic_cast<const ui::Toggle*>(p)) kind |= kToggle;
    if (dynamic_cast<const ui::Slider*>(p)) kind |= kSlider;
    if (dynamic_cast<const ui::InputField*>(p)) kind |= kInputField;
    if (dynamic_cast<const ui::Dropdown*>(p)) kind |= kDropdown;
    if (dynamic_cast<const ui::ScrollRect*>(p)) kind |= kScroll;
    // A mask of 0 is stored too.
    kinds.emplace(type, kind);
    return kind;
}

}  // namespace engine::present
