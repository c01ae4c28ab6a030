/*
 * Folds what each root canvas shows into one 64-bit number. FrameSignature refreshes a canvas,
 * adds its scale, then hands its object to AddObject, which goes down the tree and passes each
 * live component of a known kind to AddComponent. One Hash is passed by reference through the
 * whole walk, and its result depends on the order of the values as well as on the values. A drawn
 * property that is not added here can change without changing the number, so new visible state
 * needs its own Add.
 */
#include "platform/present/FrameSignature.h"

#include "platform/present/ComponentKind.h"

#include "platform/device/Adverts.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine::present {
namespace {

// FNV-1a over the bytes of each value added.
class Hash {
public:
    // Hashes the object's bytes, not its meaning: 0.0f and -0.0f compare equal yet hash
    // differently, and a pointer counts as its address, not as what it points to. A type with
    // padding would bring in bytes of no fixed value.
    template <typename T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) m_h = (m_h ^ b) * 1099511628211ull;
    }
    // As a non-template this wins over the template for a string_view, so the characters are
    // hashed and not the view's pointer. The length goes first to keep neighbouring texts apart:
    // "ab" then "c" differs from "a" then "bc".
    void Add(std::string_view text) {
        Add(text.size());
        for (char c : text) m_h = (m_h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    void Add(const ui::Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const ui::Sprite& s) {
        Add(std::string_view(s.name));
        Add(s.color);
        Add(std::string_view(s.label));
    }
    std::uint64_t value() const { return m_h; }

private:
    std::uint64_t m_h{1469598103934665603ull};
};

// A texture filled in place (camera frames) keeps its address: its size, its pixels' address and a
// sample of them, as the renderer checks before it uploads one again.
void AddTexture(Hash& h, const ui::TextureHandle& texture) {
    h.Add(static_cast<const void*>(texture.get()));
    // A null texture still counts through its null address, so losing or gaining a texture changes
    // the hash.
    if (!texture) return;
    h.Add(texture->width);
    h.Add(texture->height);
    h.Add(static_cast<const void*>(texture->rgba.data()));
    const std::size_t n = texture->rgba.size();
    // Keeps the cost bounded for large images: 1048576 elements give a step of 2060 and 510
    // samples. Below 1018 elements the step is 1 and each one is read; the floor of 1 also keeps
    // the loop moving when n is under 509.
    const std::size_t step = n / 509 > 0 ? n / 509 : 1;
    for (std::size_t i = 0; i < n; i += step) h.Add(texture->rgba[i]);
}

void AddCorners(Hash& h, const ui::RectTransform& rt) {
    for (const Vector2& corner : rt.WorldCorners()) {
        h.Add(corner.x);
        h.Add(corner.y);
    }
}

// The kind is a set of bits, so several branches may run for one component. Each static_cast
// relies on its bit alone; a bit set for the wrong type would be undefined behaviour.
void AddComponent(Hash& h, Component* c, unsigned kind) {
    if (kind & kRect) AddCorners(h, *static_cast<ui::RectTransform*>(c));
    if (kind & kGraphic) h.Add(static_cast<ui::Graphic*>(c)->color);
    if (kind & kImage) {
        auto* image = static_cast<ui::Image*>(c);
        h.Add(image->sprite);
        h.Add(image->type);
        h.Add(image->fillMethod);
        h.Add(image->fillOrigin);
        h.Add(image->fillClockwise);
        h.Add(image->preserveAspect);
        h.Add(image->fillAmount());
    }
    if (kind & kRawImage) {
        auto* raw = static_cast<ui::RawImage*>(c);
        AddTexture(h, raw->texture);
        h.Add(raw->uvRect);
    }
    if (kind & kText) {
        auto* text = static_cast<ui::Text*>(c);
        h.Add(std::string_view(text->text));
        h.Add(text->fontSize);
        h.Add(text->fontStyle);
        h.Add(text->alignment);
        h.Add(text->richText);
    }
    if (kind & kToggle) h.Add(static_cast<ui::Toggle*>(c)->isOn());
    if (kind & kSlider) h.Add(static_cast<ui::Slider*>(c)->normalizedValue());
    // An unfocused field adds a constant false, so the clock does not touch its hash. A focused
    // one flips twice a second: at 3.4 s the remainder 0.4 is on, at 3.7 s it is off.
    if (kind & kInputField) {
        auto* field = static_cast<ui::InputField*>(c);
        h.Add(std::string_view(field->DisplayText()));
        // The caret blinks by the clock: on for the first 0.55 s of every second.
        h.Add(field->isFocused() && std::fmod(Time::unscaledTime(), 1.0f) < 0.55f);
    }
    if (kind & kDropdown) {
        auto* dropdown = static_cast<ui::Dropdown*>(c);
        h.Add(static_cast<const void*>(dropdown->captionText.Get()));
        h.Add(dropdown->isExpanded());
        h.Add(dropdown->value());
        // Options are added even while the list is closed, so editing them changes the hash at
        // once.
        for (const auto& option : dropdown->options()) {
            h.Add(std::string_view(option.text));
            h.Add(option.image);
        }
    }
    if (kind & kScroll) {
        if (ui::RectTransform* port = static_cast<ui::ScrollRect*>(c)->viewport.Get()) AddCorners(h, *port);
    }
}

// An inactive object ends the walk for its whole subtree, which is why activeSelf is enough here:
// a child is reached only through active parents. Its address drops out of the hash, so hiding it
// changes the result.
void AddObject(Hash& h, GameObject* object) {
    if (!object->activeSelf() || object->isPendingRemoval()) return;
    h.Add(static_cast<const void*>(object));
    const int components = object->componentCount();
    for (int i = 0; i < components; ++i) {
        Component* c = object->GetComponentAt(i);
        if (!c->IsAlive()) continue;
        const unsigned kind = ComponentKindOf(*c);
        // Kind 0 components are left out, so their changes alone cause no redraw.
        if (!kind) continue;
        h.Add(static_cast<const void*>(c));
        h.Add(c->enabled());
        AddComponent(h, c, kind);
    }
    const int children = object->childCount();
    // The count records the nesting. A holding B and C gives A 2 B 0 C 0, while C moved under B
    // gives A 1 B 1 C 0.
    h.Add(children);
    for (int i = 0; i < children; ++i) AddObject(h, object->GetChild(i));
}

}  // namespace

std::uint64_t FrameSignature(int width, int height) {
    Hash h;
    h.Add(width);
    h.Add(height);
    for (ui::Canvas* canvas : ui::Canvas::RootCanvases()) {
        canvas->Refresh();  // the screen may have changed size since its last LateUpdate
        h.Add(static_cast<const void*>(canvas));
        h.Add(canvas->scaleFactor());
        AddObject(h, canvas->gameObject());
    }
    const auto& adverts = device::Adverts::Get();
    h.Add(std::string_view(adverts.OverlayUnit()));
    return h.value();
}

}  // namespace engine::present
