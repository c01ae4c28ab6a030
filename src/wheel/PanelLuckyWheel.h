#pragma once
// The registry of the wheels granted to the player and not opened yet, in order of arrival: play-count
// wheels collect plays until their deadline (each with its row in the list panel), time wheels are
// ready as soon as they arrive. The wheel button opens the first ready wheel, else shows the list.

#include "platform/engine/Component.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonText.h"
#include "wheel/Item.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class EventosLuckyWheel;
class ManageLuckyWheel;
class Servidor_Slim;
class SpinWheel;

class PanelLuckyWheel : public engine::Component {
public:
    using Json = engine::json::Json;

    enum class EstadoLuckyWheel { Completado = 0, Habilitado = 1, Desabilitado = 2 };
    enum class TipoRuleta { Jugada = 0, Tiempo = 1 };

    struct ItemLuckyWheel {
        std::int32_t idRuleta{0};
        engine::DateTime fechaTope{};
        float progresoTotal{0};
        float progresoActual{0};
        engine::Ref<engine::GameObject> objLuckyWheel;
        engine::Ref<engine::ui::Slider> progresoSlider;
        engine::Ref<engine::ui::Image> progresoImagen;
        engine::Ref<engine::ui::Text> progresoTexto;
        Json jsonData;
        EstadoLuckyWheel estadoLuckyWheel{EstadoLuckyWheel::Habilitado};
        TipoRuleta tipoRuleta{TipoRuleta::Jugada};
    };

    static constexpr const char* kClaveJugadaElementos = "ruletaJugadaElementos";
    static constexpr const char* kClaveJugadaProgreso = "ruletaJugadaProgreso";
    static constexpr const char* kClaveTiempoElementos = "ruletaTiempoElementos";

    // Pending wheels of one kind held at most; a grant past it is dropped. A player is granted a few
    // wheels a day and opens each with one press, so a hundred unopened wheels of one kind is no
    // player's registry: only a server gone wrong gets there, and each held wheel keeps its JSON. Each
    // kind has its own bound, so a flood of one kind does not shut out the other.
    static constexpr std::size_t kMaxRuletasPendientes = 100;

    engine::Ref<ManageLuckyWheel> manageLuckyWheel;
    engine::Ref<Servidor_Slim> servidor;
    engine::Ref<EventosLuckyWheel> eventosLuckyWheel;
    engine::Ref<engine::GameObject> contenedorListaLuckyWheel;
    engine::Ref<engine::GameObject> plantillaRuletaJugada;  // the play-count row template
    engine::Ref<engine::ui::Image> imgProgresoBtn;
    std::int32_t cantidadRuletasCompletadas{0};
    engine::Ref<engine::ui::Text> txtCantidadRuletasCompletadas;
    std::int32_t idAsignacionCompletado{0};
    std::function<void(const ItemLuckyWheel&)> progresoCompletado;
    std::vector<ItemLuckyWheel> itemLuckyWheels;
    std::size_t ruletasDescartadas{0};  // grants dropped because kMaxRuletasPendientes were pending
    engine::Ref<SpinWheel> spinWheel;
    engine::Ref<engine::GameObject> panelLuckyWheel;  // the list panel
    engine::Ref<engine::audio::AudioSource> btnBubble;

    // --- registry and progress ------------------------------------------------------------------------
    // `valores`: index 1 the plays needed.
    void AgregarRuletaJugada(std::int32_t idRuleta, engine::DateTime fechaTope, std::array<float, 2> valores,
                             std::optional<Json> jsonData);
    void AgregarRuletaTiempo(std::int32_t idRuleta, std::optional<Json> jsonData);
    void ActualizarProgresoJugadas();
    void AddProgresoJugada(std::int32_t valorProgreso);
    void ComprobarFechaTopeRuletaJugada();
    void DesabilitarRuleta(std::int32_t idRuleta);
    void ObtenerRuletasJugadasIncompletas();
    void ObtenerRuletasTiempoIncompletas();
    void ProgresoJugadaCompletado(const ItemLuckyWheel& item);
    // The share of its plays a play-count wheel has, 0 to 1; a wheel that needs none has them all.
    static float Progreso(const ItemLuckyWheel& item);

    // --- opening ----------------------------------------------------------------------------------------
    void AbrirPanel();
    bool ComprobarRuletaTiempo();
    bool ComprobarProgresoJugadaCompletado();
    void CerrarPanel();
    void SonidoAbrirLuckyWheel();
    // The wheel opened last, until it is closed or handed back.
    const std::optional<ItemLuckyWheel>& RuletaAbierta() const { return m_abierta; }
    // Puts the opened wheel back in the registry, ready again, with its count and cue (a draw the
    // player gave up on).
    void DevolverRuletaAbierta();
    void OlvidarRuletaAbierta() { m_abierta.reset(); }

protected:
    void Start() override;

private:
    // Room for one more pending wheel of this kind; false counts the drop (logged once a run).
    bool HayLugar(TipoRuleta tipo);
    // A grant whose segments cannot be read, or are too many, would stand in the registry and never open.
    static bool SePuedeMostrar(std::int32_t idRuleta, const Json& jsonData);
    // Opens the entry; false when its segments cannot be read, and then the entry has been set aside.
    bool AbrirRuleta(std::size_t indice);
    void ApartarRuleta(std::size_t indice);
    void MostrarRuleta(std::size_t indice, ListaItems lista);
    void MostrarCantidad();
    void Completar(ItemLuckyWheel& item);

    std::optional<ItemLuckyWheel> m_abierta;
    bool m_avisoDescarte{false};
};

}  // namespace karuvel
