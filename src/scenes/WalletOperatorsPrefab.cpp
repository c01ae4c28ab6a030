/*
 * Builds two stacks of sliding panels, one for loading the wallet and one for withdrawing from it,
 * and adds the buttons that open them to the options panel. Carga and Extraccion append their
 * panels to vectors held by the wallet, so the order of creation fixes the index under which each
 * panel is found. Buttons and fields created on the way are stored in the wallet, mostly without
 * an action of their own. Panels wait off screen and move through animator triggers, and a
 * component on each container puts them back to rest when it is shown again.
 */
#include "scenes/WalletOperatorsPrefab.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/AnimationClip.h"
#include "platform/fx/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/WalletWidgets.h"
#include "wallet/Monedero_class.h"

#include <string>
#include <vector>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::Vector3;
using namespace wallet_widgets;

// Distance a panel travels to leave the view. A full reference width is needed because the panels
// fill the stack; a shorter offset would leave a strip visible.
constexpr float kFuera = Layout::kReferenceWidth;
constexpr float kDeslizar = 0.25f;
// Each name serves as both trigger and clip, so it must match a clip added in PanelDePila. Going
// forward pairs "ocultarIzq" on the old panel with "apareceDer" on the new one; going back pairs
// "ocultarDer" with "apareceIzq".
constexpr const char* kTriggers[] = {"apareceDer", "ocultarIzq", "apareceIzq", "ocultarDer"};
const Vector3 kReposo{kFuera, 0, 0};

// A stack's panels go back to rest whenever its panel is shown again, so a panel left in view (or
// still sliding) when the stack was closed cannot cover the menu that slides in next.
class PilaEnReposo : public engine::Component {
public:
    // A copy of the wallet's list, in the same order; an entry whose panel is gone is skipped.
    std::vector<engine::Ref<GameObject>> paneles;

protected:
    void OnEnable() override {
        for (auto& panel : paneles) {
            if (!panel) continue;
            panel->transform().localPosition = kReposo;
            // A slide cut short when the stack was closed must not go on from where it stopped.
            if (auto* animador = panel->GetComponent<engine::fx::Animator>()) {
                // Pending triggers are cleared before the rest clip is played, otherwise one left
                // set could start a slide from the rest state.
                for (const char* t : kTriggers) animador->ResetTrigger(t);
                animador->Play("reposo");
            }
        }
    }
};

// One panel of a stack: it slides in from either side and out to either side.
GameObject* PanelDePila(const std::string& nombre, GameObject* pila) {
    // The panel is shown from the start and kept out of sight by its position alone, so a slide
    // needs no activation step.
    GameObject* panel = Panel(nombre, pila, kFondo, true);
    auto* animador = panel->AddComponent<engine::fx::Animator>();
    const Vector3 centro{0, 0, 0};
    const Vector3 izquierda{-kFuera, 0, 0};
    animador->AddClip(engine::fx::AnimationClip("apareceDer", kDeslizar).Move("", kReposo, centro, 0, kDeslizar));
    animador->AddClip(engine::fx::AnimationClip("ocultarIzq", kDeslizar).Move("", centro, izquierda, 0, kDeslizar));
    animador->AddClip(engine::fx::AnimationClip("apareceIzq", kDeslizar).Move("", izquierda, centro, 0, kDeslizar));
    animador->AddClip(engine::fx::AnimationClip("ocultarDer", kDeslizar).Move("", centro, kReposo, 0, kDeslizar));
    // Starts and ends at the rest position with no duration, so playing it moves nothing visibly.
    // It has no trigger; PilaEnReposo plays it by name.
    animador->AddClip(engine::fx::AnimationClip("reposo", 0).Move("", kReposo, kReposo, 0, 0));
    for (const char* t : kTriggers) animador->AddTriggerTransition(t, t);
    panel->transform().localPosition = kReposo;
    return panel;
}

