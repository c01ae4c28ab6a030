// The wallet's further options in the composed machine scene against the stand-in game server: the
// movements of a month and of the month before, the currency exchange, a support message and a
// self-exclusion that ends the session.

#include "AccountFixture.h"

#include "platform/engine/LocalTime.h"
#include "platform/text/DateFormat.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Text.h"
#include "platform/ui/Dropdown.h"
#include "scenes/SceneIndex.h"
#include "wallet/Table_Group.h"

namespace karuvel::test {
namespace {

using engine::test::StandInReply;

// The helpers take a button's or list's place below the wallet panel and look the component up
// again at each call, so a test never keeps a pointer across a refresh of the screen.
class OptionsRoads : public AccountFixture {
protected:
    void AbrirOpciones() {
        UntilWalletOpen();
        ui().Click(kOpciones + std::string("/btn_mas_opciones"));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails again at its next step.
        ASSERT_TRUE(Activo(kPanel + std::string("/panelConfiguracion")));
    }
    void Opcion(const std::string& boton) { ui().Click(kPanel + std::string("/panelConfiguracion/") + boton); }
    Table_Group* Tabla() { return ui().GetComponent<Table_Group>(kPanel + std::string("/panel_movimiento/tabla")); }
    // Copies the option texts, so a list taken before a reply stays as it was when the dropdown is
    // filled again.
    std::vector<std::string> Opciones(const std::string& path) {
        std::vector<std::string> textos;
        for (const auto& o : ui().GetComponent<engine::ui::Dropdown>(path)->options()) textos.push_back(o.text);
        return textos;
    }
    // Row and column count from zero and nothing is checked on the way, so a test asserts the
    // number of rows before it asks for a cell.
    std::string Celda(int fila, int columna) {
        return Tabla()->gameObject()->GetChild(fila)->GetChild(columna)->GetComponent<engine::ui::Text>()->text;
    }
};

TEST_F(OptionsRoads, TheMovementsOfThisMonthThenOfTheMonthBefore) {
    AbrirOpciones();
    const engine::DateTime hoy = engine::LocalTime::Now();
    // The name is taken from the Spanish culture directly, because the current culture is not yet
    // Spanish at this point.
    const std::string mes = engine::text::Culture::SpanishSpain().MonthName(hoy.month);
    Opcion("btn_Movimientos");
    const std::string filtro = kPanel + std::string("/panel_movimiento/filtroMesMovimientos");
    // Until the reply: this month alone, and the wait.
    EXPECT_EQ(Opciones(filtro).size(), 1u);
    EXPECT_EQ(ui().TextOf(std::string(kPopup) + "/cargando/txt_gif"), "Cargando...");
    EXPECT_FALSE(Activo(kPanel + std::string("/panelConfiguracion")));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the movements"));
    // The server keeps requests in order of arrival: front() is the first search and back() the
    // latest.
    const auto pedido = server.Requests("movimientosUsuario").front();
    EXPECT_EQ(pedido.FieldNames(), (Names{"id_usu", "mes"}));
    // The field is called "mes" but carries a whole date, today's for the current month.
    EXPECT_EQ(pedido.Field("mes"), engine::text::FormatDate(hoy, "yyyy-MM-dd"));

    // The month names are Spanish from now on; what goes to the server is not.
    EXPECT_EQ(engine::text::Culture::Current().Name(), "es-ES");
    // The time is cut off before going back one month. In January this also changes the year,
    // which is why the second option is built with antes.year and not hoy.year.
    const engine::DateTime antes = engine::text::AddMonths(engine::text::DatePart(hoy), -1);
    const auto opciones = Opciones(filtro);
    ASSERT_EQ(opciones.size(), 2u);
    EXPECT_EQ(opciones[0], engine::text::ToUpper(mes) + " " + std::to_string(hoy.year));
    EXPECT_EQ(opciones[1], engine::text::ToUpper(engine::text::Culture::SpanishSpain().MonthName(antes.month)) + " " +
                               std::to_string(antes.year));
    // The demo month: eight movements, the sixth one cancelled.
    ASSERT_EQ(Tabla()->gameObject()->childCount(), 8);
    EXPECT_EQ(Celda(0, 1), "Carga Tigo Money");  // newest first
    // Cancelling colours each checked cell by wrapping its own text in the tag, so the amount is
    // expected inside the tag too.
    EXPECT_EQ(Celda(5, 1), "<color=red>Extracción \n <b>(ANULADO)</b></color>");
    EXPECT_EQ(Celda(5, 2), "<color=red>-40000</color>");

    // The month before, chosen in the list.
    ui().ChooseOption(filtro, 1);
    ui().Click(kPanel + std::string("/panel_movimiento/btn_buscar"));
    // The request count belongs in the condition: a closed popup alone would also be true before
    // the new search has started.
    ASSERT_TRUE(Until([&] { return server.Requests("movimientosUsuario").size() == 2 && !Activo(kPopup); },
                      "the month before"));
    // Only the first seven characters count, so "2024-03-01" is compared as "2024-03" and the day
    // stays open. A missing field becomes an empty string and fails the comparison instead of
    // throwing.
    EXPECT_EQ(server.Requests("movimientosUsuario").back().Field("mes").value_or("").substr(0, 7),
              engine::text::FormatDate(antes, "yyyy-MM"));
    EXPECT_EQ(Tabla()->gameObject()->childCount(), 2);
    // The list is filled again by the reply, and the player's choice must survive that.
    EXPECT_EQ(ui().GetComponent<engine::ui::Dropdown>(filtro)->value(), 1);

    // A month without movements empties the table; a list that shrank keeps a valid choice.
    server.Script(
        "movimientosUsuario",
        {StandInReply::Ok(Json{{"filter", Json::array({Json{{"fecha", "2020-01-05"}}})}, {"content", Json::array()}})});
    ui().Click(kPanel + std::string("/panel_movimiento/btn_buscar"));
    ASSERT_TRUE(Until([&] { return server.Requests("movimientosUsuario").size() == 3 && !Activo(kPopup); }, "no rows"));
    EXPECT_EQ(Tabla()->gameObject()->childCount(), 0);
    // The reply names a single month, yet the list has two entries, because the current month is
    // put in front by the client.
    EXPECT_EQ(Opciones(filtro).size(), 2u);  // today first, then January 2020
    EXPECT_EQ(Opciones(filtro)[1], "ENERO 2020");
    // Index 1 still exists in the new list, so it stays chosen although it now names another
    // month.
    EXPECT_EQ(ui().GetComponent<engine::ui::Dropdown>(filtro)->value(), 1);

    // A row the table cannot show is a client fault with the way back and the retry.
    engine::test::ExpectErrorLog("movimientosUsuario: a movement without a value");
    // The row holds two values, too few for a movement. The expected error is announced before the
    // click that causes it.
    server.Script(
        "movimientosUsuario",
        {StandInReply::Ok(Json{{"filter", Json::array()}, {"content", Json::array({Json::array({"a", "b"})})}})});
    ui().Click(kPanel + std::string("/panel_movimiento/btn_buscar"));
    // The message sits inside the popup, so this waits for the message itself; waiting for the
    // popup to close would never end here.
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the fault"));
    EXPECT_EQ(ui().TextOf(kBotonIzquierdo), "Atras");
    EXPECT_EQ(ui().TextOf(kBotonDerecho), "Reintentar");
    EXPECT_FALSE(ui().TextOf(std::string(kMensaje) + "/texto_msg").empty());
    ui().Click(kBotonIzquierdo);
    EXPECT_FALSE(Activo(kPanel + std::string("/panel_movimiento")));
    EXPECT_FALSE(Activo(kPopup));
}

TEST_F(OptionsRoads, ACurrencyExchangeQuotesSendsInvariantNumbersAndRefreshesTheBalance) {
    AbrirOpciones();
    // The player's culture is in force (a month was named before), which only changes what is shown.
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    // Opening the exchange asks for the quote by itself, so the rates are ready once the popup has
    // closed.
    Opcion("btn_Cambio_de_moneda");
    const std::string p = kPanel + std::string("/panelCambio/");
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the quote"));
    const auto cotizacion = server.Requests("obtenerCotizacion").front();
    EXPECT_EQ(cotizacion.FieldNames(), (Names{"codMaquina", "idCliente"}));
    EXPECT_EQ(ui().TextOf(p + "txtCotizacion"), "7.400 Gs");  // guaraníes given: the sell rate
    EXPECT_EQ(ui().TextOf(p + "txtSaldoCambiar"), "500.000,00");
    // Both rates come with the same quote. The buy rate is kept here while the sell rate is on
    // screen, and is shown later when dollars are given.
    EXPECT_EQ(Dont_Destroy_datos::instance->cotizacionCompraActual, 7250);

    ui().Type(p + "inputElegirMonedaCambio", "15000");
    EXPECT_EQ(ui().TextOf(p + "txtIngresarMontoCambio"), "15.000");
    // 15000 / 7400 is 2.027, rounded to two decimals and written with the Spanish comma.
    EXPECT_EQ(ui().TextOf(p + "inputValorARecibirCambio"), "2,03");
    ui().Click(p + "btn_cambiar");
    // The balance request follows the accepted exchange, so its arrival marks the end of the whole
    // chain and not only of the first reply.
    ASSERT_TRUE(Until([&] { return !server.Requests("saldoCuentaUsuario").empty() && !Activo(kPopup); },
                      "the exchange and the balance after it"));
    const auto cambio = server.Requests("cambioBilletera").front();
    EXPECT_EQ(cambio.FieldNames(), (Names{"idMaquina", "codMaquina", "idCliente", "montoCambio", "tipoOperacion"}));
    // The screen shows "15.000", but the digits are sent without the point; read with invariant
    // rules, "15.000" would be fifteen.
    EXPECT_EQ(cambio.Field("montoCambio"), "15000");
    EXPECT_EQ(cambio.Field("tipoOperacion"), "0");
    EXPECT_FALSE(Activo(p));
    // 500000 less the 15000 exchanged, taken from the refreshed balance.
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/cabecera/input_credito_billetera")), "485.000,00");

    // Giving dollars the player does not have: the server's text with "Cancelar" and "Reintentar".
    ui().Click(kOpciones + std::string("/btn_mas_opciones"));
    Opcion("btn_Cambio_de_moneda");
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the second quote"));
    ui().ChooseOption(p + "dpdElegirMonedaCambio", 1);
    EXPECT_EQ(ui().TextOf(p + "txtCotizacion"), "7.250 Gs");
    // Choosing dollars to give moves the other list to guaraníes, so the two never name the same
    // currency here.
    EXPECT_EQ(ui().GetComponent<engine::ui::Dropdown>(p + "dpdCambioMoneda")->value(), 0);
    ui().Click(p + "btn_cambiar");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
    ExpectMessage("Saldo insuficiente", "Cancelar", "Reintentar");
    // "0" stands for giving guaraníes and "1" for giving dollars.
    EXPECT_EQ(server.Requests("cambioBilletera").back().Field("tipoOperacion"), "1");
    ui().Click(kBotonIzquierdo);
    EXPECT_FALSE(Activo(kPopup));
    // Cancelling closes only the message; the form stays open for another try.
    EXPECT_TRUE(Activo(p));
}

TEST_F(OptionsRoads, ASupportMessageIsSentAndTheFormStartsAgain) {
    AbrirOpciones();
    Opcion("btn_Soporte");
    const std::string p = kPanel + std::string("/panelContactarse/");
    ASSERT_TRUE(Activo(p));
    EXPECT_EQ(Opciones(p + "temaMensaje"), (Names{"Seleccionar", "Sugerencia", "Queja", "Mal funcionamiento"}));
    // Entry 0 is the prompt and not a subject. Entry 3 is the last one, and the request carries
    // its text, not its index.
    ui().ChooseOption(p + "temaMensaje", 3);
    SetText(p + "descripcionMensaje", "La pantalla se congela");
    ui().Click(p + "btn_enviar");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the support reply"));
    ExpectMessage("Enviado Correctamente.\nNos Comunicaremos con usted en la brevedad posible .",
                  "Volver\nMenu Principal", "Continuar");
    const auto pedido = server.Requests("soporte").front();
    EXPECT_EQ(pedido.FieldNames(), (Names{"id_cliente", "titulo", "desc"}));
    EXPECT_EQ(pedido.Field("titulo"), "Mal funcionamiento");
    EXPECT_EQ(pedido.Field("desc"), "La pantalla se congela");
    // The form is already reset while the reply is still on screen, before either button is
    // pressed.
    EXPECT_EQ(ui().GetComponent<engine::ui::Dropdown>(p + "temaMensaje")->value(), 0);
    EXPECT_EQ(ui().TextOf(p + "descripcionMensaje"), "");
    ui().Click(kBotonIzquierdo);
    EXPECT_FALSE(Activo(p));
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_FALSE(Activo(kPopup));
}

TEST_F(OptionsRoads, ASelfExclusionIsRefusedOnceThenAcceptedAndEndsTheSession) {
    AbrirOpciones();
    Opcion("btn_Juego_responsable");
    ui().Click(kPanel + std::string("/panelJuegoResponsable/btn_Tomar_un_descanso"));
    const std::string p = kPanel + std::string("/panelAutoExclusion/");
    ASSERT_TRUE(Activo(p));
    // The replies are used in order: the first request is refused and the retry gets the server's
    // normal answer.
    server.Script("autoExclusion",
                  {StandInReply::Refuse("error", Json{{"msg", "Intente más tarde"}}), StandInReply::Default()});
    SetText(p + "inputDiasExlusion", "7");
    ui().Click(p + "btn_aceptar");
    // This question comes from the client before anything is sent; the request leaves only with
    // "Aceptar".
    ExpectMessage("Tomaremos un descanso por 7 días", "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_EQ(ui().TextOf(std::string(kPopup) + "/cargando/txt_gif"), "Cargando...");
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the refusal"));
    ExpectMessage("Intente más tarde", "Cancelar", "Reintentar");
    // Read just before the retry, because the end date compared below is the one of the second
    // request.
    const engine::DateTime ahora = engine::LocalTime::Now();
    ui().Click(kBotonDerecho);  // the same request again
    // Success shows no message but a change of scene, so the checks after it read the recorded
    // requests and the stored preferences, not the wallet's panels.
    ASSERT_TRUE(Until([&] { return engine::SceneManager::GetActiveScene().buildIndex() == kOnboardingSceneIndex; },
                      "the onboarding scene"));
    const auto pedidos = server.Requests("autoExclusion");
    // Exactly two: one refused and one accepted. ASSERT protects the index used below.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].FieldNames(), (Names{"idUsu", "codMaquina", "ruc_cliente", "fechaFin"}));
    EXPECT_EQ(pedidos[1].Field("ruc_cliente"), "ana");
    // Ten characters keep the date and drop the time. Seven days from 2024-02-26 give
    // "2024-03-04".
    EXPECT_EQ(pedidos[1].Field("fechaFin").value_or("").substr(0, 10),
              engine::text::FormatDate(engine::text::AddDays(ahora, 7), "yyyy-MM-dd"));
    // Like an accepted log-out: the kept login is forgotten.
    EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada", "x"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("userPassword:", "x"), "");
}

}  // namespace
}  // namespace karuvel::test
