#pragma once
// The lucky wheel's manager: receives the wheels the server grants over the realtime channel, turns
// a wheel's JSON into its segments, and holds the wheel panel's buttons (spin, close) and the wheel
// button of the machine screen, which the play controller switches off while a play runs.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Color.h"
#include "wheel/Item.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class EventTrigger;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class PanelLuckyWheel;
class Servidor_Slim;
class SpinWheel;

class ManageLuckyWheel : public engine::Component {
public:
    using Json = engine::json::Json;

    engine::Ref<SpinWheel> spinWheel;
    engine::Ref<engine::GameObject> panelLuckyWheel;  // the wheel panel
    engine::Ref<Servidor_Slim> servidor;
    engine::Ref<karuvel::PanelLuckyWheel> PanelLuckyWheel;
    engine::Ref<engine::ui::Button> btnSpinWheel;  // child 1 its highlight
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::EventTrigger> btn_ruleta;  // the wheel button: its press entry's first listener
    int estadoBoton{-1};                               // the last state the wheel button was switched to

    // A segment narrower than one degree cannot be seen on the wheel nor named by the whole-degree stop
    // angles, and every segment is an object the frame moves and the pointer sweeps: a wheel with more
    // than one segment a degree cannot be shown, and is refused when it is granted.
    static constexpr std::size_t kMaxSegmentos = 360;

    // The segments of one wheel; empty when the JSON has no segments, has more than kMaxSegmentos or a
    // value does not parse.
    ListaItems AgregarListaRuleta(const Json& jsonData);
    // The same, without the debug line of the wheel's JSON: the check of a grant as it arrives.
    static ListaItems LeerSegmentos(const Json& jsonData);
    // An HTML colour ("#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name); yellow when it is none.
    static engine::ui::Color CovertHexToRgb(const std::string& hexColor);

    // Installs the wheel's command and reconnect handlers on the realtime channel, replacing any
    // installed before.
    void EventosWebSocket();
    // Adds a granted wheel to the registry as a play-count or a time wheel. False, with a log line,
    // when a value it needs is missing or does not parse (the registry is then unchanged).
    bool AgregarRuleta(const Json& jsonData);

    void IniciarJugadaRuleta();
    void ClosePanel();
    void OpenPanel();
    void BtnRuleta(int state);
    // Moves the wheel button's fill to the progress of registry entry `indice`.
    void MostrarProgresoRuleta(int indice);

    // The spin button with its highlight, and the close button, on or off.
    void BotonGirar(bool activo);
    void BotonCerrar(bool activo);
    // The player gave up on a wheel whose draw failed: the wheel panel closes and the wheel goes back
    // to the registry, ready.
    void CancelarRuleta();
    // Whether the wheel panel shows the wheel of this assignment id.
    bool RuletaActual(std::int32_t idAsignacion) const;
    // Whether the wheel panel is up, with whatever wheel.
    bool RuletaEnPantalla() const;

private:
    void CaptureCommand(const std::string& texto);
    void OnReconnect();
    engine::Routine LlenarProgreso(float objetivo);
    void QuitarListaActual();

    engine::Routine m_relleno;
};

}  // namespace karuvel