// A stack panel: `contenido` fills it, and the stack keeps it.
GameObject* Apilar(std::vector<engine::Ref<GameObject>>& paneles, GameObject* pila, const std::string& nombre) {
    GameObject* panel = PanelDePila(nombre, pila);
    paneles.emplace_back(panel);
    return panel;
}

// Rows are 190 apart and 160 high, leaving a gap of 30: row 0 starts at 420, row 2 at 800 and row
// 5 at 1370, ending at 1530. No action is attached here.
engine::ui::Button* Opcion(const std::string& nombre, GameObject* panel, const std::string& caption, int fila) {
    return Boton(nombre, panel, caption, kMargen, 420 + static_cast<float>(fila) * 190, kAncho, 160, nullptr, {});
}

engine::ui::Text* Titulo(GameObject* panel, const std::string& texto) {
    return Texto("titulo", panel, texto, kMargen, 200, kAncho, 110, 60);
}

// An instruction, the number to send to and the next step, at child positions 1, 2 and 3.
void Envio(GameObject* panel, const std::string& titulo, engine::Ref<engine::ui::Button>& siguiente,
           const std::string& nombreSiguiente) {
    // The title must be created first: it takes child position 0 and so puts the instruction at 1,
    // the number at 2 and the button at 3. Adding a part before any of these would shift the
    // positions the wallet relies on.
    Titulo(panel, titulo);
    Texto("info", panel, "", kMargen, 360, kAncho, 360, 42);
    Texto("telefono", panel, "", kMargen, 760, kAncho, 120, 64);
    siguiente = Boton(nombreSiguiente, panel, "Siguiente", kMargen, 1500, kAncho, 160, nullptr, {});
}

// Shares Envio's first three positions, so the number is again child 2, but has no next button.
void Informacion(GameObject* panel, const std::string& titulo, const std::string& texto) {
    Titulo(panel, titulo);
    Texto("info", panel, texto, kMargen, 360, kAncho, 300, 42);
    Texto("telefono", panel, "", kMargen, 700, kAncho, 120, 64);
}

// The sliding panels get a parent of their own, so the back button and enquiries line, which are
// children of the container, stay still while panels move.
GameObject* Pila(GameObject* contenedor) {
    GameObject* pila = GameObject::Create("pila", contenedor);
    Layout::Stretch(pila);
    return pila;
}

// The back button and the enquiries line sit over the stack.
void Pie(GameObject* contenedor, engine::Ref<engine::ui::Button>& volver, const std::string& nombreVolver,
         engine::Ref<engine::ui::Text>& consultas, const std::string& nombreConsultas) {
    // The button ends at 160, above the titles at 200, and the enquiries line starts at 1760,
    // below the panels' lowest buttons, so neither covers a panel's parts.
    volver = Boton(nombreVolver, contenedor, "Atrás", kMargen, 40, 300, 120, nullptr, {});
    consultas = Texto(nombreConsultas, contenedor, "", kMargen, 1760, kAncho, 100, 40);
}

