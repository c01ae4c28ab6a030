// The wallet's account and option screens in the composed machine scene, without a server: the
// self-exclusion day rule and the end date it sends, month names, the movements table, the exchange
// figures, the pay table, missing links, the occasional player, the log-out question, and the saved
// plays viewer and pruning over a folder named by a hostile user id.

#include "../machine/MaquinaDePrueba.h"
#include "core/Config.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/LocalTime.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/text/Culture.h"
#include "platform/threads/Workers.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"
#include "wallet/Table_Group.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace karuvel::test {
namespace {

// Texto reads the text component at a scene path. The popup stands under Canvas beside
// panel_monedero, not inside it, so a path built from kPanel does not reach its messages.
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kPanel = "Canvas/panel_monedero";

// Builds a fresh machine scene for each test and holds the wallet component found in it. The scene
// member must stay declared before the pointer, because members are initialised in order and w is
// looked up through m.ui. The pointer belongs to the scene loaded at that moment, so a test that
// loads the scene again has to look the component up again.
struct Billetera {
    MaquinaDePrueba m;
    Monedero_class* w{m.ui.GetComponent<Monedero_class>("scripts_y_otros")};

    // The current culture is global state and outlives the test. Month names and the exchange test
    // leave Spanish set, which would turn "1.25" into "1,25" in whichever test runs next in the
    // same process. Resetting it in the destructor also covers a test that an ASSERT ends early.
    ~Billetera() { engine::text::Culture::SetCurrent(engine::text::Culture::Invariant()); }
    std::string Mensaje() { return m.Texto(kMensaje); }
    std::string T(const std::string& path) { return m.Texto(path.c_str()); }
    bool Activo(const std::string& path) { return m.ui.IsActiveSelf(path); }
    // Setting the text through the component also runs the field's change handler, so on the
    // exchange panel typing an amount is enough to have the figures computed.
    void Escribir(const std::string& path, const std::string& texto) {
        m.ui.GetComponent<engine::ui::InputField>(path)->SetText(texto);
    }
};

TEST(MonederoCuenta, TheSelfExclusionDayRule) {
    Billetera b;
    struct Caso {
        const char* dias;
        const char* mensaje;
    };
    // An empty field has its own message, while everything that is not a whole number above zero
    // shares another. Accepted rows show that the confirmation repeats the text as typed and not
    // the parsed number: "007" keeps its zeros and " +2 " its spaces. The row of 3000000 days is
    // over 8,200 years, so it overflows the calendar whatever today's date is. An accepted row has
    // to stay last, because the click after the loop needs the confirmation on screen.
    const Caso casos[] = {
        {"", "Complete el campo de requerido."},
        {"0", "Ingrese un dato valido."},
        {"-3", "Ingrese un dato valido."},
        {"x", "Ingrese un dato valido."},
        {"1.5", "Ingrese un dato valido."},
        {"   ", "Ingrese un dato valido."},
        {"99999999999999999999", "Ingrese un dato valido."},  // does not fit a whole number
        {"3000000", "Ingrese un dato valido."},               // ends past the year 9999
        {"1", "Tomaremos un descanso por 1 dia"},
        {"15", "Tomaremos un descanso por 15 días"},
        {"007", "Tomaremos un descanso por 007 días"},
        {" +2 ", "Tomaremos un descanso por  +2  días"},
    };
    // One wallet serves all the rows, so each message must also replace the one left by the row
    // before it.
    for (const Caso& c : casos) {
        b.Escribir(std::string(kPanel) + "/panelAutoExclusion/inputDiasExlusion", c.dias);
        b.w->Juego_responsable("aceptarAutoExclusuion");
        EXPECT_EQ(b.Mensaje(), c.mensaje) << "\"" << c.dias << "\"";
    }
    // "Cancelar" on the confirmation sends nothing and closes it.
    b.m.ui.Click("Canvas/panel_msg_monedero/mensaje/btn_left_msg");
    EXPECT_FALSE(b.Activo("Canvas/panel_msg_monedero"));
}

TEST(MonederoCuenta, TheEndOfABreakAsTheServerReadsIt) {
    // The present moment is passed in, which lets the results be exact. The time of day is carried
    // over unchanged and only the date moves.
    const engine::DateTime ahora{2024, 6, 18, 14, 5, 9};
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion("7", ahora), "2024-06-25 14:05:09");
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion(" 7 ", ahora), "2024-06-25 14:05:09");
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion("x", ahora), "2024-06-18 14:05:09");  // counts as 0
    // Five years on, at 2029-06-18, 1826 days are used up, counting 29 February 2028. The other
    // 194 end on 29 December.
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion("2020", ahora), "2029-12-29 14:05:09");
    // The largest count that still ends inside year 9999. One day more has no date to return, so
    // the result is empty and does not wrap or throw.
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion("2913004", ahora), "9999-12-31 14:05:09");
    EXPECT_EQ(Servidor_Slim::FechaFinExclusion("2913005", ahora), std::nullopt);
    // Parsing covers the full signed 64-bit range and gives an empty result just past it. It lets
    // negative numbers through, so refusing them, as the "-3" row of the day rule expects, is a
    // separate step.
    EXPECT_EQ(Monedero_class::DiasExclusion("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(Monedero_class::DiasExclusion("9223372036854775808"), std::nullopt);
}

// A break in force covers the wallet from its first frame with the end of the break, and nothing in
// the wallet takes the lock away.
TEST(MonederoCuenta, ABreakInForceLocksTheWalletWithItsEnd) {
    Billetera b;
    // Baseline: without a break the cover is hidden, so finding it active later comes from the two
    // values set next.
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/blockAutoExclusion"));
    // The flag lives in the config and the end date in the data object. Both are set before the
    // load, because the wallet puts the lock up in its first frame and reads them then.
    b.m.config->stateAutoExlusion = true;
    b.m.datos->fechaFinalAutoExlu = engine::DateTime{2024, 6, 5, 9, 7, 3};
    b.m.ui.LoadScene(kMachineSceneIndex);
    b.m.ui.Step();
    // The load built a new scene, so the pointer taken by the fixture refers to the old wallet and
    // has to be replaced before it is used.
    b.w = b.m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    const std::string bloqueo = std::string(kPanel) + "/blockAutoExclusion";
    EXPECT_TRUE(b.Activo(kPanel));
    EXPECT_TRUE(b.Activo(bloqueo));
    // With the close button hidden the player has no way out of the covered panel.
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_opciones/btn_cerrar_monedero"));
    auto* fondo = b.m.ui.GetComponent<engine::ui::Image>(kPanel);
    ASSERT_TRUE(fondo);
    // Full white leaves the sprite's own colours untinted, and full alpha hides what lies behind
    // the panel.
    EXPECT_EQ(fondo->color, (engine::ui::Color{1, 1, 1, 1}));
    EXPECT_EQ(fondo->sprite, b.w->fondoAutoExlusion);
    EXPECT_EQ(b.T(bloqueo + "/infoAutoExclusion"),
              "Te estas tomando un descanso en el juego.\nTu descanso termina el 05-06-2024 a las 09:07 hs.");
    // An afternoon end reads on the 24-hour clock.
    b.m.datos->fechaFinalAutoExlu = engine::DateTime{2025, 12, 25, 14, 30, 0};
    // Called directly, the method writes the text again from the current end date, with no scene
    // load needed.
    b.w->AutoExclusionActivada();
    EXPECT_EQ(b.T(bloqueo + "/infoAutoExclusion"),
              "Te estas tomando un descanso en el juego.\nTu descanso termina el 25-12-2025 a las 14:30 hs.");
    // Two seconds of frames run the wallet's regular updates, none of which may lift the lock or
    // bring the close button back.
    b.m.ui.AdvanceSeconds(2);
    EXPECT_TRUE(b.Activo(bloqueo));
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_opciones/btn_cerrar_monedero"));
    // The config object outlasts a scene load, as the lines above rely on, so the flag is cleared
    // before the test ends.
    b.m.config->stateAutoExlusion = false;
}

// Valid months run from 1 to 12, and the numbers just outside both ends give "Desconocido" instead
// of failing. The lookup has a side effect: it leaves the global culture on es-ES, which then
// governs how numbers are shown. The fixture's destructor undoes it.
TEST(MonederoCuenta, MonthNamesSwitchWhatThePlayerReadsToSpanish) {
    Billetera b;
    EXPECT_EQ(b.w->ObtenerNombreMesNumero(1), "ENERO");
    EXPECT_EQ(b.w->ObtenerNombreMesNumero(6), "JUNIO");
    EXPECT_EQ(b.w->ObtenerNombreMesNumero(12), "DICIEMBRE");
    EXPECT_EQ(b.w->ObtenerNombreMesNumero(13), "Desconocido");
    EXPECT_EQ(b.w->ObtenerNombreMesNumero(0), "Desconocido");
    EXPECT_EQ(engine::text::Culture::Current().Name(), "es-ES");
}

TEST(MonederoCuenta, TheMovementsTableShowsCancelledRowsInRedAndEmptiesOnNoRows) {
    Billetera b;
    auto* tabla = b.m.ui.GetComponent<Table_Group>(std::string(kPanel) + "/panel_movimiento/tabla");
    ASSERT_TRUE(tabla);
    // A record may come as an object with named fields or as a plain array. In the array the
    // position gives the meaning: date, concept, amount, balance, cancelled. Both forms appear in
    // one reply here, so each row must be read by its own shape. "1" in the last place marks a
    // cancelled row.
    const auto filas = engine::json::Json::parse(
        R"([{"fecha":"2024-06-01","concepto":"Carga","monto":"1000","saldo":"5000","anulado":"0"},
            ["2024-06-02","Retiro","-200","4800","1"]])");
    tabla->Creacion_fila(2, filas);
    ASSERT_EQ(tabla->gameObject()->childCount(), 2);
    // The first index picks the row and the second the column, so column 1 is the concept and
    // column 3 the balance.
    EXPECT_EQ(tabla->gameObject()->GetChild(0)->GetChild(1)->GetComponent<engine::ui::Text>()->text, "Carga");
    engine::GameObject* segunda = tabla->gameObject()->GetChild(1);
    // In a cancelled row the cells are wrapped in red, and the concept also carries the word
    // ANULADO. The balance below gets the colour alone.
    EXPECT_EQ(segunda->GetChild(1)->GetComponent<engine::ui::Text>()->text,
              "<color=red>Retiro \n <b>(ANULADO)</b></color>");
    EXPECT_EQ(segunda->GetChild(3)->GetComponent<engine::ui::Text>()->text, "<color=red>4800</color>");
    // Rows stack under each other.
    EXPECT_LT(segunda->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y,
              tabla->gameObject()->GetChild(0)->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y);

    // The count is read with no frame in between, so rows have to leave their parent at once.
    // Removal put off to the end of the frame would let new rows be stacked onto old ones.
    tabla->EliminarTodasFilas();
    EXPECT_EQ(tabla->gameObject()->childCount(), 0);
    // A record with fewer than five values is a fault of the reply, reported by its caller.
    EXPECT_THROW(tabla->Creacion_fila(1, engine::json::Json::parse(R"([["a","b","c","d"]])")), std::exception);
}

