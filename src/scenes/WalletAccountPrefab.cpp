/*
 * Builds the wallet's account screens as hidden panels: account data, options, movements,
 * exchange, saved plays, links, support, responsible play and logout. Each builder creates one or
 * more panels, binds the buttons to Monedero_class methods, mostly with a word for the step
 * wanted, and stores the panels and the controls needed later in the wallet's members.
 * ComposeWalletAccount runs the builders in the order in which the panels must overlap.
 * WireWalletAccount then adds the camera panel's buttons and connects the camera and the movements
 * table to the server; it looks up the table that the composition made, so it comes second.
 */
#include "scenes/WalletAccountPrefab.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Layout.h"
#include "scenes/WalletWidgets.h"
#include "server/Servidor_Slim.h"
#include "wallet/Camera_Device.h"
#include "wallet/Monedero_class.h"
#include "wallet/Table_Group.h"

#include <string>
#include <vector>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;
using Tipo = engine::ui::InputField::ContentType;
using namespace wallet_widgets;

// Panels below the wallet's header keep the balance and the account state in sight.
constexpr float kArribaCabecera = 780;
// 780 + 1140 = 1920: the panel runs from below the header to the foot of a screen 1920 high.
constexpr float kAltoBajoCabecera = 1140;
// A menu button is 130 high, which leaves 20 between rows.
constexpr float kAltoFila = 150;
const Color kTextoCampo = Color::FromBytes(30, 30, 30);
// Half the width less half of a gap of 40. For a width of 960 that is 460, and 460 + 40 + 460
// gives 960 again.
const float kMitad = (kAncho - 40) / 2;

// The children are placed from this panel's top and not the screen's: a button at 960 lies at 780
// + 960 = 1740 on the screen. With a height of 1140, a button of 140 at 960 ends 40 above the
// foot.
GameObject* BajoCabecera(const std::string& nombre, GameObject* padre) {
    GameObject* panel = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(panel, 0, kArribaCabecera, Layout::kReferenceWidth, kAltoBajoCabecera);
    panel->AddComponent<engine::ui::Image>()->color = kFondo;
    panel->SetActive(false);
    return panel;
}

// A field the player types into, with its text drawn dark on the light field.
engine::ui::InputField* Entrada(const std::string& nombre, GameObject* padre, float y, Tipo tipo, float x = kMargen,
                                float ancho = kAncho, float alto = 110) {
    auto* campo = Campo(nombre, padre, x, y, ancho, alto);
    campo->readOnly = false;
    campo->contentType = tipo;
    return campo;
}

// A drop-down 110 high with a caption of its own. Called without `opciones` it gets none here and
// has to be filled by other code before it offers a choice, as with the country, month and topic
// lists.
engine::ui::Dropdown* Lista(const std::string& nombre, GameObject* padre, float x, float y, float ancho,
                            const std::vector<std::string>& opciones = {}) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, 110);
    objeto->AddComponent<engine::ui::Image>()->color = kCampo;
    // The arrow is drawn at the right end, in a square of the list's height: the caption keeps clear.
    GameObject* etiqueta = GameObject::Create("Label", objeto);
    Layout::Stretch(etiqueta, 10, 0, 110, 0);
    auto* text = etiqueta->AddComponent<engine::ui::Text>();
    text->fontSize = 36;
    text->color = kTextoCampo;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    auto* lista = objeto->AddComponent<engine::ui::Dropdown>();
    lista->captionText = text;
    if (!opciones.empty()) lista->AddOptions(opciones);
    return lista;
}

// What one of a pair of buttons needs: its object name, its caption and the call made on the
// wallet. The name and caption are plain pointers, so the text must outlive the call; string
// literals do.
struct BotonDe {
    const char* nombre;
    const char* caption;
    std::function<void(Monedero_class&)> accion;
};

