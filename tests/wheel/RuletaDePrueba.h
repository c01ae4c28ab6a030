#pragma once
// Wheels for the wheel's tests: the JSON the server grants (time or play-count wheels of any number of
// segments, text and image segments mixed), and the composed machine scene's wheel parts at hand.

#include "machine/MaquinaDePrueba.h"
#include "platform/json/JsonText.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/EventosLuckyWheel.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/PanelLuckyWheel.h"
#include "wheel/SpinWheel.h"

#include <string>

namespace karuvel::test {

using Json = engine::json::Json;

inline constexpr const char* kBotonRuleta = "Canvas/btn_ruleta";
inline constexpr const char* kPanelRuleta = "Canvas/panel_ruleta";
inline constexpr const char* kGirar = "Canvas/panel_ruleta/btn_girar";
inline constexpr const char* kCerrar = "Canvas/panel_ruleta/btn_cerrar";
inline constexpr const char* kResultado = "Canvas/panel_ruleta/resultado";
inline constexpr const char* kPremioResultado = "Canvas/panel_ruleta/resultado/premio";
inline constexpr const char* kCabecera = "Canvas/panel_ruleta/cabecera";
inline constexpr const char* kListaRuletas = "Canvas/panel_lista_ruletas";
inline constexpr const char* kFilas = "Canvas/panel_lista_ruletas/caja/contenido";
inline constexpr const char* kCantidad = "Canvas/btn_ruleta/globo/cantidad";
inline constexpr const char* kPopupMonedero = "Canvas/panel_msg_monedero";

struct OpcionesRuleta {
    int id{40};
    int segmentos{6};
    bool porJugada{false};
    std::string cantidad{"10"};
    std::string tope{"2030-01-01 00:00:00"};
    int cadaImagen{0};    // every n-th segment (from the second) has an image; 0: none
    int tipoPerdida{-1};  // the segment whose prize kind is 3; -1: none
};

// Segment k has the value id * 100 + k and the name "Premio k".
inline Json Ruleta(const OpcionesRuleta& o) {
    Json ruleta = Json::array();
    for (int k = 0; k < o.segmentos; ++k) {
        const bool imagen = o.cadaImagen > 0 && k % o.cadaImagen == 1;
        ruleta.push_back({{"id_ruleta_det", std::to_string(o.id * 100 + k)},
                          {"tipo_premio", k == o.tipoPerdida ? "3" : "1"},
                          {"color_fondo", k % 2 ? "#1E88E5" : "#E53935"},
                          {"imagen_fondo", imagen ? "premio " + std::to_string(k) + ".png" : ""},
                          {"nombre", "Premio " + std::to_string(k)}});
    }
    return {{"id_asignacion_ruleta", std::to_string(o.id)},
            {"por_jugada", o.porJugada ? "0" : "1"},
            {"tope", o.tope},
            {"cantidad", o.cantidad},
            {"titulo", "Ruleta " + std::to_string(o.id)},
            {"ruleta", std::move(ruleta)}};
}

inline Json Comando(const Json& ruleta) { return {{"command", "ruletaPorTiempo"}, {"data", ruleta}}; }

// The wheel's components of the composed scene.
struct PartesRuleta {
    ManageLuckyWheel* manage{nullptr};
    PanelLuckyWheel* registro{nullptr};
    SpinWheel* spin{nullptr};
    AnimationLuckyWheel* efectos{nullptr};
    EventosLuckyWheel* eventos{nullptr};

    explicit PartesRuleta(MaquinaDePrueba& m) {
        manage = m.ui.GetComponent<ManageLuckyWheel>("scripts_y_otros");
        registro = m.ui.GetComponent<PanelLuckyWheel>("scripts_y_otros");
        spin = m.ui.GetComponent<SpinWheel>("scripts_y_otros");
        efectos = m.ui.GetComponent<AnimationLuckyWheel>("scripts_y_otros");
        eventos = m.ui.GetComponent<EventosLuckyWheel>("scripts_y_otros");
        if (!manage || !registro || !spin || !efectos || !eventos)
            ADD_FAILURE() << "the machine scene lacks a wheel part";
    }

    // Where the top of the screen (the pointer) falls on the wheel at rest now, as the angle counter-
    // clockwise from segment 0's centre, 0 to 360.
    double AnguloBajoPuntero() const {
        double s = std::fmod(-static_cast<double>(spin->Angulo()), 360.0);
        return s < 0 ? s + 360 : s;
    }
    // Distance in degrees from the pointer to the centre of segment k of n.
    double DistanciaAlCentro(int k, int n) const {
        double d = std::fmod(AnguloBajoPuntero() - k * 360.0 / n, 360.0);
        if (d < 0) d += 360;
        return std::min(d, 360 - d);
    }
};

}  // namespace karuvel::test
