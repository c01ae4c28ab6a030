#pragma once
// The bonus pots of the machine scene: the two pot displays under the machine, each pot's message over
// it, the payouts' sounds and particle bursts, and the coconut bonus's run sounds, wired to the pots and
// the coconut bonus.

namespace engine {
class GameObject;
}

namespace karuvel {

class Bono_Cocos;
class bono;

// Builds the pots under `canvas`; `sonidos` holds the scene's sound sources.
void ComposeBonos(engine::GameObject* canvas, engine::GameObject* sonidos, bono* bonos, Bono_Cocos* cocos);

}  // namespace karuvel