// Two buttons side by side across the panel, the way back on the left.
std::pair<engine::ui::Button*, engine::ui::Button*> DosBotones(GameObject* padre, Monedero_class* m, float y,
                                                               float alto, const BotonDe& izquierda,
                                                               const BotonDe& derecha) {
    // The right button starts one half and a gap of 40 further on, so the pair fills the panel's
    // width. A braced list is evaluated from left to right, so the left button is created first;
    // the pair is returned in the same order.
    return {Boton(izquierda.nombre, padre, izquierda.caption, kMargen, y, kMitad, alto, m, izquierda.accion),
            Boton(derecha.nombre, padre, derecha.caption, kMargen + kMitad + 40, y, kMitad, alto, m, derecha.accion)};
}

// A column of menu buttons, one under the other.
void Menu(GameObject* panel, Monedero_class* m, float y,
          const std::vector<std::pair<std::string, std::function<void(Monedero_class&)>>>& entradas,
          const std::string& prefijo = "btn_") {
    // The object's name comes from its caption, with spaces turned into underscores: "Cerrar
    // sesion" becomes btn_Cerrar_sesion. Changing a caption therefore renames the object, and code
    // that finds it by name would miss it.
    for (const auto& [caption, accion] : entradas) {
        std::string nombre = prefijo;
        for (char c : caption) nombre += (c == ' ') ? '_' : c;
        Boton(nombre, panel, caption, kMargen, y, kAncho, 130, m, accion, kTecla);
        y += kAltoFila;
    }
}

// Builds the account menu and the three panels it opens. All four share the area below the header;
// the menu comes first, so a panel opened from it covers it.
void Cuenta(GameObject* panel, Monedero_class* m) {
    GameObject* cuenta = BajoCabecera("panelCuenta", panel);
    Texto("titulo", cuenta, "MI CUENTA", kMargen, 20, kAncho, 100, 60);
    Boton(
        "btn_estado_cuenta", cuenta, "Estado de la cuenta", kMargen, 160, kAncho, 130, m,
        [](Monedero_class& w) { w.PanelEstadoCuenta("abrir"); }, kTecla);
    Boton(
        "btn_datos_personales", cuenta, "Datos personales", kMargen, 310, kAncho, 130, m,
        [](Monedero_class& w) { w.Panel_Datos_personales("abrir"); }, kTecla);
    Boton(
        "btn_cambiar_contrasena", cuenta, "Cambiar contraseña", kMargen, 460, kAncho, 130, m,
        [](Monedero_class& w) { w.Panel_Cambiar_Contasena("abrir"); }, kTecla);
    Boton("btn_volver", cuenta, "Volver", kMargen, 960, kAncho, 140, m,
          [](Monedero_class& w) { w.PanelCuenta("cerrar"); });
    m->panelCuenta = cuenta;

    GameObject* estado = BajoCabecera("panelEstadoCuenta", panel);
    Texto("titulo", estado, "ESTADO DE LA CUENTA", kMargen, 20, kAncho, 100, 56);
    Texto("texto", estado, "Verifique su cuenta con una foto de su documento de identidad.", kMargen, 160, kAncho, 200,
          42);
    m->btnActivarCuenta = Boton("btnActivarCuenta", estado, "Verificar cuenta", kMargen, 420, kAncho, 140, m,
                                [](Monedero_class& w) { w.ActivarCuenta("abrir"); });
    Boton("btn_volver", estado, "Volver", kMargen, 960, kAncho, 140, m,
          [](Monedero_class& w) { w.PanelEstadoCuenta("cerrar"); });
    m->panelEstadoCuenta = estado;

    GameObject* datos = BajoCabecera("panel_datos_personales", panel);
    Texto("etiqueta_nickname", datos, "Usuario", kMargen, 10, kAncho, 60, 38);
    m->inputNickname = Entrada("inputNickname", datos, 70, Tipo::Standard);
    Texto("etiqueta_telefono", datos, "Teléfono", kMargen, 200, kAncho, 60, 38);
    // The country list takes 300 and a gap of 20, so the number starts 320 in and is 320 narrower;
    // both fit one line.
    m->phoneNumberCountry = Lista("phoneNumberCountry", datos, kMargen, 260, 300);
    m->input_telefono_update =
        Entrada("input_telefono_update", datos, 260, Tipo::IntegerNumber, kMargen + 320, kAncho - 320);
    Texto("etiqueta_email", datos, "Correo electrónico", kMargen, 390, kAncho, 60, 38);
    m->input_email = Entrada("input_email", datos, 450, Tipo::EmailAddress);
    m->masculino = Casilla("masculino", datos, "Masculino", 600);
    m->femenino = Casilla("femenino", datos, "Femenino", 730);
    // Leaving and saving go through the same method, and the word passed tells them apart. The
    // compiler cannot check these words, so a change here has to be made in Monedero_class too.
    DosBotones(datos, m, 960, 140,
               {"btn_volver", "Volver", [](Monedero_class& w) { w.Panel_Datos_personales("cerrar"); }},
               {"btn_guardar", "Guardar", [](Monedero_class& w) { w.Panel_Datos_personales("aceptar_actualizar"); }});
    m->panel_datos_personales = datos;

    GameObject* contrasena = BajoCabecera("panel_cambiar_contrasena", panel);
    Texto("etiqueta_old", contrasena, "Contraseña actual", kMargen, 10, kAncho, 60, 38);
    m->input_old_password = Entrada("input_old_password", contrasena, 70, Tipo::Password);
    Texto("etiqueta_new", contrasena, "Contraseña nueva", kMargen, 220, kAncho, 60, 38);
    m->input_new_password = Entrada("input_new_password", contrasena, 280, Tipo::Password);
    Texto("etiqueta_repeat", contrasena, "Repetir contraseña nueva", kMargen, 430, kAncho, 60, 38);
    m->input_repeat_password = Entrada("input_repeat_password", contrasena, 490, Tipo::Password);
    DosBotones(contrasena, m, 960, 140,
               {"btn_volver", "Volver", [](Monedero_class& w) { w.Panel_Cambiar_Contasena("cerrar"); }},
               {"btn_cambiar", "Cambiar", [](Monedero_class& w) { w.Panel_Cambiar_Contasena("aceptar_cambios"); }});
    m->panel_cambiar_contrasena = contrasena;
}

