// The tester's automatic play: with the "debug" setting on, a panel sets a bet (or a range of bets)
// per symbol, and a loop places them, presses play, collects and plays again, topping the machine
// credit up from the wallet when it runs out. Without the setting none of it shows or runs.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "server/Servidor_Slim.h"

#include <charconv>
#include <utility>

namespace karuvel {
namespace {

constexpr const char* kSimbolos[8] = {"Cereza", "Pina", "Limon", "Manzana", "Pera", "Uva", "Sandia", "Karuvel"};
constexpr double kRecargaDebug = 2000000;

// What a tester typed, as an integer; anything else counts as 0.
std::int32_t Entero(const engine::Ref<engine::ui::InputField>& campo) {
    if (!campo) return 0;
    const std::string& texto = campo->text();
    std::int32_t valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc{} && fin == texto.data() + texto.size() ? valor : 0;
}

// Nothing staked, no last play to repeat and no prize to collect: pressing play would start nothing.
bool NadaQueJugar(const multiplicador* mult, const creditoPremio* cp) {
    return mult && mult->totalapuesta == 0 && mult->sumaArray == 0 && !(cp && cp->premioGanado >= 1);
}

void Etiqueta(const engine::Ref<engine::GameObject>& boton, const char* texto) {
    if (auto* text = boton ? boton->GetComponentInChildren<engine::ui::Text>(true) : nullptr) text->text = texto;
}

}  // namespace

void Management_game::PrepararDebug() {
    if (mode_debug_obj) mode_debug_obj->SetActive(true);
    m_estadoBucle = false;
    Rm_Apuesta(false);
    Etiqueta(btn_bucle_dg, "Iniciar Bucle");
}

void Management_game::Eventos_Debug(const std::string& evento) {
    if (evento == "abrir_panel") {
        if (panel_debug) panel_debug->SetActive(true);
    } else if (evento == "cerrar") {
        if (panel_debug) panel_debug->SetActive(false);
    } else if (evento == "aplicar") {
        Guardar_cambios();
    } else if (evento == "bucle") {
        m_estadoBucle = !m_estadoBucle;
        Etiqueta(btn_bucle_dg, m_estadoBucle ? "Parar Bucle" : "Iniciar Bucle");
    } else {
        LogUnknownEvent(*this, "Eventos_Debug", evento);
    }
}

void Management_game::Rm_Apuesta(bool editable) {
    for (auto& campo : ap_fig_dg_hasta)
        if (campo) campo->interactable = editable;
}

void Management_game::Guardar_cambios() {
    m_cantidadJugada = 0;
    for (auto* fila : {&ap_fig_dg_desde, &ap_fig_dg_hasta})
        for (auto& campo : *fila)
            if (campo && campo->text().empty()) campo->SetText("0");
    apuesta_desde.assign(ap_fig_dg_desde.size(), 0);
    apuesta_hasta.assign(ap_fig_dg_hasta.size(), 0);
    for (std::size_t k = 0; k < ap_fig_dg_desde.size(); ++k) apuesta_desde[k] = Entero(ap_fig_dg_desde[k]);
    if (random_ap_tg && random_ap_tg->isOn())
        for (std::size_t k = 0; k < ap_fig_dg_hasta.size(); ++k) apuesta_hasta[k] = Entero(ap_fig_dg_hasta[k]);
}

void Management_game::Juego_Bucleado() {
    if (!config || !config->modeDebug) return;
    // The loop's own top-up opens the play so that this step presses it and the last play's bets go
    // again. Before any play there are none: the bets the loop could not place without credit go on
    // now, and when there is still nothing to play (the loop switched off meanwhile, or no bets drawn
    // at this step) no play is open, so none is left waiting for a press that would start nothing.
    if (!isFinished && NadaQueJugar(refMultiplicador.Get(), refCreditoPremio.Get())) {
        if (m_estadoBucle) ApuestaRandom();
        if (NadaQueJugar(refMultiplicador.Get(), refCreditoPremio.Get())) isFinished = true;
    }
    if (!isFinished && m_estadoBucle) Invoke("ComenzarJuego", 0.9f);
    Invoke("Comenzar_bucle", 1.3f);
}

void Management_game::Comenzar_bucle() {
    if (!isFinished) return;
    const std::int32_t objetivo = Entero(inp_cant_jugadas);
    if (!m_estadoBucle) return;
    if (objetivo == m_cantidadJugada) {
        m_cantidadJugada = 0;
        return;
    }
    ApuestaRandom();
    if (refCreditoPremio && refCreditoPremio->creditoVirtual > 0) {
        Invoke("ComenzarJuego", 0.2f);
        return;
    }
    if (!servidorSlim) return;
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    servidorSlim->StartPost_Transferencia_bille_juego(kRecargaDebug, datos ? datos->User.ciUsu : std::string(),
                                                      std::to_string(datos ? datos->idCuenta : 0), "juego_bucle");
}

void Management_game::ApuestaRandom() {
    const std::int32_t cada = Entero(inp_rang_jugadas);
    if (m_rangoJugada == 0) m_rangoJugada = 1;
    if (!m_estadoBucle || m_rangoJugada != cada) return;
    m_rangoJugada = 0;
    const bool aleatorio = random_ap_tg && random_ap_tg->isOn();
    for (std::size_t k = 0; k < 8; ++k) {
        std::int32_t desde = k < apuesta_desde.size() ? apuesta_desde[k] : 0;
        std::int32_t veces = desde;
        if (aleatorio) {
            std::int32_t hasta = k < apuesta_hasta.size() ? apuesta_hasta[k] : 0;
            if (hasta < desde) std::swap(desde, hasta);
            veces = engine::Random::Range(desde, hasta + 1);
        }
        if (refMultiplicador) refMultiplicador->Invok_Apuesta(kSimbolos[k], veces);
    }
}

void Management_game::Sumar_Jugada() {
    ++m_cantidadJugada;
    ++m_rangoJugada;
    if (cantidad_jugada_txt) cantidad_jugada_txt->text = "Jugada: " + std::to_string(m_cantidadJugada);
}

}  // namespace karuvel
