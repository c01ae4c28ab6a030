#pragma once
// The machine scene's prize pass and double-up controls: the pass and double-stake controls, the high
// and low controls with their indicators, the four double-up lamps' sounds and the particle object of
// the completion, wired to the pass button and the double-up.

namespace engine {
class GameObject;
}

namespace karuvel {

class BotonPasar;
class MayorMenor;

// `controles` holds the machine's controls, `sonidos` the sound sources.
void ComposeDoubleUpControls(engine::GameObject* controles, engine::GameObject* sonidos, BotonPasar* pasar,
                             MayorMenor* mayorMenor);

}  // namespace karuvel