// The camera panel comes with the camera; the account adds its way back and the send button.
void Camara(GameObject* panel, Monedero_class* m) {
    // Looks for a camera panel under this name before making one; the one made otherwise is a
    // hidden panel with a title and no preview. Either way the two buttons below are added to it,
    // and the right one, which gets no action here, is the one the wallet keeps.
    GameObject* camara = panel->FindChild("panel_camara");
    if (!camara) {
        camara = Panel("panel_camara", panel, kFondo, false);
        Texto("titulo", camara, "Foto de su documento de identidad", kMargen, 60, kAncho, 110, 50);
    }
    // The back button by this name also stops the preview.
    m->btn_panel_camara =
        DosBotones(camara, m, 1740, 150, {"Atras_cam", "Atras", [](Monedero_class& w) { w.Volver_Menu(); }},
                   {"btn_panel_camara", "Enviar", {}})
            .second;
    m->panel_camara = camara;
}

void Configuracion(GameObject* panel, Monedero_class* m) {
    GameObject* configuracion = Panel("panelConfiguracion", panel, kFondo, false);
    Texto("titulo", configuracion, "OPCIONES", kMargen, 60, kAncho, 110, 64);
    // Nine entries of 150 from 220 put the last button at 1420 to 1550, clear of the way back at
    // 1640. A tenth would run from 1570 to 1700 and overlap it.
    Menu(configuracion, m, 220,
         {{"Movimientos", [](Monedero_class& w) { w.Panel_Movimientos("abrir"); }},
          {"Cambio de moneda", [](Monedero_class& w) { w.PanelCambio("abrir"); }},
          {"Jugadas guardadas", [](Monedero_class& w) { w.Panel_Ultimas_jugadas("abrir"); }},
          {"Enlaces", [](Monedero_class& w) { w.PanelEnlaces("abrir"); }},
          {"Soporte", [](Monedero_class& w) { w.InformeUsuario("abrir"); }},
          {"Juego responsable", [](Monedero_class& w) { w.Juego_responsable("abrir"); }},
          {"Cambiar valor de apuesta", [](Monedero_class& w) { w.CambiarValorApuesta(); }},
          {"Cerrar sesion", [](Monedero_class& w) { w.Panel_Cerrar_Sesion("abrir"); }},
          {"Salir de la aplicacion", [](Monedero_class& w) { w.PanelConfiguracion("salirJuego"); }}});
    Boton("btn_volver", configuracion, "Volver", kMargen, 1640, kAncho, 160, m,
          [](Monedero_class& w) { w.PanelConfiguracion("menuPrincipal"); });
    m->panelConfiguracion = configuracion;
}

