/*
 * Builds the wallet's interface pieces as object trees. Each helper creates a named object under
 * the parent it is given, places it through Layout, adds the ui components and returns the object
 * or component the caller goes on to configure. Clicks reach the wallet through Boton, which
 * Teclado reuses for its twelve keys. No state is kept between calls.
 */
#include "scenes/WalletWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Layout.h"
#include "wallet/Monedero_class.h"

#include <array>

namespace karuvel::wallet_widgets {

using engine::GameObject;
using engine::ui::Color;

GameObject* Panel(const std::string& nombre, GameObject* padre, Color color, bool activo) {
    GameObject* panel = GameObject::Create(nombre, padre);
    Layout::Stretch(panel);
    panel->AddComponent<engine::ui::Image>()->color = color;
    // Visibility is set last, so a panel created hidden is already laid out and coloured.
    panel->SetActive(activo);
    return panel;
}

engine::ui::Text* Texto(const std::string& nombre, GameObject* padre, const std::string& texto, float x, float y,
                        float ancho, float alto, int tamano) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, alto);
    auto* text = objeto->AddComponent<engine::ui::Text>();
    text->text = texto;
    text->fontSize = tamano;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

engine::ui::Button* Boton(const std::string& nombre, GameObject* padre, const std::string& caption, float x, float y,
                          float ancho, float alto, Monedero_class* monedero,
                          std::function<void(Monedero_class&)> accion, Color color) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, alto);
    objeto->AddComponent<engine::ui::Image>()->color = color;
    auto* boton = objeto->AddComponent<engine::ui::Button>();
    GameObject* etiqueta = GameObject::Create("Text", objeto);
    Layout::Stretch(etiqueta);
    auto* text = etiqueta->AddComponent<engine::ui::Text>();
    text->text = caption;
    text->fontSize = 44;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    // An empty `accion` leaves the button without a listener, for the caller to wire through the
    // returned pointer.
    if (accion) {
        // The listener owns copies of the reference and of `accion`, so both outlive this call.
        // The reference is tested at click time; a captured raw pointer could not tell that the
        // wallet is gone.
        engine::Ref<Monedero_class> ref(monedero);
        boton->onClick.AddPersistentListener(
            nombre,
            [ref, accion] {
                if (ref) accion(*ref.Get());
            },
            engine::ui::kListenerRuntimeOnly, monedero);
    }
    return boton;
}

engine::ui::InputField* Campo(const std::string& nombre, GameObject* padre, float x, float y, float ancho, float alto) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, alto);
    objeto->AddComponent<engine::ui::Image>()->color = kCampo;
    auto* campo = objeto->AddComponent<engine::ui::InputField>();
    campo->readOnly = true;
    return campo;
}

engine::ui::Toggle* Casilla(const std::string& nombre, GameObject* padre, const std::string& texto, float y) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(objeto, kMargen, y, kAncho, 110);
    objeto->AddComponent<engine::ui::Image>()->color = kCaja;
    auto* casilla = objeto->AddComponent<engine::ui::Toggle>();
    // The box is drawn at the left end of the row, a square of its height: the label starts after it.
    GameObject* etiqueta = GameObject::Create("Text", objeto);
    // The left inset is the row height of 110 plus a gap of 10, so it must change together with
    // the height given to PlaceFromTop above.
    Layout::Stretch(etiqueta, 110 + 10, 0, 20, 0);
    auto* text = etiqueta->AddComponent<engine::ui::Text>();
    text->text = texto;
    text->fontSize = 42;
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
    return casilla;
}

// `pulsar` must be callable: each key wraps it in a lambda, so Boton's test for an empty action
// cannot catch an empty `pulsar`.
GameObject* Teclado(GameObject* padre, float x, float y, float ancho, float alto, Monedero_class* monedero,
                    std::function<void(Monedero_class&, const std::string&)> pulsar) {
    GameObject* teclado = GameObject::Create("teclado", padre);
    Layout::PlaceFromTop(teclado, x, y, ancho, alto);
    // The two arrays are parallel: index 9 sends "-1" and reads "Borrar", index 11 sends "-2" and
    // reads "C".
    const std::array<const char*, 12> teclas{"1", "2", "3", "4", "5", "6", "7", "8", "9", "-1", "0", "-2"};
    const std::array<const char*, 12> etiquetas{"1", "2", "3", "4", "5", "6", "7", "8", "9", "Borrar", "0", "C"};
    // Three columns leave two gaps of 20, hence the 40. An `ancho` of 960 gives keys about 306.7
    // wide, starting at 0, 326.7 and 653.3.
    const float anchoTecla = (ancho - 40) / 3;
    const float fila = alto / 4;
    for (std::size_t i = 0; i < teclas.size(); ++i) {
        const std::string tecla = teclas[i];
        const float xi = static_cast<float>(i % 3) * (anchoTecla + 20);
        // The division stays in integers before the cast, so index 10 lands in row 3, column 1,
        // under the "8".
        const float yi = static_cast<float>(i / 3) * fila;
        Boton(
            std::string("tecla_") + (tecla == "-1"   ? "borrar"
                                     : tecla == "-2" ? "borrar_todo"
                                                     : tecla),
            teclado, etiquetas[i], xi, yi, anchoTecla, fila - 20, monedero,
            [tecla, pulsar](Monedero_class& w) { pulsar(w, tecla); }, kTecla);
    }
    return teclado;
}

}  // namespace karuvel::wallet_widgets
