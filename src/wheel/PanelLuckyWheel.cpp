/*
 * Keeps pending wheels from their grant to their opening. A grant, or an entry of the login lists,
 * is checked, saved in PlayerPrefs and appended to itemLuckyWheels; play-count wheels then collect
 * plays until Completado, while time wheels are ready on arrival. AbrirPanel looks for a ready
 * wheel, AbrirRuleta reads its segments and requests the images, and the download's callback leads
 * to MostrarRuleta, which shows the wheel and moves the entry to m_abierta. DevolverRuletaAbierta
 * can put it back from there. cantidadRuletasCompletadas follows the ready entries, so code that
 * makes one ready or removes a ready one must adjust it.
 */
#include "wheel/PanelLuckyWheel.h"

#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/EventosLuckyWheel.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/RuletaJson.h"
#include "wheel/SpinWheel.h"

#include <fmt/format.h>

#include <algorithm>

namespace karuvel {
namespace {

// The id goes straight after the prefix: kClaveJugadaProgreso with id 12 gives
// "ruletaJugadaProgreso12". Changing the form would orphan the values already stored on the
// device.
std::string Clave(const char* prefijo, std::int32_t id) { return prefijo + std::to_string(id); }

}  // namespace

// Dont_Destroy_datos must hold the login lists by the time this runs; a list that is not a JSON
// array adds nothing.
void PanelLuckyWheel::Start() {
    // The wheels the login reply listed are pending for this session's machine.
    ObtenerRuletasJugadasIncompletas();
    ObtenerRuletasTiempoIncompletas();
}

// --- registry and progress ------------------------------------------------------------------------

bool PanelLuckyWheel::HayLugar(TipoRuleta tipo) {
    // Opened, expired and set-aside wheels are erased from the registry, so what is counted here
    // is still pending. With 99 of the kind there is room for one more; with 100 the grant is
    // dropped.
    const auto pendientes = std::count_if(itemLuckyWheels.begin(), itemLuckyWheels.end(),
                                          [tipo](const ItemLuckyWheel& item) { return item.tipoRuleta == tipo; });
    if (static_cast<std::size_t>(pendientes) < kMaxRuletasPendientes) {
        // Finding room ends the run of drops, so the next drop is logged again.
        m_avisoDescarte = false;
        return true;
    }
    ++ruletasDescartadas;
    // One line for a whole run of grants past the bound: a flood must not become a flood of lines.
    if (!m_avisoDescarte) {
        engine::LogWarning("PanelLuckyWheel: {} {} wheels are pending; further grants are dropped until one is opened",
                           kMaxRuletasPendientes, tipo == TipoRuleta::Tiempo ? "time" : "play-count");
        m_avisoDescarte = true;
    }
    return false;
}

bool PanelLuckyWheel::SePuedeMostrar(std::int32_t idRuleta, const Json& jsonData) {
    // A null list means the segments could not be read or are too many. Both kinds of grant pass
    // this check before anything is saved or counted, so a refused one leaves no trace but the log
    // line.
    if (ManageLuckyWheel::LeerSegmentos(jsonData)) return true;
    engine::LogWarning("PanelLuckyWheel: wheel {} cannot be shown; its grant is refused", idRuleta);
    return false;
}

void PanelLuckyWheel::AgregarRuletaJugada(std::int32_t idRuleta, engine::DateTime fechaTope,
                                          std::array<float, 2> valores, std::optional<Json> jsonData) {
    // The repeat check comes before HayLugar, so a wheel granted twice is not counted as a dropped
    // grant, and the entry already held keeps its progress and row.
    for (const ItemLuckyWheel& item : itemLuckyWheels) {
        if (item.idRuleta == idRuleta) {
            engine::LogDebug("Id Existente");
            return;
        }
    }
    if (!HayLugar(TipoRuleta::Jugada)) return;
    // Without JSON the wheel is rebuilt from what an earlier grant saved under the same id. A
    // missing key and stored text that does not parse end the same way: nothing is added.
    if (!jsonData) {
        const std::string clave = Clave(kClaveJugadaElementos, idRuleta);
        auto guardado = engine::PlayerPrefs::HasKey(clave) ? engine::json::Parse(engine::PlayerPrefs::GetString(clave))
                                                           : std::nullopt;
        if (!guardado) {
            engine::LogDebug("No existe ruleta");
            return;
        }
        jsonData = std::move(guardado);
    }
    if (!SePuedeMostrar(idRuleta, *jsonData)) return;
    engine::PlayerPrefs::SetString(Clave(kClaveJugadaElementos, idRuleta), jsonData->dump());

    ItemLuckyWheel item;
    item.idRuleta = idRuleta;
    item.fechaTope = fechaTope;
    item.progresoTotal = valores[1];
    // Plays counted in an earlier session are picked up here, so a wheel listed again at login
    // goes on from its saved count; one never played starts at 0.
    item.progresoActual = engine::PlayerPrefs::GetFloat(Clave(kClaveJugadaProgreso, idRuleta), 0);
    // The row is display only: without a template the wheel is still registered, with empty Refs
    // that the progress code skips.
    if (engine::GameObject* plantilla = plantillaRuletaJugada.Get()) {
        engine::GameObject* fila = engine::Instantiate(plantilla, contenedorListaLuckyWheel.Get());
        fila->SetActive(true);
        item.objLuckyWheel = fila;
        item.progresoTexto = fila->GetComponentInChildren<engine::ui::Text>(true);
        item.progresoSlider = fila->GetComponentInChildren<engine::ui::Slider>(true);
        engine::GameObject* hijo = fila->childCount() > 0 ? fila->GetChild(0) : nullptr;
        // The fill image is expected on the first child of the row's first child. A row laid out
        // otherwise leaves progresoImagen empty.
        engine::GameObject* nieto = hijo && hijo->childCount() > 0 ? hijo->GetChild(0) : nullptr;
        if (nieto) item.progresoImagen = nieto->GetComponent<engine::ui::Image>();
    } else {
        engine::LogWarning("PanelLuckyWheel: no row template for wheel {}", idRuleta);
    }
    item.jsonData = std::move(*jsonData);
    item.estadoLuckyWheel = EstadoLuckyWheel::Habilitado;
    item.tipoRuleta = TipoRuleta::Jugada;
    itemLuckyWheels.push_back(std::move(item));

    // Must follow the push_back, as it works on the registry. It fills in the new row and
    // completes at once a wheel whose saved plays already reach the total, or one that needs 0
    // plays.
    ActualizarProgresoJugadas();
    if (eventosLuckyWheel) eventosLuckyWheel->NuevaRuleta();
}

// Has no progress stage: the wheel is counted as ready and reported to the server within this
// call. Unlike the play-count path, it does not look for an entry with the same id.
void PanelLuckyWheel::AgregarRuletaTiempo(std::int32_t idRuleta, std::optional<Json> jsonData) {
    if (!HayLugar(TipoRuleta::Tiempo)) return;
    engine::LogDebug("Nueva Ruleta por tiempo agregada");
    if (!jsonData) {
        const std::string guardado = engine::PlayerPrefs::GetString(Clave(kClaveTiempoElementos, idRuleta));
        auto leido = guardado.empty() ? std::nullopt : engine::json::Parse(guardado);
        if (!leido) {
            engine::LogDebug("No existe ruleta");
            return;
        }
        jsonData = std::move(leido);
    }
    if (!SePuedeMostrar(idRuleta, *jsonData)) return;
    ++cantidadRuletasCompletadas;
    MostrarCantidad();
    engine::PlayerPrefs::SetString(Clave(kClaveTiempoElementos, idRuleta), jsonData->dump());

    ItemLuckyWheel item;
    // The entry carries 0 instead of its own id; the assignment id is read from its JSON when it
    // is needed. For the same reason AbrirRuleta recognises entries by kind and JSON, not by
    // idRuleta.
    item.idRuleta = 0;
    // A placeholder: ComprobarFechaTopeRuletaJugada looks at play-count wheels alone, so this
    // early date does not expire the entry.
    item.fechaTope = engine::text::MinDate();
    // Copied, not moved, because the assignment id is still read from jsonData below.
    item.jsonData = *jsonData;
    item.estadoLuckyWheel = EstadoLuckyWheel::Habilitado;
    item.tipoRuleta = TipoRuleta::Tiempo;
    itemLuckyWheels.push_back(std::move(item));

    if (imgProgresoBtn) imgProgresoBtn->SetFillAmount(1);
    idAsignacionCompletado = ruleta::Entero(*jsonData, "id_asignacion_ruleta").value_or(idRuleta);
    if (servidor) servidor->StartAddJugadaRuleta(idAsignacionCompletado, 0);
    if (eventosLuckyWheel) eventosLuckyWheel->CompletadaRuleta();
}

float PanelLuckyWheel::Progreso(const ItemLuckyWheel& item) {
    // Handles a total of 0 before the division. Otherwise 3 plays of 10 give 0.3, and a count
    // above the total is held at 1.
    if (item.progresoTotal <= 0) return 1;
    if (item.progresoActual == 0) return 0;
    return std::clamp(item.progresoActual / item.progresoTotal, 0.0f, 1.0f);
}

void PanelLuckyWheel::ActualizarProgresoJugadas() {
    for (ItemLuckyWheel& item : itemLuckyWheels) {
        // The state check makes completion a one-time event: once a wheel is Completado, later
        // calls pass over it and neither count nor report it again.
        if (item.estadoLuckyWheel != EstadoLuckyWheel::Habilitado || item.tipoRuleta != TipoRuleta::Jugada) continue;
        const bool completa = item.progresoActual >= item.progresoTotal;
        // Cuts a surplus so the row shows 10 of 10 rather than 12 of 10; a negative total is shown
        // as 0.
        if (completa) item.progresoActual = std::max(item.progresoTotal, 0.0f);
        const float ratio = Progreso(item);
        if (item.progresoTexto)
            item.progresoTexto->text = fmt::format("{}/{}", item.progresoActual, item.progresoTotal);
        if (item.progresoSlider) item.progresoSlider->SetValue(ratio);
        if (item.progresoImagen) item.progresoImagen->SetFillAmount(ratio);
        if (!completa) continue;
        item.estadoLuckyWheel = EstadoLuckyWheel::Completado;
        ++cantidadRuletasCompletadas;
        MostrarCantidad();
        if (eventosLuckyWheel) eventosLuckyWheel->CompletadaRuleta();
        idAsignacionCompletado = ruleta::Entero(item.jsonData, "id_asignacion_ruleta").value_or(item.idRuleta);
        // The second argument is 0 when a wheel becomes ready and 1 when MostrarRuleta opens it.
        if (servidor) servidor->StartAddJugadaRuleta(idAsignacionCompletado, 0);
    }
    if (manageLuckyWheel) manageLuckyWheel->MostrarProgresoRuleta(0);
}

// The same plays count towards every enabled play-count wheel, not just the first. Completed
// wheels and time wheels are left alone.
void PanelLuckyWheel::AddProgresoJugada(std::int32_t valorProgreso) {
    for (ItemLuckyWheel& item : itemLuckyWheels) {
        if (item.estadoLuckyWheel != EstadoLuckyWheel::Habilitado || item.tipoRuleta != TipoRuleta::Jugada) continue;
        const std::string clave = Clave(kClaveJugadaProgreso, item.idRuleta);
        // The stored count is the base, not progresoActual. With 9 stored, 3 added and a total of
        // 10, the sum of 12 completes the wheel and 10 is written back.
        float contadas = engine::PlayerPrefs::GetFloat(clave, 0) + static_cast<float>(valorProgreso);
        if (contadas >= item.progresoTotal) {
            engine::LogDebug("Completado...");
            contadas = std::max(item.progresoTotal, 0.0f);
            // The spin comes on only with the opened wheel's own draw.
            if (manageLuckyWheel) manageLuckyWheel->BotonCerrar(false);
            // Raised before ProgresoJugadaCompletado, which writes the number to the label.
            ++cantidadRuletasCompletadas;
            // The listener gets a copy already marked Completado; its progresoActual is still the
            // count from before these plays.
            ItemLuckyWheel completado = item;
            completado.estadoLuckyWheel = EstadoLuckyWheel::Completado;
            ProgresoJugadaCompletado(completado);
            item.estadoLuckyWheel = EstadoLuckyWheel::Completado;
            if (eventosLuckyWheel) eventosLuckyWheel->CompletadaRuleta();
        }
        // Stored on each call, so the count outlives the session even if the wheel is not opened
        // in it.
        engine::PlayerPrefs::SetFloat(clave, contadas);
        item.progresoActual = contadas;
    }
    if (manageLuckyWheel) manageLuckyWheel->MostrarProgresoRuleta(0);
}

void PanelLuckyWheel::ComprobarFechaTopeRuletaJugada() {
    const engine::DateTime ahora = engine::LocalTime::Now();
    // The ids are gathered first because DesabilitarRuleta erases from itemLuckyWheels, which
    // would invalidate the loop's iterator. A deadline equal to the current time counts as
    // reached, and a wheel already Completado does not expire.
    std::vector<std::int32_t> vencidas;
    for (const ItemLuckyWheel& item : itemLuckyWheels) {
        if (item.estadoLuckyWheel == EstadoLuckyWheel::Habilitado && item.tipoRuleta == TipoRuleta::Jugada &&
            engine::text::CompareDates(item.fechaTope, ahora) <= 0)
            vencidas.push_back(item.idRuleta);
    }
    for (std::int32_t id : vencidas) {
        engine::LogDebug("FechaTopeLlegada");
        DesabilitarRuleta(id);
    }
}

// Hides the row and erases the first entry with this id; an unknown id is ignored. The ready count
// is not touched here: a caller that removes a ready wheel lowers it itself, as MostrarRuleta
// does.
void PanelLuckyWheel::DesabilitarRuleta(std::int32_t idRuleta) {
    auto it = std::find_if(itemLuckyWheels.begin(), itemLuckyWheels.end(),
                           [idRuleta](const ItemLuckyWheel& item) { return item.idRuleta == idRuleta; });
    if (it == itemLuckyWheels.end()) return;
    if (it->tipoRuleta == TipoRuleta::Jugada && it->objLuckyWheel) it->objLuckyWheel->SetActive(false);
    it->estadoLuckyWheel = EstadoLuckyWheel::Desabilitado;
    itemLuckyWheels.erase(it);
}

void PanelLuckyWheel::ObtenerRuletasJugadasIncompletas() {
    const Json& lista = Dont_Destroy_datos::ruletasJugadasActivas;
    if (!lista.is_array()) return;
    for (const Json& elemento : lista) {
        auto id = ruleta::Entero(elemento, "id_asignacion_ruleta");
        auto tope = ruleta::Fecha(elemento, "tope");
        auto cantidad = ruleta::Cantidad(elemento, "cantidad");
        engine::LogDebug("JsonJugada: {}", elemento.dump());
        // One unreadable element is skipped and the rest of the list still loads. Cantidad accepts
        // "10" and "10.0" but gives nothing for "2.5" or a negative number, so such a wheel is
        // left out too.
        if (!id || !tope || !cantidad) {
            engine::LogWarning("PanelLuckyWheel: a listed play-count wheel cannot be read; left out");
            continue;
        }
        AgregarRuletaJugada(*id, *tope, {0, *cantidad}, elemento);
    }
}

void PanelLuckyWheel::ObtenerRuletasTiempoIncompletas() {
    const Json& lista = Dont_Destroy_datos::ruletasTiempoActivas;
    if (!lista.is_array()) return;
    for (const Json& elemento : lista) {
        engine::LogDebug("{}", elemento.dump());
        auto id = ruleta::Entero(elemento, "id_asignacion_ruleta");
        if (!id) {
            engine::LogWarning("PanelLuckyWheel: a listed time wheel has no id; left out");
            continue;
        }
        AgregarRuletaTiempo(*id, elemento);
    }
}

void PanelLuckyWheel::ProgresoJugadaCompletado(const ItemLuckyWheel& item) {
    // Called from within AddProgresoJugada's loop over itemLuckyWheels, so the listener must not
    // add or remove entries.
    if (progresoCompletado) progresoCompletado(item);
    MostrarCantidad();
}

void PanelLuckyWheel::MostrarCantidad() {
    if (txtCantidadRuletasCompletadas) txtCantidadRuletasCompletadas->text = std::to_string(cantidadRuletasCompletadas);
}

// --- opening --------------------------------------------------------------------------------------

void PanelLuckyWheel::AbrirPanel() {
    // The press does nothing until Management_game::isFinished is true.
    if (!Management_game::isFinished) return;
    // Time wheels go first, even when a play-count wheel became ready earlier.
    if (ComprobarRuletaTiempo()) return;
    // Progress is brought up to date before the deadlines are checked, so a wheel that has all its
    // plays turns Completado and escapes expiry. The list panel comes up only when no wheel could
    // be opened.
    ActualizarProgresoJugadas();
    ComprobarFechaTopeRuletaJugada();
    if (!ComprobarProgresoJugadaCompletado() && panelLuckyWheel) panelLuckyWheel->SetActive(true);
}

// A wheel that cannot be read is set aside by AbrirRuleta; the search goes on from its place, where the
// next entry now stands.
bool PanelLuckyWheel::ComprobarRuletaTiempo() {
    for (std::size_t i = 0; i < itemLuckyWheels.size();) {
        const ItemLuckyWheel& item = itemLuckyWheels[i];
        if (item.estadoLuckyWheel == EstadoLuckyWheel::Habilitado && item.tipoRuleta == TipoRuleta::Tiempo) {
            engine::LogDebug("Por tiempo Completado");
            if (AbrirRuleta(i)) return true;
            continue;
        }
        ++i;
    }
    return false;
}

// The play-count twin of the search above: it looks for Completado, where a ready time wheel stays
// Habilitado. The index stands still after a failed opening because that entry was erased.
bool PanelLuckyWheel::ComprobarProgresoJugadaCompletado() {
    for (std::size_t i = 0; i < itemLuckyWheels.size();) {
        const ItemLuckyWheel& item = itemLuckyWheels[i];
        if (item.estadoLuckyWheel == EstadoLuckyWheel::Completado && item.tipoRuleta != TipoRuleta::Tiempo) {
            if (AbrirRuleta(i)) return true;
            continue;
        }
        ++i;
    }
    return false;
}

// Expects a ready entry, since it lowers the ready count; the searches pass it no other kind. When
// the last ready wheel goes, the button's cue stops as well.
void PanelLuckyWheel::ApartarRuleta(std::size_t indice) {
    ItemLuckyWheel& item = itemLuckyWheels[indice];
    engine::LogWarning("PanelLuckyWheel: wheel {} cannot be read; set aside",
                       ruleta::Entero(item.jsonData, "id_asignacion_ruleta").value_or(item.idRuleta));
    if (item.objLuckyWheel) item.objLuckyWheel->SetActive(false);
    item.estadoLuckyWheel = EstadoLuckyWheel::Desabilitado;
    itemLuckyWheels.erase(itemLuckyWheels.begin() + static_cast<std::ptrdiff_t>(indice));
    --cantidadRuletasCompletadas;
    MostrarCantidad();
    if (cantidadRuletasCompletadas <= 0 && eventosLuckyWheel) eventosLuckyWheel->PararAnimacionCompletadaRuleta();
}

bool PanelLuckyWheel::AbrirRuleta(std::size_t indice) {
    // This is the list panel; the wheel itself is shown on spinWheel's own panelLuckyWheel.
    if (panelLuckyWheel) panelLuckyWheel->SetActive(false);
    // JSON and kind are copied because the callback needs them after this call has returned, when
    // the entry may have moved or gone.
    const Json jsonData = itemLuckyWheels[indice].jsonData;
    const TipoRuleta tipo = itemLuckyWheels[indice].tipoRuleta;
    ListaItems lista = manageLuckyWheel ? manageLuckyWheel->AgregarListaRuleta(jsonData) : nullptr;
    if (!lista) {
        // Tried again at every press it would stand before every other ready wheel for good.
        ApartarRuleta(indice);
        return false;
    }
    // Counts as opened, so the search stops here; the entry stays in the registry for a later
    // press.
    if (!servidor) {
        engine::LogWarning("PanelLuckyWheel: no server to download the wheel's images");
        return true;
    }
    // The download can finish after this component is gone; the callback tests the Ref before
    // using it.
    engine::Ref<PanelLuckyWheel> self(this);
    servidor->StartDescargarImagenElementos(lista, [self, indice, jsonData, tipo, lista] {
        if (!self) return;
        // The entry is looked for at its place first; anything that moved the registry meanwhile
        // cannot make another wheel open with these segments.
        auto& registro = self->itemLuckyWheels;
        auto igual = [&](const ItemLuckyWheel& item) { return item.tipoRuleta == tipo && item.jsonData == jsonData; };
        std::size_t en = indice;
        if (en >= registro.size() || !igual(registro[en])) {
            auto it = std::find_if(registro.begin(), registro.end(), igual);
            if (it == registro.end()) {
                engine::LogWarning("PanelLuckyWheel: the wheel left the registry while its images came");
                if (self->servidor && self->servidor->monedero) self->servidor->monedero->OcultarMensaje();
                return;
            }
            en = static_cast<std::size_t>(it - registro.begin());
        }
        self->MostrarRuleta(en, lista);
    });
    return true;
}

void PanelLuckyWheel::MostrarRuleta(std::size_t indice, ListaItems lista) {
    // A copy, because both branches erase the registry slot it comes from.
    const ItemLuckyWheel item = itemLuckyWheels[indice];
    ManageLuckyWheel* manage = manageLuckyWheel.Get();
    SpinWheel* spin = spinWheel.Get();
    auto mostrarPanel = [spin] {
        if (!spin) return;
        if (spin->panelLuckyWheel) spin->panelLuckyWheel->SetActive(true);
        if (spin->animationLuckyWheel) spin->animationLuckyWheel->ShowLuckyWheel();
    };
    const std::int32_t id = ruleta::Entero(item.jsonData, "id_asignacion_ruleta").value_or(item.idRuleta);
    if (item.tipoRuleta == TipoRuleta::Tiempo) {
        if (servidor && servidor->monedero) servidor->monedero->OcultarMensaje();
        if (spin) spin->GenerateSpinWheel(lista);
        mostrarPanel();
        --cantidadRuletasCompletadas;
        MostrarCantidad();
        if (manage) {
            manage->BotonCerrar(false);
            manage->BotonGirar(false);  // on with this wheel's draw
        }
        if (imgProgresoBtn) imgProgresoBtn->SetFillAmount(0);
        idAsignacionCompletado = id;
        // Kept before the erase, so that DevolverRuletaAbierta can restore the wheel if its draw
        // fails.
        m_abierta = item;
        itemLuckyWheels.erase(itemLuckyWheels.begin() + static_cast<std::ptrdiff_t>(indice));
        if (servidor) servidor->StartAddJugadaRuleta(idAsignacionCompletado, 1);
        if (cantidadRuletasCompletadas <= 0 && eventosLuckyWheel) eventosLuckyWheel->PararAnimacionCompletadaRuleta();
        SonidoAbrirLuckyWheel();
    } else {
        if (spin) spin->GenerateSpinWheel(lista);
        mostrarPanel();
        idAsignacionCompletado = id;
        --cantidadRuletasCompletadas;
        MostrarCantidad();
        m_abierta = item;
        // Removes the entry and hides its row without destroying it, which lets
        // DevolverRuletaAbierta show the same row again.
        DesabilitarRuleta(item.idRuleta);
        if (cantidadRuletasCompletadas <= 0 && eventosLuckyWheel) eventosLuckyWheel->PararAnimacionCompletadaRuleta();
        if (imgProgresoBtn) imgProgresoBtn->SetFillAmount(0);
        SonidoAbrirLuckyWheel();
        if (manage) {
            manage->BotonCerrar(false);
            manage->BotonGirar(false);
        }
        if (servidor) servidor->StartAddJugadaRuleta(idAsignacionCompletado, 1);
    }
}

void PanelLuckyWheel::DevolverRuletaAbierta() {
    // Does nothing when no wheel is open, so a second call cannot insert the wheel or count it
    // twice.
    if (!m_abierta) return;
    ItemLuckyWheel item = std::move(*m_abierta);
    m_abierta.reset();
    // Each kind returns to the state its search looks for: Habilitado for ComprobarRuletaTiempo,
    // Completado for ComprobarProgresoJugadaCompletado.
    item.estadoLuckyWheel =
        item.tipoRuleta == TipoRuleta::Tiempo ? EstadoLuckyWheel::Habilitado : EstadoLuckyWheel::Completado;
    if (item.objLuckyWheel) item.objLuckyWheel->SetActive(true);
    // First in line: the next press of the wheel button opens it again.
    itemLuckyWheels.insert(itemLuckyWheels.begin(), std::move(item));
    // Undoes the decrement MostrarRuleta made on opening; the button's fill and cue are restored
    // with it.
    ++cantidadRuletasCompletadas;
    MostrarCantidad();
    if (imgProgresoBtn) imgProgresoBtn->SetFillAmount(1);
    if (eventosLuckyWheel) eventosLuckyWheel->CompletadaRuleta();
}

void PanelLuckyWheel::CerrarPanel() {
    if (panelLuckyWheel) panelLuckyWheel->SetActive(false);
}

void PanelLuckyWheel::SonidoAbrirLuckyWheel() {
    if (btnBubble) btnBubble->Play();
}

}  // namespace karuvel