// Builds the movements screen: a month filter, a fixed heading line and a table whose rows are
// copies of a hidden template.
void Movimientos(GameObject* panel, Monedero_class* m) {
    GameObject* movimientos = Panel("panel_movimiento", panel, kFondo, false);
    Texto("titulo", movimientos, "MOVIMIENTOS", kMargen, 40, kAncho, 100, 60);
    m->filtroMesMovimientos = Lista("filtroMesMovimientos", movimientos, kMargen, 160, kAncho - 320);
    Boton("btn_buscar", movimientos, "Ver mes", kMargen + kAncho - 300, 160, 300, 110, m,
          [](Monedero_class& w) { w.Panel_Movimientos("abrir"); });
    const std::vector<std::string> columnas{"Fecha", "Concepto", "Monto", "Saldo"};
    // One width for each column, in the same order; the loop below reads `anchos` by the index of
    // `columnas`, so the two must stay equally long. The columns start at 0, 300, 600 and 780 and
    // end at 960.
    const std::vector<float> anchos{300, 300, 180, 180};
    // Used for the heading and for the row template, so the two have the same columns and line up;
    // only the text size differs. The cells are named columna0 to columna3, from left to right.
    auto filaDeColumnas = [&](GameObject* fila, int tamano) {
        float x = 0;
        for (std::size_t c = 0; c < columnas.size(); ++c) {
            engine::ui::Text* t = Texto("columna" + std::to_string(c), fila, columnas[c], x, 0, anchos[c], 95, tamano);
            t->alignment = engine::ui::TextAnchor::MiddleLeft;
            x += anchos[c];
        }
    };
    GameObject* cabecera = GameObject::Create("columnas", movimientos);
    Layout::PlaceFromTop(cabecera, kMargen, 300, kAncho, 80);
    filaDeColumnas(cabecera, 36);
    GameObject* tabla = GameObject::Create("tabla", movimientos);
    Layout::PlaceFromTop(tabla, kMargen, 390, kAncho, 1180);
    auto* grupo = tabla->AddComponent<Table_Group>();
    // The row template lives beside the table, hidden, in a holder placed as the table is, so that a
    // copy under the table lands at the table's top; the table holds only its copies.
    GameObject* plantillas = GameObject::Create("plantillas", movimientos);
    Layout::PlaceFromTop(plantillas, kMargen, 390, kAncho, 1180);
    // The holder is switched off and the row is not, so the row's own active flag stays on and it
    // is hidden only by its parent.
    plantillas->SetActive(false);
    GameObject* fila = GameObject::Create("fila", plantillas);
    Layout::PlaceFromTop(fila, 0, 0, kAncho, 95);
    filaDeColumnas(fila, 26);
    grupo->fila = fila;
    // Rows are 95 high at a step of 100, which leaves 5 between them; a table of 1180 has room for
    // eleven.
    grupo->altoFila = 100;
    Boton("btn_volver", movimientos, "Volver", kMargen, 1640, kAncho, 160, m,
          [](Monedero_class& w) { w.Panel_Movimientos("cerrar"); });
    m->panel_movimiento = movimientos;
}

