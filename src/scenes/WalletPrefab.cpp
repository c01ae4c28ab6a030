/*
 * Builds the main wallet screen under the canvas and stores its parts in the wallet object, which
 * does the work when a button is pressed. The header and options come first, then the overlays for
 * withdrawing, terms and transfers, and last the account and operator screens, which add buttons
 * to the options panel. Most callbacks capture nothing and pass a fixed command string to a wallet
 * method, so those strings are the contract between screen and wallet. A separate message popup
 * hangs from the canvas.
 */
#include "scenes/WalletPrefab.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Layout.h"
#include "scenes/MessagePopupPrefab.h"
#include "scenes/WalletOperatorsPrefab.h"
#include "scenes/WalletAccountPrefab.h"
#include "scenes/WalletWidgets.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <array>
#include <functional>
#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;
using namespace wallet_widgets;

// Takes the top 760 units of the panel. The wallet balance is an input field, while the machine's
// credit is plain text that starts at "0".
void Cabecera(GameObject* panel, Monedero_class* m) {
    GameObject* cabecera = GameObject::Create("cabecera", panel);
    Layout::PlaceFromTop(cabecera, 0, 0, Layout::kReferenceWidth, 760);
    Texto("titulo", cabecera, "BILLETERA", kMargen, 40, kAncho, 110, 72);
    m->txtTipoMoneda = Texto("txtTipoMoneda", cabecera, "", kMargen, 150, kAncho, 70, 40);
    Texto("etiqueta_saldo", cabecera, "Saldo en billetera", kMargen, 240, kAncho, 70, 40);
    m->input_credito_billetera.campo = Campo("input_credito_billetera", cabecera, kMargen, 310, kAncho);
    Texto("etiqueta_credito", cabecera, "Crédito en la máquina", kMargen, 450, kAncho, 70, 40);
    m->input_credito_juego = Texto("input_credito_juego", cabecera, "0", kMargen, 520, kAncho, 90, 60);
    Texto("etiqueta_estado", cabecera, "Cuenta", kMargen, 630, 300, 100, 40);
    m->inputEstadoCuenta = Campo("inputEstadoCuenta", cabecera, kMargen + 320, 630, kAncho - 320, 100);
}

// Starts at 780, just under the header, and ends at 1920. Positions inside are relative to this
// area, so the close button's 900 lies at 1680 on the wallet panel.
void Opciones(GameObject* panel, Monedero_class* m) {
    GameObject* opciones = GameObject::Create("panel_opciones", panel);
    Layout::PlaceFromTop(opciones, 0, 780, Layout::kReferenceWidth, 1140);
    const float medio = (kAncho - 40) / 2;
    // This and the next button open the same popup; the part after the comma tells the two
    // directions of transfer apart. Both parts must match what Panel_Transferencia expects.
    Boton("btn_cargar_credito", opciones, "Cargar crédito", kMargen, 0, medio, 150, m,
          [](Monedero_class& w) { w.Panel_Transferencia("abrir_pop_up_transferir,billetera_juego"); });
    Boton("btn_retirar_credito", opciones, "Retirar crédito", kMargen + medio + 40, 0, medio, 150, m,
          [](Monedero_class& w) { w.Panel_Transferencia("abrir_pop_up_transferir,juego_billetera"); });
    // No action is given here; the button is kept in the wallet instead.
    m->btnCobrarCredito = Boton("btnCobrarCredito", opciones, "Cobrar todo", kMargen, 190, medio, 150, m, {});
    Boton("btn_credito_gratis", opciones, "Crédito gratis", kMargen + medio + 40, 190, medio, 150, m,
          [](Monedero_class& w) { w.CargarCreditoGratis(); });
    Texto("etiqueta_bono", opciones, "Apostar con crédito promocional", kMargen, 380, medio, 150, 38);
    m->btnCreditoBono = Boton("btnCreditoBono", opciones, "Usar", kMargen + medio + 40, 380, medio, 150, m,
                              [](Monedero_class& w) { w.ChangeStateBonus(); });
    // The order matters to whoever picks a sprite by position: the machine one is first, the
    // promotional one second.
    m->btnPredeterminado = {engine::ui::Sprite{"bono_maquina", kBoton, ""},
                            engine::ui::Sprite{"bono_promocional", kTecla, ""}};
    // Keeps the button's image rather than the button, so that the picture can be changed. The
    // row's right half stays free for the load and withdrawal buttons, which
    // ComposeWalletOperators places at the same height, 570.
    m->soundImage = Boton("btn_sonido", opciones, "Sonido", kMargen, 570, medio, 150, m, [](Monedero_class& w) {
                        w.ConfSonido();
                    })->GetComponent<engine::ui::Image>();
    // Off is at position 0 and on at position 1, so swapping them would invert the picture shown.
    m->soundState = {engine::ui::Sprite{"sonido_apagado", kTecla, ""},
                     engine::ui::Sprite{"sonido_encendido", kBoton, ""}};
    Boton("btn_cerrar_monedero", opciones, "Volver al juego", kMargen, 900, kAncho, 160, m,
          [](Monedero_class& w) { w.Panel_monedero("cerrar"); });
    // Must be set before ComposeWalletOperators runs, because that function reads it and adds no
    // buttons when it is null.
    m->panel_opciones = opciones;
}