// Until the quote comes, the exchange panel gives the account's currency and receives the other one,
// shows a balance of 0 and waits; opened again after a change of currency it follows it.
TEST(MonederoCuenta, TheExchangeOpensOnTheAccountsCurrencyUntilTheQuote) {
    Billetera b;
    const std::string p = std::string(kPanel) + "/panelCambio/";
    // Both lists use the same order: index 0 is guaraníes and index 1 dollars, as the rows below
    // pair them.
    auto* entrega = b.m.ui.GetComponent<engine::ui::Dropdown>(p + "dpdElegirMonedaCambio");
    auto* recibe = b.m.ui.GetComponent<engine::ui::Dropdown>(p + "dpdCambioMoneda");
    struct Caso {
        Config::TipoMoneda cuenta;
        int da, recibe;
    };
    // Dollars come a second time so that the change back is covered too, and not just the first
    // opening and one change.
    for (const Caso& c : {Caso{Config::TipoMoneda::Dolares, 1, 0}, Caso{Config::TipoMoneda::Guaranies, 0, 1},
                          Caso{Config::TipoMoneda::Dolares, 1, 0}}) {
        SCOPED_TRACE(c.da);
        // The account currency is a static member shared by every scene in the process, which is
        // why the last line of the test puts guaraníes back.
        Config::monedaActual = c.cuenta;
        // Wrong values are planted first: a balance of 99 and both lists swapped, so for dollars
        // the given list starts at 0 and the received one at 1. Only an opening that writes all
        // three can pass. Setting the lists without notifying keeps their change handler from
        // correcting them early.
        b.m.ui.GetComponent<engine::ui::Text>(p + "txtSaldoCambiar")->text = "99";
        entrega->SetValueWithoutNotify(1 - c.da);
        recibe->SetValueWithoutNotify(c.da);
        b.w->PanelCambio("abrir");
        EXPECT_TRUE(b.Activo(std::string(kPanel) + "/panelCambio"));
        EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_opciones"));
        // No quote arrives in this scene, so the loading view stays up for as long as the panel is
        // open.
        EXPECT_TRUE(b.Activo("Canvas/panel_msg_monedero/cargando"));
        EXPECT_EQ(b.T("Canvas/panel_msg_monedero/cargando/txt_gif"), "Cargando...");
        EXPECT_EQ(b.T(p + "txtSaldoCambiar"), "0");
        EXPECT_EQ(entrega->value(), c.da);
        EXPECT_EQ(recibe->value(), c.recibe);
        // Closing brings the options back, which also gives the next row the same starting point.
        b.w->PanelCambio("cerrar");
        EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panelCambio"));
        EXPECT_TRUE(b.Activo(std::string(kPanel) + "/panel_opciones"));
    }
    Config::monedaActual = Config::TipoMoneda::Guaranies;
}