void Cambio(GameObject* panel, Monedero_class* m) {
    GameObject* cambio = Panel("panelCambio", panel, kFondo, false);
    Texto("titulo", cambio, "CAMBIO DE MONEDA", kMargen, 40, kAncho, 100, 60);
    // One vector fills both lists, so an index means the same currency in each: 0 is guaraníes, 1
    // dollars. The change listener below gets this index.
    const std::vector<std::string> monedas{"Guaraníes", "Dólares"};
    Texto("etiqueta_entrega", cambio, "Entrega", kMargen, 170, kMitad, 60, 38);
    Texto("etiqueta_recibe", cambio, "Recibe", kMargen + kMitad + 40, 170, kMitad, 60, 38);
    m->dpdElegirMonedaCambio = Lista("dpdElegirMonedaCambio", cambio, kMargen, 230, kMitad, monedas);
    m->dpdCambioMoneda = Lista("dpdCambioMoneda", cambio, kMargen + kMitad + 40, 230, kMitad, monedas);
    Texto("etiqueta_cotizacion", cambio, "Cotización", kMargen, 380, kMitad, 80, 38);
    m->txtCotizacion = Texto("txtCotizacion", cambio, "", kMargen + kMitad + 40, 380, kMitad, 80, 44);
    Texto("etiqueta_saldo", cambio, "Saldo", kMargen, 480, kMitad, 80, 38);
    m->txtSaldoCambiar = Texto("txtSaldoCambiar", cambio, "0", kMargen + kMitad + 40, 480, kMitad, 80, 44);
    Texto("etiqueta_monto", cambio, "Monto a cambiar", kMargen, 600, kAncho, 60, 38);
    m->inputElegirMonedaCambio = Entrada("inputElegirMonedaCambio", cambio, 660, Tipo::IntegerNumber);
    m->txtIngresarMontoCambio = Texto("txtIngresarMontoCambio", cambio, "0", kMargen, 790, kAncho, 80, 44);
    Texto("etiqueta_recibir", cambio, "Recibirá", kMargen, 900, kMitad, 80, 38);
    // Despite its name this is a Text and not a field: the amount to receive is shown, not typed.
    m->inputValorARecibirCambio =
        Texto("inputValorARecibirCambio", cambio, "0", kMargen + kMitad + 40, 900, kMitad, 80, 48);
    // The handle lets the listeners test that the wallet still exists. They are attached after the
    // lists have their options, so filling the lists calls nothing on the wallet.
    engine::Ref<Monedero_class> ref(m);
    m->inputElegirMonedaCambio->onValueChanged.AddPersistentListener(
        "IngresarNumeroElegido",
        [ref](const std::string& valor) {
            if (ref) ref->IngresarNumeroElegido(valor);
        },
        engine::ui::kListenerRuntimeOnly, m);
    m->dpdElegirMonedaCambio->onValueChanged.AddPersistentListener(
        "OnChangeDpdCambioMoneda",
        [ref](int valor) {
            if (ref) ref->OnChangeDpdCambioMoneda(valor);
        },
        engine::ui::kListenerRuntimeOnly, m);
    DosBotones(cambio, m, 1640, 160, {"btn_volver", "Volver", [](Monedero_class& w) { w.PanelCambio("cerrar"); }},
               {"btn_cambiar", "Cambiar", [](Monedero_class& w) { w.PanelCambio("cambiar"); }});
    m->panelCambio = cambio;
}