// Asks before the whole machine credit is moved. The black backdrop at 0.6 opacity lets the wallet
// show through behind the box.
void MontoRetirar(GameObject* panel, Monedero_class* m) {
    GameObject* retirar = Panel("panelMontoRetirar", panel, Color{0, 0, 0, 0.6f}, false);
    GameObject* caja = GameObject::Create("caja", retirar);
    Layout::Centre(caja, {920, 600});
    caja->AddComponent<engine::ui::Image>()->color = kCaja;
    Texto("texto", caja, "Pasar todo el crédito de la máquina a su billetera", 40, 60, 840, 240);
    // The two buttons fill the 920 wide box evenly: 40 + 400 + 80 + 400 = 920, less the 40 left at
    // the right edge once the gap between them is taken as 40.
    Boton("btn_cerrar", caja, "Cerrar", 40, 400, 400, 150, m,
          [](Monedero_class& w) { w.Panel_Transferencia("cerrarMontoRetirar"); });
    Boton("btn_retirar_todo", caja, "Pasar todo", 480, 400, 400, 150, m,
          [](Monedero_class& w) { w.Panel_Transferencia("montoTotalCreditoRetirar"); });
    m->panelMontoRetirar = retirar;
}

// Four buttons share one wallet method and differ only in the command: two show a document, one
// leaves and one accepts.
void Terminos(GameObject* panel, Monedero_class* m) {
    GameObject* terminos = Panel("panelTerminosCondiciones", panel, kFondo, false);
    Texto("titulo", terminos, "Términos y condiciones", kMargen, 80, kAncho, 120, 60);
    Texto("texto", terminos, "Para jugar, lea y acepte los Términos y Condiciones y la Política de privacidad.",
          kMargen, 220, kAncho, 240, 42);
    Boton(
        "btn_terminos", terminos, "Ver Términos y Condiciones", kMargen, 500, kAncho, 130, m,
        [](Monedero_class& w) { w.Panel_terminos_Condiciones("terminos_condiciones"); }, kTecla);
    Boton(
        "btn_politica", terminos, "Ver Política de privacidad", kMargen, 660, kAncho, 130, m,
        [](Monedero_class& w) { w.Panel_terminos_Condiciones("politica_privacidad"); }, kTecla);
    // Both boxes are stored in the wallet, since the accept button's callback sends its command
    // without reading them.
    m->toggleTerminosCondiciones =
        Casilla("toggleTerminosCondiciones", terminos, "Acepto los Términos y Condiciones", 860);
    m->togglePoliticaPrivacidad =
        Casilla("togglePoliticaPrivacidad", terminos, "Acepto la Política de privacidad", 1000);
    const float medio = (kAncho - 40) / 2;
    Boton("btn_cancelar", terminos, "Salir", kMargen, 1600, medio, 160, m,
          [](Monedero_class& w) { w.Panel_terminos_Condiciones("cancelarTerminosCondiciones"); });
    Boton("btn_aceptar", terminos, "Aceptar", kMargen + medio + 40, 1600, medio, 160, m,
          [](Monedero_class& w) { w.Panel_terminos_Condiciones("aceptarTerminosCondiciones"); });
    m->panelTerminosCondiciones = terminos;
}

