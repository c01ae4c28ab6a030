#pragma once
// The lucky wheel in the machine scene: the wheel button with its count, fill and cues, the list of
// pending play-count wheels, and the wheel panel (segments, pointer, header, lights, spin and close
// buttons, the result display), wired to the wheel's components on the scene's scripts object.

namespace engine {
class GameObject;
}

namespace karuvel {

// `canvas` is the machine scene's canvas, `scripts` the object that holds the game-server client, the
// wallet and the wheel manager.
void ComposeLuckyWheel(engine::GameObject* canvas, engine::GameObject* scripts);

}  // namespace karuvel