void JugadasGuardadas(GameObject* panel, Monedero_class* m) {
    GameObject* jugadas = Panel("panel_ultimas_jugadas", panel, kFondo, false);
    Texto("titulo", jugadas, "ÚLTIMAS JUGADAS", kMargen, 40, kAncho, 100, 60);
    GameObject* imagen = GameObject::Create("imgJugadas", jugadas);
    Layout::PlaceFromTop(imagen, kMargen + 180, 170, kAncho - 360, 830);
    auto* raw = imagen->AddComponent<engine::ui::RawImage>();
    raw->color = Color{0, 0, 0, 1};
    m->imgJugadas = raw;
    m->refJugadaTxt = Texto("refJugadaTxt", jugadas, "JN", kMargen, 1010, kAncho, 80, 48);
    // Three equal parts with gaps of 20. They start at 0, tercio + 20 and 2 * (tercio + 20), and
    // the last ends at 3 * tercio + 40, which is the full width again.
    const float tercio = (kAncho - 40) / 3;
    Boton(
        "btn_anterior", jugadas, "<", kMargen, 1100, tercio, 120, m,
        [](Monedero_class& w) { w.Panel_Ultimas_jugadas("anterior_hoja"); }, kTecla);
    m->Texto_hoja_jugada = Texto("Texto_hoja_jugada", jugadas, "1 / 10", kMargen + tercio + 20, 1100, tercio, 120, 48);
    Boton(
        "btn_siguiente", jugadas, ">", kMargen + 2 * (tercio + 20), 1100, tercio, 120, m,
        [](Monedero_class& w) { w.Panel_Ultimas_jugadas("siguiente_hoja"); }, kTecla);
    Boton("btn_volver", jugadas, "Volver", kMargen, 1660, kAncho, 160, m,
          [](Monedero_class& w) { w.Panel_Ultimas_jugadas("cerrar"); });
    m->panel_ultimas_jugadas = jugadas;
}

// Builds the links menu and the pay table it opens; the table is created after the menu, so it
// lies over it.
void Enlaces(GameObject* panel, Monedero_class* m) {
    GameObject* enlaces = Panel("panelEnlaces", panel, kFondo, false);
    Texto("titulo", enlaces, "ENLACES", kMargen, 60, kAncho, 110, 64);
    Menu(enlaces, m, 220,
         {{"Nuestra web", [](Monedero_class& w) { w.PanelNuestraWeb(); }},
          {"Club", [](Monedero_class& w) { w.Club_veralto("abrir_enlace"); }},
          {"Promociones", [](Monedero_class& w) { w.Club_veralto("ir_promociones"); }},
          {"Tabla de pagos", [](Monedero_class& w) { w.TablaPago("abrir"); }},
          {"Terminos y condiciones", [](Monedero_class& w) { w.Panel_terminos_Condiciones("terminos_condiciones"); }},
          {"Politica de privacidad", [](Monedero_class& w) { w.Panel_terminos_Condiciones("politica_privacidad"); }},
          {"Manual", [](Monedero_class& w) { w.Panel_terminos_Condiciones("manual"); }}});
    Boton("btn_volver", enlaces, "Volver", kMargen, 1640, kAncho, 160, m,
          [](Monedero_class& w) { w.PanelEnlaces("menuPrincipal"); });
    m->panelEnlaces = enlaces;

    GameObject* tabla = Panel("panelTablaPago", panel, kFondo, false);
    GameObject* pagina = GameObject::Create("imgTablaPago", tabla);
    Layout::PlaceFromTop(pagina, kMargen, 120, kAncho, 1300);
    m->imgTablaPago = pagina->AddComponent<engine::ui::Image>();
    // The pages in order, entry 0 being page 1. The image gets none of them here and the page text
    // below starts empty; both are left for the wallet to set.
    m->tablaPagoSprite = {engine::ui::Sprite{"tabla_pago_1", kCaja, "Tabla de pagos 1"},
                          engine::ui::Sprite{"tabla_pago_2", kCaja, "Tabla de pagos 2"},
                          engine::ui::Sprite{"tabla_pago_3", kCaja, "Tabla de pagos 3"}};
    const float tercio = (kAncho - 40) / 3;
    Boton(
        "btn_anterior", tabla, "<", kMargen, 1470, tercio, 130, m, [](Monedero_class& w) { w.TablaPago("anterior"); },
        kTecla);
    m->txtHojaTablaPago = Texto("txtHojaTablaPago", tabla, "", kMargen + tercio + 20, 1470, tercio, 130, 48);
    Boton(
        "btn_siguiente", tabla, ">", kMargen + 2 * (tercio + 20), 1470, tercio, 130, m,
        [](Monedero_class& w) { w.TablaPago("siguiente"); }, kTecla);
    Boton("btn_cerrar", tabla, "Cerrar", kMargen, 1660, kAncho, 160, m,
          [](Monedero_class& w) { w.TablaPago("cerrar"); });
    m->panelTablaPago = tabla;
}