// The transfer popup: title, the credits typed and their money, the keypad and its three actions.
void Transferencia(GameObject* panel, Monedero_class* m) {
    GameObject* popup = Panel("pop_up_transferir", panel, Color{0, 0, 0, 0.6f}, false);
    GameObject* caja = GameObject::Create("caja", popup);
    Layout::Centre(caja, {980, 1640});
    caja->AddComponent<engine::ui::Image>()->color = kCaja;
    // The box is 980 wide, which leaves 40 on each side.
    const float ancho = 900;
    m->Texto_ingresar_monto = Texto("Texto_ingresar_monto", caja, "", 40, 30, ancho, 110, 60);
    m->Texto_input_tran_cre = Texto("Texto_input_tran_cre", caja, "", 40, 150, ancho, 60, 38);
    // The wallet's field object wraps the input, so the new control goes into its `campo` and the
    // object itself stays in place.
    m->input_monto_transferir_cre.campo = Campo("input_monto_transferir_cre", caja, 40, 215, ancho);
    m->Texto_input_tran_gs = Texto("Texto_input_tran_gs", caja, "", 40, 350, ancho, 60, 38);
    m->input_monto_transferir_gs.campo = Campo("input_monto_transferir_gs", caja, 40, 415, ancho);

    Teclado(caja, 40, 560, ancho, 820, m, [](Monedero_class& w, const std::string& tecla) { w.Panel_Numerico(tecla); });
    // Three equal buttons with gaps of 20: (900 - 40) / 3 is about 286.7, so they start at 40,
    // 346.7 and 653.3, and the last ends at 940, level with the fields above.
    const float anchoTecla = (ancho - 40) / 3;
    Boton("btn_cancelar", caja, "Cancelar", 40, 1430, (ancho - 40) / 3, 160, m,
          [](Monedero_class& w) { w.Panel_Transferencia("cancelar_transferencia"); });
    Boton("btn_todo", caja, "Todo", 40 + anchoTecla + 20, 1430, anchoTecla, 160, m,
          [](Monedero_class& w) { w.Panel_Transferencia("transferenciaTotal"); });
    Boton("btn_aceptar", caja, "Aceptar", 40 + 2 * (anchoTecla + 20), 1430, anchoTecla, 160, m,
          [](Monedero_class& w) { w.Panel_Transferencia("aceptar_transferencia"); });
    m->pop_up_transferir = popup;
}

}  // namespace

// Fills in the wallet's references, so it has to run before anything uses them. `botonMonedero` is
// made by the caller and only stored here.
void ComposeWallet(GameObject* canvas, Monedero_class* monedero, GameObject* botonMonedero) {
    monedero->Monedero = botonMonedero;

    GameObject* panel = Panel("panel_monedero", canvas, kFondo, false);
    Cabecera(panel, monedero);
    Opciones(panel, monedero);
    MontoRetirar(panel, monedero);
    Terminos(panel, monedero);
    Transferencia(panel, monedero);
    // These two calls must follow Opciones, as both add buttons to the options panel it creates.
    ComposeWalletAccount(panel, monedero);
    ComposeWalletOperators(panel, monedero);
    monedero->panel_monedero = panel;

    // Parented to the canvas and not to the wallet panel, so hiding the wallet does not hide a
    // message.
    MessagePopup popup = CreateMessagePopup(canvas, "panel_msg_monedero", false);
    LayOutMessagePopup(popup, false, kCaja, kBoton);
    monedero->panel_msg_monedero = popup.panel;
    monedero->txtMensajePopupMonedero = popup.mensaje;
    monedero->btn_left_msg = popup.btnLeft;
    monedero->btn_right_msg = popup.btnRight;
    monedero->txt_gif = popup.txtGif;
    monedero->img_gif = popup.imgGif;
}

}  // namespace karuvel