TEST(MonederoCuenta, TheExchangeFiguresForEachCurrencyGiven) {
    Billetera b;
    // Guaraníes per dollar. Dollars given are multiplied by the buy rate, 10 x 70 = 700, and
    // guaraníes given are divided by the sell rate, 100 / 80 = 1.25.
    b.m.datos->cotizacionCompraActual = 70;
    b.m.datos->cotizacionVentaActual = 80;
    b.m.datos->saldoCuentaCambioActualUSD = 12.5;
    b.m.datos->saldoCuentaCambioActualGS = 150000;
    const std::string p = std::string(kPanel) + "/panelCambio/";
    auto* entrega = b.m.ui.GetComponent<engine::ui::Dropdown>(p + "dpdElegirMonedaCambio");
    struct Caso {
        int da;
        const char* monto;
        const char* mostrado;
        const char* recibe;
    };
    // Dollars are shown with two decimals and guaraníes whole with a thousands separator. The last
    // row also rounds: 12345 / 80 is 154.3125, shown as 154.31.
    const Caso casos[] = {{1, "10", "10.00", "700"}, {0, "100", "100", "1.25"}, {0, "12345", "12,345", "154.31"}};
    for (const Caso& c : casos) {
        // The currency is set silently, because a notified change resets the amounts. The figures
        // then come from the typing alone.
        entrega->SetValueWithoutNotify(c.da);
        b.Escribir(p + "inputElegirMonedaCambio", c.monto);  // the field runs IngresarNumeroElegido
        EXPECT_EQ(b.T(p + "txtIngresarMontoCambio"), c.mostrado) << c.monto;
        EXPECT_EQ(b.T(p + "inputValorARecibirCambio"), c.recibe) << c.monto;
    }
    // In the player's culture only the shown texts change.
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    b.Escribir(p + "inputElegirMonedaCambio", "100");
    EXPECT_EQ(b.T(p + "inputValorARecibirCambio"), "1,25");
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());

    // A received amount on an exact half of a cent goes to the even cent: at the sell rate 8,
    // 1 Gs is 0.125 (0.12), 5 Gs 0.625 (0.62), 3 Gs 0.375 (0.38) and 7 Gs 0.875 (0.88).
    b.m.datos->cotizacionVentaActual = 8;
    // Eighths are held exactly in a binary double, so each row is a true tie and the rounding rule
    // alone decides it. Rounding halves up would give 0.13 and 0.63 in the first two rows, while
    // the last two come out the same under either rule.
    const Caso mitades[] = {{0, "1", "1", "0.12"}, {0, "5", "5", "0.62"}, {0, "3", "3", "0.38"}, {0, "7", "7", "0.88"}};
    for (const Caso& c : mitades) {
        entrega->SetValueWithoutNotify(c.da);
        b.Escribir(p + "inputElegirMonedaCambio", c.monto);
        EXPECT_EQ(b.T(p + "txtIngresarMontoCambio"), c.mostrado) << c.monto;
        EXPECT_EQ(b.T(p + "inputValorARecibirCambio"), c.recibe) << c.monto;
    }
    // Sets up the currency change: the usual rate again, Spanish number format and an amount of
    // 100, so that the figures are not already 0 when they are reset.
    b.m.datos->cotizacionVentaActual = 80;
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    b.Escribir(p + "inputElegirMonedaCambio", "100");

    // Changing the currency given resets both amounts, shows its rate and balance, swaps the other.
    entrega->SetValue(1);
    EXPECT_EQ(b.T(p + "txtIngresarMontoCambio"), "0");
    EXPECT_EQ(b.T(p + "inputValorARecibirCambio"), "0");
    // Dollars are now the currency given, so the buy rate applies, and the balance is the dollar
    // one in Spanish format.
    EXPECT_EQ(b.T(p + "txtCotizacion"), "70 Gs");
    EXPECT_EQ(b.T(p + "txtSaldoCambiar"), "12,50");
    EXPECT_EQ(b.m.ui.GetComponent<engine::ui::Dropdown>(p + "dpdCambioMoneda")->value(), 0);
    // The reset touches the shown figures and leaves the typed text in its field.
    EXPECT_EQ(b.m.ui.GetComponent<engine::ui::InputField>(p + "inputElegirMonedaCambio")->text(), "100");

    // No sell rate, or an amount that is no whole number: a message, nothing computed.
    entrega->SetValueWithoutNotify(0);
    // A sell rate of 0 stands for no quote and has to be caught before the division by it.
    b.m.datos->cotizacionVentaActual = 0;
    b.Escribir(p + "inputElegirMonedaCambio", "50");
    EXPECT_EQ(b.Mensaje(), "Cotización no disponible");
    EXPECT_EQ(b.T(p + "inputValorARecibirCambio"), "0");
    // The rate is still 0 here, yet the message is about the amount. The amount is therefore
    // checked first, and the rate only once the amount is a whole number.
    b.Escribir(p + "inputElegirMonedaCambio", "5.5");
    EXPECT_EQ(b.Mensaje(), "Ingresar un monto válido");

    // Sending 0 is refused on the device.
    b.Escribir(p + "inputElegirMonedaCambio", "0");
    b.w->PanelCambio("cambiar");
    EXPECT_EQ(b.Mensaje(), "Ingresar un monto válido");
    // The right button closes the popup, so the player is back on the exchange panel with the
    // amount still to correct.
    b.m.ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    EXPECT_FALSE(b.Activo("Canvas/panel_msg_monedero"));
}

