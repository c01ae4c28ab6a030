/*
 * Turns wheel messages from the realtime channel into registered wheels, and opens, closes and
 * cancels the panel that shows them. EventosWebSocket has to run first: it hooks CaptureCommand
 * and OnReconnect to the channel, and CaptureCommand passes each wheel to AgregarRuleta, which
 * registers it with PanelLuckyWheel as raw JSON. LeerSegmentos turns such JSON into the shared
 * segment list that the spinner works with. The spinner's listSpinWheel and items are shared state
 * here: OpenPanel draws the last list, while ClosePanel and CancelarRuleta take the current one
 * out.
 */
#include "wheel/ManageLuckyWheel.h"

#include "core/WebsocketSharp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/PanelLuckyWheel.h"
#include "wheel/RuletaJson.h"
#include "wheel/SpinWheel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace karuvel {
namespace {

// Stands in for every colour text that cannot be read, so a bad colour never rejects a segment.
constexpr engine::ui::Color kAmarillo{1, 0.9215686f, 0.01568628f, 1};
// The fill rises by this much per pause, so an empty bar takes about two seconds to reach 1.
constexpr float kPasoRelleno = 0.05f;
constexpr float kPausaRelleno = 0.1f;

struct ColorConNombre {
    std::string_view nombre;
    engine::ui::Color color;
};

// Names must be lower case, because the text looked up is lowered before it is compared. The array
// size must equal the number of entries: a larger one would add blank names, which an empty colour
// text would match.
constexpr std::array<ColorConNombre, 22> kColores{{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

// Gives -1 for a character that is not a hex digit; callers test for it before doing arithmetic
// with the result.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Accepts "#" followed by 3, 4, 6 or 8 hex digits, or one of the names in kColores in any letter
// case. Anything else, the empty text included, gives kAmarillo.
engine::ui::Color ManageLuckyWheel::CovertHexToRgb(const std::string& hexColor) {
    if (!hexColor.empty() && hexColor[0] == '#') {
        const std::string_view digitos = std::string_view(hexColor).substr(1);
        const std::size_t n = digitos.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return kAmarillo;
        // The fourth component is alpha: starting at 255 leaves the 3 and 6 digit forms opaque.
        std::array<int, 4> componentes{255, 255, 255, 255};
        const bool cortos = n == 3 || n == 4;
        const std::size_t cuantos = cortos ? n : n / 2;
        for (std::size_t i = 0; i < cuantos; ++i) {
            if (cortos) {
                const int d = Hex(digitos[i]);
                if (d < 0) return kAmarillo;
                // Multiplying by 17 repeats the digit: 8 becomes 136, the same as "88", and F
                // becomes 255. So "#F80" equals "#FF8800".
                componentes[i] = d * 17;
            } else {
                const int alto = Hex(digitos[2 * i]), bajo = Hex(digitos[2 * i + 1]);
                if (alto < 0 || bajo < 0) return kAmarillo;
                componentes[i] = alto * 16 + bajo;
            }
        }
        return engine::ui::Color::FromBytes(
            static_cast<std::uint8_t>(componentes[0]), static_cast<std::uint8_t>(componentes[1]),
            static_cast<std::uint8_t>(componentes[2]), static_cast<std::uint8_t>(componentes[3]));
    }
    std::string nombre;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which non-ASCII bytes can have.
    for (char c : hexColor) nombre += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ColorConNombre& c : kColores)
        if (c.nombre == nombre) return c.color;
    return kAmarillo;
}

// Hands the list back to the caller and stores nothing itself; null means the wheel could not be
// read.
ListaItems ManageLuckyWheel::AgregarListaRuleta(const Json& jsonData) {
    engine::LogDebug("json: {}", jsonData.dump());
    return LeerSegmentos(jsonData);
}

// All or nothing: one unreadable segment gives null instead of a shorter wheel, which might lack
// the segment that the draw names. A list that is returned has between 1 and kMaxSegmentos
// segments, with their icons still unset.
ListaItems ManageLuckyWheel::LeerSegmentos(const Json& jsonData) {
    auto id = ruleta::Entero(jsonData, "id_asignacion_ruleta");
    auto titulo = engine::json::MemberAsText(jsonData, "titulo");
    if (!id || !titulo || !jsonData.contains("ruleta") || !jsonData["ruleta"].is_array() ||
        jsonData["ruleta"].empty()) {
        engine::LogWarning("ManageLuckyWheel: the wheel has no segments to read");
        return nullptr;
    }
    if (jsonData["ruleta"].size() > kMaxSegmentos) {
        engine::LogWarning("ManageLuckyWheel: wheel {} has {} segments, more than the {} a wheel can show", *id,
                           jsonData["ruleta"].size(), kMaxSegmentos);
        return nullptr;
    }
    auto lista = std::make_shared<std::vector<Item>>();
    for (const Json& segmento : jsonData["ruleta"]) {
        auto value = ruleta::Entero(segmento, "id_ruleta_det");
        auto tipo = ruleta::Entero(segmento, "tipo_premio");
        auto color = engine::json::MemberAsText(segmento, "color_fondo");
        auto nombre = engine::json::MemberAsText(segmento, "nombre");
        auto imagen = engine::json::MemberAsText(segmento, "imagen_fondo");
        if (!value || !tipo || !color || !nombre || !imagen) {
            // One item is added per pass, so the list's size is the zero-based position of the
            // segment that failed.
            engine::LogWarning("ManageLuckyWheel: segment {} of wheel {} cannot be read", lista->size(), *id);
            return nullptr;
        }
        Item item;
        item.id = *id;
        item.value = *value;
        item.title = *titulo;
        item.tipoPremio = *tipo;
        item.itemColor = CovertHexToRgb(*color);
        item.text = *nombre;
        item.textColor = {0, 0, 0, 0};
        item.iconName = *imagen;
        lista->push_back(std::move(item));
    }
    return lista;
}

void ManageLuckyWheel::EventosWebSocket() {
    WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get();
    if (!canal) {
        engine::LogWarning("ManageLuckyWheel: no realtime channel for the wheel's handlers");
        return;
    }
    // The handlers hold a Ref and test it on each call, so a message that arrives after this
    // component is gone does nothing.
    engine::Ref<ManageLuckyWheel> self(this);
    canal->captureCommand = [self](const std::string& texto) {
        if (self) self->CaptureCommand(texto);
    };
    canal->OnReconnect = [self] {
        if (self) self->OnReconnect();
    };
    engine::LogInfo("ManageLuckyWheel: the wheel's realtime handlers are installed");
}

void ManageLuckyWheel::CaptureCommand(const std::string& texto) {
    std::string falla;
    auto mensaje = engine::json::Parse(texto, &falla);
    if (!mensaje || !mensaje->is_object()) {
        engine::LogWarning("ManageLuckyWheel: a realtime command that is not JSON was dropped: {}", falla);
        return;
    }
    auto comando = engine::json::MemberAsText(*mensaje, "command");
    if (!comando) {
        engine::LogWarning("ManageLuckyWheel: a realtime command without \"command\" was dropped");
        return;
    }
    // Other commands are ignored without a warning, since they are not malformed.
    if (*comando != "ruletaPorTiempo") return;
    if (!mensaje->contains("data")) {
        engine::LogWarning("ManageLuckyWheel: a wheel command without \"data\" was dropped");
        return;
    }
    AgregarRuleta((*mensaje)["data"]);
}

void ManageLuckyWheel::OnReconnect() {
    // The session is started again only while the machine scene is the active one.
    if (engine::SceneManager::GetActiveScene().buildIndex() != kMachineSceneIndex) return;
    if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) canal->IniciarSesionKaruvel();
}

// Returns true once the wheel has been passed to the registry. A "por_jugada" of "0" means a
// play-count wheel, which also needs a readable deadline and count; any other value means a timed
// wheel, for which neither is checked here.
bool ManageLuckyWheel::AgregarRuleta(const Json& jsonData) {
    auto porJugada = engine::json::MemberAsText(jsonData, "por_jugada");
    auto id = ruleta::Entero(jsonData, "id_asignacion_ruleta");
    if (!porJugada || !id) {
        engine::LogWarning("ManageLuckyWheel: a wheel without its kind or id was dropped");
        return false;
    }
    // PanelLuckyWheel, with a capital, is the registry of wheels; panelLuckyWheel is the game
    // object that is shown and hidden.
    if (!PanelLuckyWheel) {
        engine::LogWarning("ManageLuckyWheel: no registry for wheel {}", *id);
        return false;
    }
    if (*porJugada != "0") {
        PanelLuckyWheel->AgregarRuletaTiempo(*id, jsonData);
        return true;
    }
    auto tope = ruleta::Fecha(jsonData, "tope");
    auto cantidad = ruleta::Cantidad(jsonData, "cantidad");
    if (!tope || !cantidad) {
        engine::LogWarning("ManageLuckyWheel: play-count wheel {} has a deadline or count that does not read; dropped",
                           *id);
        return false;
    }
    // The pair starts at zero: a "cantidad" of 10 is registered as {0, 10}.
    PanelLuckyWheel->AgregarRuletaJugada(*id, *tope, {0, *cantidad}, jsonData);
    return true;
}

void ManageLuckyWheel::IniciarJugadaRuleta() {
    if (spinWheel) spinWheel->StartSpin();
}

// Unlike CancelarRuleta, this has the registry forget the open wheel instead of taking it back,
// and it does not check whether the wheel is turning.
void ManageLuckyWheel::ClosePanel() {
    if (spinWheel && spinWheel->animationLuckyWheel) spinWheel->animationLuckyWheel->DisableText();
    if (panelLuckyWheel) panelLuckyWheel->SetActive(false);
    QuitarListaActual();
    if (PanelLuckyWheel) PanelLuckyWheel->OlvidarRuletaAbierta();
}

void ManageLuckyWheel::QuitarListaActual() {
    if (!spinWheel) return;
    auto& abiertas = spinWheel->listSpinWheel;
    // Compares shared pointers, so it finds this very list and not another with equal segments.
    // The spinner's items stays set after the removal.
    auto it = std::find(abiertas.begin(), abiertas.end(), spinWheel->items);
    if (it != abiertas.end()) abiertas.erase(it);
}

// Without a spinner the panel is still hidden and the wheel is still handed back to the registry.
void ManageLuckyWheel::CancelarRuleta() {
    if (SpinWheel* spin = spinWheel.Get()) {
        if (spin->_isStarted) return;  // a drawn wheel is turning: it is not handed back
        if (spin->panelLuckyWheel) spin->panelLuckyWheel->SetActive(false);
        if (spin->animationLuckyWheel) spin->animationLuckyWheel->HideLuckyWheel();
        spin->randomNumber = -1;
    }
    if (panelLuckyWheel) panelLuckyWheel->SetActive(false);
    QuitarListaActual();
    BotonGirar(false);
    if (PanelLuckyWheel) PanelLuckyWheel->DevolverRuletaAbierta();
}

// The first segment is enough, as all segments of a wheel share its id. The panel must be active
// too, because items outlives a closed wheel.
bool ManageLuckyWheel::RuletaActual(std::int32_t idAsignacion) const {
    const SpinWheel* spin = spinWheel.Get();
    if (!spin || !spin->items || spin->items->empty() || spin->items->front().id != idAsignacion) return false;
    return spin->panelLuckyWheel && spin->panelLuckyWheel->activeSelf();
}

bool ManageLuckyWheel::RuletaEnPantalla() const {
    const SpinWheel* spin = spinWheel.Get();
    return spin && spin->panelLuckyWheel && spin->panelLuckyWheel->activeSelf();
}

void ManageLuckyWheel::OpenPanel() {
    // An open panel is left alone, so a second call does not rebuild the wheel on show.
    if (!panelLuckyWheel || panelLuckyWheel->activeSelf()) return;
    panelLuckyWheel->SetActive(true);
    if (spinWheel && !spinWheel->listSpinWheel.empty()) spinWheel->GenerateSpinWheel(spinWheel->listSpinWheel.back());
}

void ManageLuckyWheel::BtnRuleta(int state) {
    // The state is kept even when there is no button or trigger to apply it to.
    estadoBoton = state;
    if (btn_ruleta && !btn_ruleta->triggers.empty()) btn_ruleta->SetListenerState(0, 0, state);
}

void ManageLuckyWheel::BotonGirar(bool activo) {
    engine::ui::Button* boton = btnSpinWheel.Get();
    if (!boton) return;
    boton->interactable = activo;
    // The second child is switched together with the button; a button with fewer children still
    // changes its own state.
    if (engine::GameObject* brillo = boton->gameObject()->childCount() > 1 ? boton->gameObject()->GetChild(1) : nullptr)
        brillo->SetActive(activo);
}

void ManageLuckyWheel::BotonCerrar(bool activo) {
    if (btnClose) btnClose->interactable = activo;
}

void ManageLuckyWheel::MostrarProgresoRuleta(int indice) {
    if (!PanelLuckyWheel || indice < 0 || static_cast<std::size_t>(indice) >= PanelLuckyWheel->itemLuckyWheels.size())
        return;
    // The class name is qualified because the member PanelLuckyWheel hides it here.
    const float objetivo =
        karuvel::PanelLuckyWheel::Progreso(PanelLuckyWheel->itemLuckyWheels[static_cast<std::size_t>(indice)]);
    engine::LogDebug("progreso: {}", objetivo);
    // A newer fill takes over from one still rising.
    if (m_relleno.valid()) StopRoutine(m_relleno);
    m_relleno = StartRoutine(LlenarProgreso(objetivo));
}

// Only a rise is animated; a target below the current fill is set at once. From 0.2 to 0.32 the
// bar shows 0.25, then 0.30, and then the exact target, since another step would pass it.
engine::Routine ManageLuckyWheel::LlenarProgreso(float objetivo) {
    engine::ui::Image* relleno = PanelLuckyWheel ? PanelLuckyWheel->imgProgresoBtn.Get() : nullptr;
    if (!relleno) co_return;
    // The Ref is tested again after each wait, since the image may be destroyed while the routine
    // sleeps.
    engine::Ref<engine::ui::Image> imagen(relleno);
    while (imagen && imagen->fillAmount() + kPasoRelleno < objetivo) {
        imagen->SetFillAmount(imagen->fillAmount() + kPasoRelleno);
        co_await engine::WaitForSeconds(kPausaRelleno);
    }
    if (imagen) imagen->SetFillAmount(objetivo);
}

}  // namespace karuvel