void Carga(GameObject* panel, Monedero_class* m) {
    GameObject* cargar = Panel("panel_cargar", panel, kFondo, false);
    GameObject* pila = Pila(cargar);
    // Must be a reference, since Apilar appends to the wallet's own vector. Nothing clears it, so
    // it has to be empty on entry for "menu" to get index 0.
    auto& p = m->paneles_cargar_bille;

    GameObject* menu = Apilar(p, pila, "menu");
    Titulo(menu, "Cargar billetera");
    m->btnTmCarga = Opcion("btnTmCarga", menu, "Tigo Money", 0);
    m->btnBpCarga = Opcion("btnBpCarga", menu, "Personal", 1);
    m->btnClaroCarga = Opcion("btnClaroCarga", menu, "Claro", 2);
    m->btnClubVeraltoCarga = Opcion("btnClubVeraltoCarga", menu, "Club", 3);
    m->btnAquiPagoCarga = Opcion("btnAquiPagoCarga", menu, "AquiPago", 4);
    m->btnPagoExpressCarga = Opcion("btnPagoExpressCarga", menu, "PagoExpress", 5);

    GameObject* club = Apilar(p, pila, "club");
    Titulo(club, "Club");
    Texto("info", club, "Cargue su billetera con un agente del club.", kMargen, 360, kAncho, 300, 42);
    m->btnListaAgentesCarga = Opcion("btnListaAgentesCarga", club, "Lista de agentes", 2);

    GameObject* pregunta = Apilar(p, pila, "pregunta_tigo_money");
    Titulo(pregunta, "Tigo Money");
    Texto("tx_ins_tm_c_b", pregunta, "¿Tiene una billetera Tigo Money?", kMargen, 360, kAncho, 300, 42);
    // Neither answer button is stored; they are reached as children 2 and 3, after the title and
    // the question.
    Opcion("validacionTieneBilleTmCarga", pregunta, "Sí", 2);
    Opcion("validacionNoTieneBilleTmCarga", pregunta, "No", 3);

    Informacion(Apilar(p, pila, "agentes"), "Agentes", "Consulte la lista de agentes en su local.");
    // An empty panel that holds index 4. Without it the sending panels would drop from 5, 6 and 7
    // to 4, 5 and 6, and the number panels from 8 and 9 to 7 and 8.
    Apilar(p, pila, "sin_uso");
    // The order here is Personal, Claro, Tigo, unlike the menu, which starts with Tigo Money;
    // index 5 is therefore Personal and 7 is Tigo.
    Envio(Apilar(p, pila, "envio_personal"), "Personal", m->btnSigBpRef, "btnSigBpRef");
    Envio(Apilar(p, pila, "envio_claro"), "Claro", m->btnSigClaroRef, "btnSigClaroRef");
    Envio(Apilar(p, pila, "envio_tigo"), "Tigo", m->btnSigTmRef, "btnSigTmRef");
    Informacion(Apilar(p, pila, "aqui_pago"), "AquiPago", "Acérquese a una boca de cobranza AquiPago con el número:");
    Informacion(Apilar(p, pila, "pago_express"), "PagoExpress",
                "Acérquese a una boca de cobranza PagoExpress con el número:");

    GameObject* referencia = Apilar(p, pila, "referencia");
    Titulo(referencia, "Número de referencia");
    m->inputCargaRefTransaccion.campo = Campo("inputCargaRefTransaccion", referencia, kMargen, 340, kAncho);
    // The key's text is turned into an int, so this keypad's keys must be numeric: std::stoi
    // throws on text that does not start with a number.
    Teclado(referencia, kMargen, 500, kAncho, 820, m,
            [](Monedero_class& w, const std::string& tecla) { w.PanelNumericoReferencia(std::stoi(tecla)); });
    m->btnEnviarRef = Boton("btnEnviarRef", referencia, "Enviar", kMargen, 1400, kAncho, 160, nullptr, {});

    GameObject* monto = Apilar(p, pila, "monto");
    Titulo(monto, "Monto a cargar");
    m->inputMontoBille_c_b.campo = Campo("inputMontoBille_c_b", monto, kMargen, 340, kAncho);
    Teclado(monto, kMargen, 500, kAncho, 820, m,
            [](Monedero_class& w, const std::string& tecla) { w.Panel_Numerico_c_b(std::stoi(tecla)); });
    m->btnPanelNumericoCb = Boton("btnPanelNumericoCb", monto, "Confirmar", kMargen, 1400, kAncho, 160, nullptr, {});

    Pie(cargar, m->btn_volver_c_b, "btn_volver_c_b", m->txtTelConsultasCarga, "txtTelConsultasCarga");
    // Copies the vector, so this has to follow the last Apilar call; a panel added later would not
    // be put back to rest.
    cargar->AddComponent<PilaEnReposo>()->paneles = p;
    m->panel_cargar = cargar;
}

