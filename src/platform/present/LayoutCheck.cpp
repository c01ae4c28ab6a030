#include "platform/present/LayoutCheck.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerHandler.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <unordered_map>

namespace engine::present {
namespace {

using Drawn = UiRenderer::Drawn;
using Kind = Drawn::Kind;

// Boxes are pixels of anti-aliased drawing, and glyphs overhang their advance: a few pixels either way
// are no overlap.
constexpr float kSlack = 3.0f;
constexpr float kHidingOpacity = 0.5f;

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool Inside(const SDL_FRect& inner, const SDL_FRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Empty(const SDL_FRect& r) { return r.w <= kSlack || r.h <= kSlack; }

// Whether `object` is `root` or lies under it.
bool Under(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool TakesPress(const GameObject* object) {
    for (int i = 0, n = object->componentCount(); i < n; ++i) {
        const Component* c = object->GetComponentAt(i);
        if (c->IsAlive() && c->enabled() && dynamic_cast<const ui::PointerHandler*>(c)) return true;
    }
    return false;
}

std::string Box(const SDL_FRect& r) { return fmt::format("{:.0f},{:.0f} {:.0f}x{:.0f}", r.x, r.y, r.w, r.h); }

std::string Name(const Drawn& d) {
    if (!d.object) return "the advert overlay";
    switch (d.kind) {
        case Kind::Text:
            return "the text of " + LayoutCheck::PathOf(d.object);
        case Kind::Control:
            return "the control part of " + LayoutCheck::PathOf(d.object);
        default:
            return LayoutCheck::PathOf(d.object);
    }
}

}  // namespace

std::string LayoutCheck::PathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* o = object; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/") + path;
    return path;
}

std::vector<std::string> LayoutCheck::Faults(const std::vector<Drawn>& drawn, int width, int height) {
    std::vector<std::string> faults;
    const SDL_FRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    std::unordered_map<const GameObject*, SDL_FRect> boxes;
    for (const Drawn& d : drawn)
        if (d.kind == Kind::Visit) boxes.emplace(d.object, d.box);
    // A panel parked off the screen (a slide's rest) takes what is on it along, out of sight.
    auto parked = [&](const Drawn& e) {
        if (Overlap(e.box, screen)) return false;
        for (const GameObject* o = e.object->parent(); o; o = o->parent())
            if (auto it = boxes.find(o); it != boxes.end() && !Empty(it->second) && !Overlap(it->second, screen))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& e = drawn[i];
        const bool text = e.kind == Kind::Text;
        if (!e.object || (!text && !(e.kind == Kind::Visit && TakesPress(e.object)))) continue;
        if (Empty(e.box) || parked(e)) continue;  // scrolled out of its view, parked, or nothing to press
        const std::string who = (text ? "text " : "control ") + PathOf(e.object);

        // What comes after it: a whole cover puts it out of sight, anything less is in the way.
        const Drawn* partial = nullptr;
        bool hidden = false;
        for (std::size_t j = i + 1; j < drawn.size() && !hidden; ++j) {
            const Drawn& d = drawn[j];
            if (d.kind == Kind::Visit || !d.upright || d.opacity < kHidingOpacity ||
                (d.object && Under(d.object, e.object)))
                continue;
            if (!Overlap(d.box, e.box)) continue;
            if (Inside(e.box, d.box)) hidden = true;
            else if (!partial) partial = &d;
        }
        if (hidden) continue;
        if (!Inside(e.box, screen))
            faults.push_back(fmt::format("{}: outside the screen ({} on {}x{})", who, Box(e.box), width, height));
        if (partial) faults.push_back(fmt::format("{}: covered by {}", who, Name(*partial)));
        if (!text) continue;
        if (e.overflows)
            faults.push_back(fmt::format("{}: does not fit its box ({} needs {})", who, Box(e.frame), Box(e.box)));
        // What it is written over: its background (the last fill before it that holds it whole) hides
        // what came before; anything after that which it crosses shows through the letters, or they
        // run over it.
        std::size_t from = 0;
        for (std::size_t j = i; j-- > 0;) {
            const Drawn& d = drawn[j];
            if (d.kind != Kind::Visit && d.kind != Kind::Text && d.upright && d.opacity >= kHidingOpacity &&
                Inside(e.box, d.box)) {
                from = j + 1;
                break;
            }
        }
        for (std::size_t j = from; j < i; ++j) {
            const Drawn& d = drawn[j];
            if (d.kind == Kind::Visit || !d.upright || d.opacity < kHidingOpacity || d.object == e.object) continue;
            if (!Overlap(d.box, e.box)) continue;
            faults.push_back(fmt::format("{}: written across {}", who, Name(d)));
            break;
        }
    }
    return faults;
}

}  // namespace engine::present
