#pragma once
// A fingerprint of everything a frame would draw: the frame size, the root canvases with their scale,
// and under each, depth first as the renderer walks them, every active object's place on screen and
// the drawn state of its graphics and controls (colours, sprites, fills, texts, textures, toggles,
// sliders, fields and their caret's blink, dropdowns and open lists, scroll clips), and the advert
// overlay. Two equal fingerprints draw the same pixels, so the presenter draws and presents a frame
// only when the fingerprint has changed since the frame it last showed. Working it out walks the tree
// and reads values; nothing is laid out or drawn.

#include <cstdint>

namespace engine::present {

std::uint64_t FrameSignature(int width, int height);

}  // namespace engine::present