TEST(MonederoCuenta, PayTablePagesStopAtBothEndsAndMissingPagesOrLinksSaySo) {
    Billetera b;
    const std::string p = std::string(kPanel) + "/panelTablaPago/";
    b.w->TablaPago("abrir");
    EXPECT_TRUE(b.Activo(std::string(kPanel) + "/panelTablaPago"));
    // The total is the number of sprites the wallet holds, and the count shown to the player
    // starts at 1.
    EXPECT_EQ(b.T(p + "txtHojaTablaPago"), "1/3");
    b.w->TablaPago("anterior");
    EXPECT_EQ(b.T(p + "txtHojaTablaPago"), "1/3");
    // Three steps from page 1 go to 2, to 3 and then nowhere, so the last call is the one that
    // tests the stop.
    for (int i = 0; i < 3; ++i) b.w->TablaPago("siguiente");
    EXPECT_EQ(b.T(p + "txtHojaTablaPago"), "3/3");
    b.w->TablaPago("cerrar");

    // With no pages loaded, opening must give a message, since there is no sprite to show and no
    // page 1.
    b.w->tablaPagoSprite.clear();
    b.w->TablaPago("abrir");
    EXPECT_EQ(b.Mensaje(), "Tabla de pagos no disponible.");
    b.w->TablaPago("siguiente");  // nothing to page through

    // The server's list without the manual, and a page that is no web address.
    b.m.datos->urls_karuvel = engine::json::Json::array({"http://a.test/0", "http://a.test/1", "file:///etc/passwd"});
    b.w->Panel_terminos_Condiciones("manual");
    EXPECT_EQ(b.Mensaje(), "Enlace no disponible.");
    b.w->Panel_terminos_Condiciones("politica_privacidad");
    EXPECT_EQ(b.Mensaje(), "Enlace no disponible.");
    // The message alone does not tell which address the web view was given, so the view itself is
    // asked.
    EXPECT_NE(engine::device::WebView::Get().CurrentUrl(), "file:///etc/passwd");
    // A default Json value is null and not an empty array, so the lookup has to cope with there
    // being no list at all.
    b.m.datos->urls_veralto = engine::json::Json();
    b.w->Juego_responsable("hacer_test");
    EXPECT_EQ(b.Mensaje(), "Enlace no disponible.");
}

