#pragma once
// The machine scene's lamp show, promotion ticker and won-promotion overlay.

namespace engine {
class GameObject;
}

namespace karuvel {

class WinAnimations;

// The overlay, hidden, as the last child of the canvas so far.
WinAnimations* ComposePromotionOverlay(engine::GameObject* canvas);
// The bonus-pot outline, the lower double-up LEDs, the shaking camera, the burst templates, the
// ticker strip, and the wiring of the lamp show and the ticker. Runs once the rest of the scene is
// composed.
void ComposeMachineShow(engine::GameObject* canvas, engine::GameObject* scripts);

}  // namespace karuvel
