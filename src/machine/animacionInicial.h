#pragma once
// The lamp show of the machine: the attract lamps while no play runs and the win animations. Here: the
// members the play controller uses; the show and its animations come with their own work.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace karuvel {

enum class Estado;
class Management_game;

class animacionInicial : public engine::Component {
public:
    engine::Ref<Management_game> managementGame;  // set by the play controller
    engine::Ref<engine::GameObject> karuvel;      // the Karuvel artwork that the double blinks

    // Board panels that a panel animation switched off, switched back on when it is stopped.
    static inline std::vector<std::int32_t> paneles_animacion;

    bool valiPanelAyuda{false};
    std::int32_t latestCount{0};
    bool vali1{false}, vali2{false}, vali3{false};
    std::int32_t i{0};
    bool active{false};
    bool culminado{false};
    std::int32_t desc{23};
    std::int32_t p{0};
    bool ledAnimado{false};
    int veces_inicio{0}, veces_parar{0};

    void inicio();
    void pararAnimacion();  // ends the attract show, then the board's idle reset
    void stopCorrutinaAll();
    void Parar_animacion_panel();
    void ledAnimacion(Estado estado);
    // The win-digit blink of one symbol's stake (symbol index in bet-panel order).
    engine::Routine Animacion_Numero(int figura, std::int32_t numero);
    // The win blink of one board panel.
    engine::Routine Animaciones_Panel(int panel);

    // Called by the coconut bonus and the pots.
    engine::Routine ParpadeoCocosActivos();  // the coconut blink
    void animacionCocos2();                  // lights every second board panel
    engine::Routine ExplosionParticula(int duracion, engine::Ref<engine::GameObject> gameObject);  // bursts

    // Called by the double-up: the help animation.
    void startAnimacionAyuda();
};

}  // namespace karuvel