TEST(MonederoCuenta, TheOccasionalPlayerHasNoAccountDataToChange) {
    Billetera b;
    // The occasional player is recognised by the user id alone, which then equals the device code.
    // It is set before the panels are opened because the check happens at opening.
    b.m.datos->User.ciUsu = kCodigoDispositivo;
    b.w->PanelCuenta("abrir");
    b.w->Panel_Datos_personales("abrir");
    b.w->Panel_Cambiar_Contasena("abrir");
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_datos_personales"));
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_cambiar_contrasena"));
    // The refused panels leave the account panel on screen, so the player is not left facing an
    // empty wallet.
    EXPECT_TRUE(b.Activo(std::string(kPanel) + "/panelCuenta"));
}

TEST(MonederoCuenta, TheLogOutQuestionByUserAndMachineCredit) {
    Billetera b;
    const std::string texto = std::string(kPanel) + "/panel_cerrar_sesion/caja/Texto_mensaje_reti_juego";
    // A registered user with no credit in the machine gets the plain question.
    b.w->Panel_Cerrar_Sesion("abrir");
    EXPECT_EQ(b.T(texto), "¿Está seguro que desea retirarse?");
    // Credit left in the machine adds the transfer notice. The panel is opened again without being
    // cancelled, so each opening has to write its text anew.
    b.m.credito->creditoVirtual = 3;
    b.w->Panel_Cerrar_Sesion("abrir");
    EXPECT_EQ(b.T(texto),
              "¿Está seguro que desea retirarse? \n Todo el crédito del juego será transferido a su billetera.");
    // The credit of 3 is still there, so only the kind of user changes the text. An occasional
    // player has no wallet to return to and is told about a pick-up point.
    b.m.datos->User.ciUsu = kCodigoDispositivo;
    b.w->Panel_Cerrar_Sesion("abrir");
    EXPECT_EQ(b.T(texto),
              "¿Está seguro que desea retirarse? \n Su crédito será transferido a un punto disponible, donde podrá "
              "retirar su dinero.");
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_opciones"));
    // Cancelling restores the options that the question had hidden.
    b.w->Panel_Cerrar_Sesion("cancelar_mensaje");
    EXPECT_FALSE(b.Activo(std::string(kPanel) + "/panel_cerrar_sesion"));
    EXPECT_TRUE(b.Activo(std::string(kPanel) + "/panel_opciones"));
}