void Extraccion(GameObject* panel, Monedero_class* m) {
    GameObject* extraer = Panel("panel_extraer", panel, kFondo, false);
    GameObject* pila = Pila(extraer);
    auto& p = m->paneles_extraer_bille;

    GameObject* menu = Apilar(p, pila, "menu");
    Titulo(menu, "Extraer de la billetera");
    m->btnTmExtraccion = Opcion("btnTmExtraccion", menu, "Tigo Money", 0);
    m->btnClaroExtraccion = Opcion("btnClaroExtraccion", menu, "Claro", 1);
    m->btnBillPersonalExtraccion = Opcion("btnBillPersonalExtraccion", menu, "Billetera Personal", 2);
    m->btnPaypalExtraccion = Opcion("btnPaypalExtraccion", menu, "PayPal", 3);
    m->btnClubVeraltoExtraccion = Opcion("btnClubVeraltoExtraccion", menu, "Club", 4);

    GameObject* telefono = Apilar(p, pila, "telefono_tigo_money");
    // This panel has no title on purpose of position: the question must be child 0, with yes and
    // no at 1 and 2.
    Texto("tx_ins_tm_e_b", telefono, "", kMargen, 300, kAncho, 400, 44);
    Opcion("validacionTieneBilleTmExtrac", telefono, "Sí", 2);
    Opcion("validacionNoTieneBilleTmExtrac", telefono, "No", 3);

    GameObject* club = Apilar(p, pila, "club");
    Titulo(club, "Club");
    Texto("info", club, "Retire su dinero con un agente del club.", kMargen, 360, kAncho, 300, 42);
    m->btnListaAgenExtraccion = Opcion("btnListaAgenExtraccion", club, "Lista de agentes", 2);

    GameObject* monto = Apilar(p, pila, "monto");
    Titulo(monto, "Monto a extraer");
    m->input_monto_bille_e_b.campo = Campo("input_monto_bille_e_b", monto, kMargen, 330, kAncho);
    Texto("etiqueta_saldo", monto, "Saldo restante", kMargen, 460, kAncho, 60, 38);
    m->input_saldo_bille_e_b.campo = Campo("input_saldo_bille_e_b", monto, kMargen, 520, kAncho, 100);
    // Here the key's text is passed on unconverted, unlike the two load keypads. The keypad is 760
    // high rather than 820 to make room for the balance field above it.
    Teclado(monto, kMargen, 650, kAncho, 760, m,
            [](Monedero_class& w, const std::string& tecla) { w.Panel_Numerico_e_b(tecla); });
    m->confirMontoExtraccion =
        Boton("confirMontoExtraccion", monto, "Confirmar", kMargen, 1450, kAncho, 160, nullptr, {});

    Informacion(Apilar(p, pila, "agentes"), "Agentes", "Consulte la lista de agentes en su local.");

    Pie(extraer, m->btn_volver_e_b, "btn_volver_e_b", m->txtTelConsultasExtraer, "txtTelConsultasExtraer");
    extraer->AddComponent<PilaEnReposo>()->paneles = p;
    m->panel_extraer = extraer;
}

}  // namespace

void ComposeWalletOperators(GameObject* panel, Monedero_class* monedero) {
    Carga(panel, monedero);
    Extraccion(panel, monedero);
    // The stacks are built even when there is no options panel; only the two buttons that open
    // them are then left out.
    if (GameObject* opciones = monedero->panel_opciones.Get()) {
        const float medio = (kAncho - 40) / 2;
        const float x = kMargen + medio + 40;
        // Splits the right half of the row in two with a gap of 20. With a kAncho of 1000, medio
        // is 480 and cuarto 230, so the buttons span 230 + 20 + 230 = 480 and end at the right
        // margin.
        const float cuarto = (medio - 20) / 2;
        Boton("btn_cargar_billetera", opciones, "Cargar", x, 570, cuarto, 150, monedero,
              [](Monedero_class& w) { w.Cargar_billetera("m_cargar_billetera"); });
        Boton("btn_extraer_billetera", opciones, "Extraer", x + cuarto + 20, 570, cuarto, 150, monedero,
              [](Monedero_class& w) { w.Extraer_Credito("m_extraer_billetera"); });
    }
}

}  // namespace karuvel