void Soporte(GameObject* panel, Monedero_class* m) {
    GameObject* soporte = Panel("panelContactarse", panel, kFondo, false);
    Texto("titulo", soporte, "SOPORTE", kMargen, 60, kAncho, 110, 64);
    Texto("etiqueta_tema", soporte, "Tema", kMargen, 200, kAncho, 60, 38);
    m->temaMensaje = Lista("temaMensaje", soporte, kMargen, 260, kAncho);
    Texto("etiqueta_descripcion", soporte, "Descripción", kMargen, 410, kAncho, 60, 38);
    m->descripcionMensaje = Entrada("descripcionMensaje", soporte, 470, Tipo::Standard, kMargen, kAncho, 500);
    // With this line type Enter adds a line and does not end the edit, which suits a field 500
    // high.
    m->descripcionMensaje->lineType = engine::ui::InputField::LineType::MultiLineNewline;
    DosBotones(soporte, m, 1640, 160,
               {"btn_volver", "Volver", [](Monedero_class& w) { w.InformeUsuario("volverMenu"); }},
               {"btn_enviar", "Enviar", [](Monedero_class& w) { w.InformeUsuario("enviarMensaje"); }});
    m->panelContactarse = soporte;
}

// A question over the wallet: a black veil at 60 percent with a box in the middle. The controls
// are children of the box, so their positions count from its corner and move with it.
void CerrarSesion(GameObject* panel, Monedero_class* m) {
    GameObject* cerrar = Panel("panel_cerrar_sesion", panel, Color{0, 0, 0, 0.6f}, false);
    GameObject* caja = GameObject::Create("caja", cerrar);
    Layout::Centre(caja, {920, 700});
    caja->AddComponent<engine::ui::Image>()->color = kCaja;
    m->Texto_mensaje_reti_juego = Texto("Texto_mensaje_reti_juego", caja, "", 40, 60, 840, 380, 42);
    // The buttons and their gaps fill the 920 of the box: 40 + 400 + 40 + 400 + 40. They start at
    // 500, 60 below the end of the message at 440.
    Boton("btn_cancelar", caja, "Cancelar", 40, 500, 400, 150, m,
          [](Monedero_class& w) { w.Panel_Cerrar_Sesion("cancelar_mensaje"); });
    Boton("btn_aceptar", caja, "Aceptar", 480, 500, 400, 150, m,
          [](Monedero_class& w) { w.Panel_Cerrar_Sesion("aceptar_mensaje"); });
    m->panel_cerrar_sesion = cerrar;
}