TEST(MonederoCuenta, SupportFormChecksTopicThenDescriptionLength) {
    Billetera b;
    const std::string p = std::string(kPanel) + "/panelContactarse/";
    auto* tema = b.m.ui.GetComponent<engine::ui::Dropdown>(p + "temaMensaje");
    struct Caso {
        int tema;
        const char* descripcion;
        const char* mensaje;
    };
    // Topic 0 means nothing chosen and is checked first, since the description of that row is
    // empty as well. The last row counts characters and not bytes: "ñáéí" takes eight bytes in
    // UTF-8 but is four letters, still under the minimum of five.
    const Caso casos[] = {{0, "", "Seleccione un Tema"},
                          {2, "", "Ingrese una descripción"},
                          {2, "abcd", "Descripción muy corta\nIngrese una descripción más larga"},
                          {2, "ñáéí", "Descripción muy corta\nIngrese una descripción más larga"}};
    for (const Caso& c : casos) {
        tema->SetValue(c.tema);
        b.Escribir(p + "descripcionMensaje", c.descripcion);
        b.w->InformeUsuario("enviarMensaje");
        EXPECT_EQ(b.Mensaje(), c.mensaje) << c.descripcion;
    }
    // Five letters is the shortest description accepted. The topic is still 2 from the last row,
    // so the form goes on to sending.
    b.Escribir(p + "descripcionMensaje", "abcde");
    b.w->InformeUsuario("enviarMensaje");
    EXPECT_EQ(b.T("Canvas/panel_msg_monedero/cargando/txt_gif"), "Enviando...");
}

// --- saved plays ---------------------------------------------------------------------------------

void EscribirCaptura(const std::filesystem::path& archivo, std::uint8_t gris) {
    engine::media::Image imagen;
    imagen.width = 4;
    imagen.height = 4;
    // Four bytes for each of 16 pixels, all with the same value. The first byte of a loaded
    // texture is then enough to tell which file it came from.
    imagen.pixels.assign(4 * 4 * 4, gris);
    const auto png = engine::media::EncodePng(imagen);
    // An ASSERT in a helper returns from the helper only, so the calling test is marked as failed
    // but carries on.
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::io::WriteFileAtomic(archivo, *png));
    // Creation times one apart, so the order is the writing order whatever the file system keeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Waits for the worker threads, then runs two frames so that what they read can reach the viewer
// on the main thread. The order matters: frames run before the workers finish could find nothing
// to show. Pruning works on files alone, so its test waits without stepping.
void Drenar(MaquinaDePrueba& m) {
    engine::WaitForWorkers();
    m.ui.Step(2);
}

