#pragma once
// The prize pass button: while a prize is pending, the pass control moves it into the machine credits
// one credit at a time while it is held (slowly at first, then every 0.05 s), and the double-stake
// control raises the prize the double-up will play for by taking the same amount from the credits.
// Once the prize is passed completely the machine goes back to idle for the next play.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace engine::ui {
class EventTrigger;
}

namespace karuvel {

class Bono_Cocos;
class Config;
class Management_game;
class MayorMenor;
class animacionInicial;
class bono;
class creditoPremio;
class multiplicador;

class BotonPasar : public engine::Component {
public:
    BotonPasar();

    // Sibling controllers; those the scene leaves unset are taken from this object when created.
    engine::Ref<Bono_Cocos> refBono_Cocos;
    engine::Ref<Management_game> refManagement_game;
    engine::Ref<creditoPremio> refCreditoPremio;
    engine::Ref<animacionInicial> refAnimacionInicial;
    engine::Ref<MayorMenor> refMayorMenor;
    engine::Ref<multiplicador> refMultiplicador;
    engine::Ref<bono> refBono;
    engine::Ref<Config> config;  // found on "dontDestroy" when created

    engine::Ref<engine::ui::EventTrigger> imagenPasar;   // entries 0 (press) and 1 (release)
    engine::Ref<engine::ui::EventTrigger> imagenDoblar;  // entry 0: pasarDoblar

    std::int32_t retardoInvoke_pasarcredito{0};  // pass steps since the press
    std::int32_t contador_pasarcredito{0};       // steps that moved, or tried to move, a credit
    std::int32_t valiBotonDoblar{0};             // double-stake presses since the last step or play start
    int estadoBoton{-1};                         // the last state the controls were switched to

    // 0 off; 1 and 2 on: the pass control's press and release and the double-stake control.
    void Evento_btn_pasar(int state);
    void InicioCoroutine();
    void PasarCredito();
    void stopCoroutinePasar();
    void Cancelar_Invoke();
    void pasarDoblar();
    void ClickDown() {}
    void ClickUp() {}

protected:
    void Awake() override;
    void Start() override;

private:
    void FinPasar();
};

}  // namespace karuvel