// Builds three layers in the order in which they can cover one another: the menu, the panel for
// choosing days of rest, and the block over both.
void JuegoResponsable(GameObject* panel, Monedero_class* m) {
    GameObject* responsable = Panel("panelJuegoResponsable", panel, kFondo, false);
    Texto("titulo", responsable, "JUEGO RESPONSABLE", kMargen, 60, kAncho, 110, 60);
    Menu(responsable, m, 220,
         {{"Juego responsable", [](Monedero_class& w) { w.Juego_responsable("juego_responsable"); }},
          {"Hacer el test", [](Monedero_class& w) { w.Juego_responsable("hacer_test"); }},
          {"Tomar un descanso", [](Monedero_class& w) { w.Juego_responsable("autoExclusionAbrir"); }}});
    Boton("btn_volver", responsable, "Volver", kMargen, 1640, kAncho, 160, m,
          [](Monedero_class& w) { w.Juego_responsable("cerrar"); });
    m->panelJuegoResponsable = responsable;

    GameObject* exclusion = Panel("panelAutoExclusion", panel, kFondo, false);
    Texto("titulo", exclusion, "TOMAR UN DESCANSO", kMargen, 60, kAncho, 110, 60);
    Texto("etiqueta_dias", exclusion, "Cantidad de días", kMargen, 240, kAncho, 60, 40);
    m->inputDiasExlusion = Entrada("inputDiasExlusion", exclusion, 310, Tipo::IntegerNumber);
    DosBotones(exclusion, m, 1640, 160,
               {"btn_volver", "Volver", [](Monedero_class& w) { w.Juego_responsable("autoExclusionCerrar"); }},
               {"btn_aceptar", "Aceptar", [](Monedero_class& w) { w.Juego_responsable("aceptarAutoExclusuion"); }});
    m->panelAutoExclusion = exclusion;

    // The block carries a text and no button, so nothing on it lets the player close it; it goes
    // only when code deactivates it.
    GameObject* bloqueo = Panel("blockAutoExclusion", panel, Color{0, 0, 0, 0.75f}, false);
    m->infoAutoExclusion = Texto("infoAutoExclusion", bloqueo, "", kMargen, 700, kAncho, 400, 46);
    m->blockAutoExclusion = bloqueo;
    m->fondoAutoExlusion = engine::ui::Sprite{"fondo_auto_exclusion", kCaja, ""};
}

}  // namespace

// The wallet's option panel has to be built beforehand, as the two entry buttons are added to it.
// Without that panel the screens are still built, but the buttons that lead to them are not.
void ComposeWalletAccount(GameObject* panelMonedero, Monedero_class* monedero) {
    // The options' two ways in: the account menu and the other options.
    if (GameObject* opciones = monedero->panel_opciones.Get()) {
        Boton(
            "btn_mi_cuenta", opciones, "Mi cuenta", kMargen, 740, kMitad, 140, monedero,
            [](Monedero_class& w) { w.PanelCuenta("abrir"); }, kTecla);
        Boton(
            "btn_mas_opciones", opciones, "Más opciones", kMargen + kMitad + 40, 740, kMitad, 140, monedero,
            [](Monedero_class& w) { w.PanelConfiguracion("abrir"); }, kTecla);
        // Found by name among the options' children, so the object has to exist under
        // btn_cerrar_monedero before this runs.
        monedero->btnVolverMonedero = opciones->FindChild("btn_cerrar_monedero");
    }
    // Order on the panel: what one screen opens over another comes after it.
    Cuenta(panelMonedero, monedero);
    // The options come before the screens they open, from movements to logout, so that each of
    // these covers them.
    Configuracion(panelMonedero, monedero);
    Movimientos(panelMonedero, monedero);
    Cambio(panelMonedero, monedero);
    JugadasGuardadas(panelMonedero, monedero);
    Enlaces(panelMonedero, monedero);
    Soporte(panelMonedero, monedero);
    JuegoResponsable(panelMonedero, monedero);
    CerrarSesion(panelMonedero, monedero);
}

// Runs after ComposeWalletAccount, because it looks for the movements table made there. Call it
// once: each call adds another pair of buttons to the camera panel.
void WireWalletAccount(Servidor_Slim* servidor, Monedero_class* monedero) {
    if (monedero->panel_monedero) Camara(monedero->panel_monedero.Get(), monedero);
    GameObject* objeto = monedero->gameObject();
    Camera_Device* camara = objeto->GetComponent<Camera_Device>();
    // A camera component already on the wallet's object is reused, and one is added only if there
    // is none; the wallet and the server then share the same one.
    if (!camara) camara = objeto->AddComponent<Camera_Device>();
    monedero->cameraDevice = camara;
    servidor->cameraDevice = camara;
    // Both lookups are guarded: if the panel or its child named tabla is missing, the server's
    // `tablaGrupo` keeps its earlier value. The name has to match the one given in Movimientos.
    if (monedero->panel_movimiento)
        if (GameObject* tabla = monedero->panel_movimiento->FindChild("tabla"))
            servidor->tablaGrupo = tabla->GetComponent<Table_Group>();
}

}  // namespace karuvel