TEST(MonederoCuenta, TheViewerShowsTheNewestTenAndPagesThroughThem) {
    Billetera b;
    const std::filesystem::path carpeta = Monedero_class::CarpetaJugadas(kCiUsuario);
    ASSERT_TRUE(engine::io::EnsureFolder(carpeta));
    // Twelve files, two more than the viewer holds. The number after the last underscore is the
    // play's reference, and the grey follows the index: file 3 has reference 83 and grey 30, file
    // 12 has 92 and 120.
    for (int i = 1; i <= 12; ++i) EscribirCaptura(carpeta / fmt::format("1{}_{}.png", kCiUsuario, 80 + i), 10 * i);
    const std::string p = std::string(kPanel) + "/panel_ultimas_jugadas/";
    b.w->Panel_Ultimas_jugadas("abrir");
    EXPECT_EQ(b.Mensaje(), "Cargando Jugadas...");
    // While the folder is being read neither button is offered, so the player cannot dismiss the
    // message halfway.
    EXPECT_FALSE(b.Activo("Canvas/panel_msg_monedero/mensaje/btn_left_msg"));
    EXPECT_FALSE(b.Activo("Canvas/panel_msg_monedero/mensaje/btn_right_msg"));
    Drenar(b.m);
    EXPECT_FALSE(b.Activo("Canvas/panel_msg_monedero"));
    // The viewer opens on its last page. Pages run from oldest to newest, so page 10 holds the
    // latest play.
    EXPECT_EQ(b.T(p + "Texto_hoja_jugada"), "10 / 10");
    EXPECT_EQ(b.T(p + "refJugadaTxt"), "JN92");  // the newest
    auto* imagen = b.m.ui.GetComponent<engine::ui::RawImage>(p + "imgJugadas");
    ASSERT_TRUE(imagen->texture);
    EXPECT_EQ(imagen->texture->rgba[0], 120);  // its own picture
    b.w->Panel_Ultimas_jugadas("siguiente_hoja");
    EXPECT_EQ(b.T(p + "Texto_hoja_jugada"), "10 / 10");  // page 10 is the last
    // Nine steps back from page 10 reach page 1. The two oldest files fall outside the ten, which
    // makes the third one the first page.
    for (int i = 0; i < 9; ++i) b.w->Panel_Ultimas_jugadas("anterior_hoja");
    EXPECT_EQ(b.T(p + "Texto_hoja_jugada"), "1/10");
    EXPECT_EQ(b.T(p + "refJugadaTxt"), "JN83");  // the third oldest of twelve
    EXPECT_EQ(imagen->texture->rgba[0], 30);
    // Going back from page 1 stays there and does not wrap round to page 10.
    b.w->Panel_Ultimas_jugadas("anterior_hoja");
    EXPECT_EQ(b.T(p + "Texto_hoja_jugada"), "1/10");
}

TEST(MonederoCuenta, AnEmptyFolderShowsTheBlackPageAndALateReadingIsDropped) {
    Billetera b;
    const std::string p = std::string(kPanel) + "/panel_ultimas_jugadas/";
    b.w->Panel_Ultimas_jugadas("abrir");
    Drenar(b.m);
    // The total stays 10 even with nothing to show, and the reference is left as its bare prefix.
    EXPECT_EQ(b.T(p + "Texto_hoja_jugada"), "1 / 10");
    EXPECT_EQ(b.T(p + "refJugadaTxt"), "JN");
    auto* imagen = b.m.ui.GetComponent<engine::ui::RawImage>(p + "imgJugadas");
    // No texture and a black tint together make the black page. A texture left in place would
    // still be drawn, only darkened.
    EXPECT_FALSE(imagen->texture);
    EXPECT_FLOAT_EQ(imagen->color.r, 0);

    // A reading whose viewer closed before it came back leaves the viewer as it was.
    const std::filesystem::path carpeta = Monedero_class::CarpetaJugadas(kCiUsuario);
    // One file is written now, so a late reading that was wrongly accepted would show up as a
    // saved play.
    EscribirCaptura(carpeta / "x_5.png", 50);
    b.w->Panel_Ultimas_jugadas("abrir");
    b.w->Panel_Ultimas_jugadas("cerrar");
    Drenar(b.m);
    EXPECT_TRUE(b.w->jugadasGuardadas.empty());
    EXPECT_EQ(b.T(p + "refJugadaTxt"), "JN");
    // Opened twice: only the second reading fills it.
    b.w->Panel_Ultimas_jugadas("abrir");
    b.w->Panel_Ultimas_jugadas("abrir");
    Drenar(b.m);
    // Both readings found the same single file, so a size of 2 would mean that the first was added
    // to the list as well.
    EXPECT_EQ(b.w->jugadasGuardadas.size(), 1u);
    EXPECT_EQ(b.T(p + "refJugadaTxt"), "JN5");
}

