#pragma once
// What the drawing looks for in a component, by its class: worked out once a class and kept, as a
// dynamic_cast of every component of every object to each kind was a large part of a frame. Shared by
// the renderer and the frame signature, which walk the same tree the same way.

namespace engine {
class Component;
}

namespace engine::present {

enum ComponentKind : unsigned {
    kRect = 1u << 0,
    kGraphic = 1u << 1,
    kImage = 1u << 2,
    kRawImage = 1u << 3,
    kText = 1u << 4,
    kToggle = 1u << 5,
    kSlider = 1u << 6,
    kInputField = 1u << 7,
    kDropdown = 1u << 8,
    kScroll = 1u << 9,
};

// The kinds of the component's class, as bits. Main thread only.
unsigned ComponentKindOf(const Component& c);

}  // namespace engine::present
