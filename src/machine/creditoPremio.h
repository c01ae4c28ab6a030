#pragma once
// The machine's money counters: the machine credits, the prize of the current play, the promotional
// credit, the machine credit as money and the wallet balance. Every controller of the machine, the
// game-server client and the wallet read and write them directly; this component shows the three
// credit counters and decides every frame whether the play control may be used.

#include "core/Estado.h"
#include "core/TipoMoneda.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace karuvel {

class Management_game;
class Servidor_Slim;
class animacionInicial;
class multiplicador;

class creditoPremio : public engine::Component {
public:
    creditoPremio();

    std::int32_t creditoVirtual{0};
    std::int32_t premioGanado{0};
    std::int32_t creditoPromocional{0};
    double CreditoJuego{0};    // the machine credit as money
    double SaldoBilletera{0};  // the wallet balance in money
    std::int32_t credito_antes{0};
    std::int32_t credito_despues{0};  // the prize a double-up would stake
    TipoMoneda MonedaActual{TipoMoneda::Virtual};

    engine::Ref<engine::ui::Text> txtCredito;
    engine::Ref<engine::ui::Text> txtPremio;
    engine::Ref<engine::ui::Text> txtBono;
    engine::Ref<engine::GameObject> img_premiar;  // the prize control: an image with an event trigger
    engine::Ref<multiplicador> refMultiplicador;
    engine::Ref<Management_game> refManagement_game;
    engine::Ref<animacionInicial> refAnimacion;
    engine::Ref<Servidor_Slim> servidorSlim;

    // Encendido shows `numero` in decimal on a shown text; Apagado hides the text and sets it to "0".
    static void DigitosNumero(std::int32_t numero, engine::ui::Text* txtNumero, Estado estado);
    void Premio();
    void SetDigitalCreditVirtual(std::int32_t credito);
    void SetDigitalCreditPromo(std::int32_t credito);
    void AgregarCredito(std::int32_t monto_ingresado, TipoMoneda tipo);
    // State of the first scene-bound listener of the prize control's press entry: 0 off, 2 on.
    void Evento_boton_premiar(int state);
    void Premiar();
    void VerificarEstadoJuego();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace karuvel