TEST(MonederoCuenta, OnlyPlayScreenshotNamesCountAsSavedPlays) {
    // A name counts when its last underscore is followed by at least one digit, digits alone, and
    // then .jpg, .jpeg or .png in either case at the very end. What comes before may be empty or
    // hold more dots and underscores, but no line break. Names with a temporary tail are refused
    // even though a full screenshot name stands inside them.
    const struct {
        const char* nombre;
        bool captura;
    } casos[] = {
        {"jugada_12_0042.jpg", true},
        {"x_7.PNG", true},
        {"_1.jpeg", true},
        {"a.b_3.JpG", true},
        {"a_1_x_9.png", true},
        {"j_.png", false},
        {"j1.png", false},
        {"j_x1.png", false},
        {"j_1.gif", false},
        {"j_1.png.tmp-AbC123", false},
        {".j_1.jpg.tmp-Q", false},
        {"j_1", false},
        {"notas.txt", false},
        {"j_1.jpegx", false},
        {"a\nb_1.png", false},
        {"", false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Monedero_class::EsCapturaDeJugada(caso.nombre), caso.captura) << caso.nombre;
}

TEST(MonederoCuenta, AHostileUserIdStaysInItsFolderAndPruningTakesOnlyOldScreenshots) {
    Billetera b;
    const std::filesystem::path jugadas = std::filesystem::path(engine::Application::persistentDataPath()) / "Jugadas";
    // Named after this run's data folder, so that runs side by side do not share it.
    const std::string victima = "victima-" + jugadas.parent_path().filename().string();
    // Joined as it stands to the Jugadas folder, this id climbs two levels: out of Jugadas, then
    // out of the data folder, ending at the path called fuera below.
    const std::string hostil = "../../" + victima;
    b.m.datos->User.ciUsu = hostil;
    const std::filesystem::path carpeta = Monedero_class::CarpetaJugadas(hostil);
    // The parent is Jugadas itself, so the id has been turned into a single folder name with no
    // steps up left in it.
    EXPECT_EQ(carpeta.parent_path(), jugadas);
    // Files where the id would lead without the safe path part, and a file that is no screenshot.
    const std::filesystem::path fuera = jugadas.parent_path().parent_path() / victima;
    ASSERT_TRUE(engine::io::EnsureFolder(fuera));
    ASSERT_TRUE(engine::io::EnsureFolder(carpeta));
    // Twelve again, because pruning keeps ten. With ten or fewer here, a pruning that strayed into
    // this folder would delete nothing and go unnoticed.
    for (int i = 0; i < 12; ++i) EscribirCaptura(fuera / ("v_" + std::to_string(i) + ".png"), 1);
    // Written before the screenshots, so it is the oldest file in the folder and would be the
    // first to go if pruning went by age alone.
    ASSERT_TRUE(engine::io::WriteFileAtomic(carpeta / "notas.txt", std::string_view("no es una jugada")));
    for (int i = 1; i <= 12; ++i) EscribirCaptura(carpeta / ("j_" + std::to_string(i) + ".png"), 1);

    b.w->Delete();
    engine::WaitForWorkers();
    std::vector<std::string> quedan;
    // The listing runs from oldest to newest, so the front of the vector shows what survived
    // longest.
    for (const auto& archivo : engine::io::ListByCreation(carpeta)) quedan.push_back(archivo.filename().string());
    // Ten screenshots and the text file, which does not count towards the ten.
    EXPECT_EQ(quedan.size(), 11u);
    EXPECT_EQ(quedan.front(), "notas.txt");
    EXPECT_EQ(quedan[1], "j_3.png");  // the two oldest screenshots went
    EXPECT_EQ(engine::io::ListByCreation(fuera).size(), 12u);
    // Ten screenshots: nothing more goes.
    b.w->Delete();
    engine::WaitForWorkers();
    EXPECT_EQ(engine::io::ListByCreation(carpeta).size(), 11u);

    b.w->Panel_Ultimas_jugadas("abrir");
    Drenar(b.m);
    // The viewer reads from the same contained folder and skips the text file, so its ten entries
    // end with the newest play.
    EXPECT_EQ(b.w->refJugadaGuardada.size(), 10u);
    EXPECT_EQ(b.w->refJugadaGuardada.back(), "12");
    // The folder lies outside this run's data folder, so the test has to remove it itself.
    std::filesystem::remove_all(fuera);
}

}  // namespace
}  // namespace karuvel::test
