// The load and withdrawal roads through the payment operators in the composed machine scene against
// the stand-in in its demo mode ("ana", phone 595 981123456): the panels in view step by step, the back
// presses, the forms the server receives, the address the web view opens, the balance after a
// withdrawal, and the refusals and transport failures with their buttons.

#include "AccountFixture.h"

#include "core/Dont_Destroy_datos.h"
#include "core/MessagesDisplay.h"
#include "machine/creditoPremio.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <string>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;

const std::string kCarga = std::string(kPanel) + "/panel_cargar";
const std::string kExtraer = std::string(kPanel) + "/panel_extraer";
const std::string kCargando = std::string(kPopup) + "/cargando/txt_gif";
constexpr const char* kSeguro = "¿Está seguro que desea realizar esta operación?";
constexpr const char* kSolicitada = "Transferencia solicitada con exito. En breve será acreditado";
constexpr const char* kRedireccion = "Espere un momento.\nSe le redireccionará a la página";

class OperatorRoads : public AccountFixture {
protected:
    // The base fixture comes first, as the scene and the server are its work. The recording
    // browser takes the system one's place, so an address opened during a test does not leave the
    // process, and closing the web view drops a page an earlier test left open.
    void SetUp() override {
        AccountFixture::SetUp();
        engine::device::Browser::Install(std::make_unique<engine::device::RecordingBrowser>());
        engine::device::WebView::Get().Close();
        UntilWalletOpen();
        monedero = ui().GetComponent<Monedero_class>("scripts_y_otros");
        ASSERT_TRUE(monedero);
    }
    // Undoes the shared web view and browser before the base fixture tears down, so later tests in
    // the same process find the system browser again.
    void TearDown() override {
        engine::device::WebView::Get().Close();
        engine::device::Browser::Install(std::make_unique<engine::device::SystemBrowser>());
        AccountFixture::TearDown();
    }

    // The panels of a stack in view once the slides are done, by name.
    std::string EnVista(const std::string& contenedor) {
        // Half a second of scene time lets a slide finish; read earlier, a moving panel would not
        // yet stand at its place.
        ui().AdvanceSeconds(0.5);
        engine::GameObject* pila = ui().Find(contenedor + "/pila");
        // Returned as text so that a wrong path shows up as a readable mismatch in the comparison.
        if (!pila) return "no stack";
        std::string visto;
        for (int i = 0; i < pila->childCount(); ++i) {
            engine::GameObject* panel = pila->GetChild(i);
            // The panel in view rests at exactly x 0 and the others are parked beside it, so the
            // position decides here and not the active flag.
            if (panel->transform().localPosition.x != 0) continue;
            // Two panels at rest in view would give "menu, monto", which fails a comparison with a
            // single name.
            visto += (visto.empty() ? "" : ", ") + panel->name();
        }
        return visto;
    }
    // One click per character on the panel's own keypad, so "25000" is five clicks. The digits add
    // to what the field already holds.
    void Teclear(const std::string& panel, const std::string& digitos) {
        for (char c : digitos) ui().Click(panel + "/teclado/tecla_" + std::string(1, c));
    }
    // Counts the requests since the server started, so a test compares it with an earlier count or
    // knows the total.
    std::size_t Pedidos(const char* endpoint) { return server.Requests(endpoint).size(); }
    std::string Popup() { return ui().TextOf(std::string(kMensaje) + "/texto_msg"); }
    // Waits for the text as well as the popup, because the wait and the messages share one popup
    // and an earlier text could still be there.
    bool Mensaje(const std::string& msg, const char* que) {
        return Until([&] { return Activo(kMensaje) && Popup() == msg; }, que);
    }
    void Atras(const std::string& contenedor, const char* boton) { ui().Click(contenedor + "/" + boton); }

    Monedero_class* monedero{nullptr};
};

TEST_F(OperatorRoads, ATigoMoneyLoadOpensThePaymentPageAndGoesBackToTheOptions) {
    Servidor_Slim::debugLogState = true;  // reply bodies go to the log: the page's path must not
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    EXPECT_TRUE(Activo(kCarga));
    EXPECT_FALSE(Activo(kOpciones));
    EXPECT_EQ(EnVista(kCarga), "menu");
    EXPECT_EQ(ui().TextOf(kCarga + "/txtTelConsultasCarga"), "Consultas al <color=brown>0981000001</color>");

    ui().Click(kCarga + "/pila/menu/btnTmCarga");
    EXPECT_EQ(EnVista(kCarga), "monto");
    const std::string monto = kCarga + "/pila/monto";
    // The confirm button is pressed before any digit, to show that a zero amount is stopped on
    // this panel and no question is asked.
    ui().Click(monto + "/btnPanelNumericoCb");  // the amount is still 0
    ExpectMessage("Complete el campo requerido.", "", "Aceptar", {false, true});
    ui().Click(kBotonDerecho);
    EXPECT_FALSE(Activo(kPopup));
    EXPECT_EQ(EnVista(kCarga), "monto");

    Teclear(monto, "999999999");
    // Nine digits were typed and eight are kept: the last one is dropped and the earlier ones
    // stay.
    EXPECT_EQ(monedero->inputMontoBille_c_b.digitos, "99999999");
    // The field is full at this point, so without clearing it the next digits would be lost.
    ui().Click(monto + "/teclado/tecla_borrar_todo");
    Teclear(monto, "25000");
    ui().Click(monto + "/btnPanelNumericoCb");
    ExpectMessage(kSeguro, "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_EQ(ui().TextOf(kCargando), "Redireccionando...");
    ASSERT_TRUE(Mensaje(kRedireccion, "the payment page"));
    ExpectMessage(kRedireccion, "", "Aceptar", {false, true});

    const auto pedido = server.Requests("cargaBotonPago").back();
    EXPECT_EQ(pedido.FieldNames(), (Names{"operadora", "monto", "telCliente", "email", "idCliente", "sucursal"}));
    EXPECT_EQ(pedido.Field("operadora"), "tigo");
    EXPECT_EQ(pedido.Field("monto"), "25000");
    // The load sends the phone with its 595 prefix, while the Tigo withdrawal sends the same
    // number in its local form, 0981123456.
    EXPECT_EQ(pedido.Field("telCliente"), "595981123456");
    EXPECT_EQ(pedido.Field("email"), "ana@correo.test");
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), "http://127.0.0.1/karuvel/pago-tigo");
    // The address is logged cut down to its host and "...", and the next check makes sure the path
    // does not appear by another way.
    EXPECT_GT(ui().LogCount("http://127.0.0.1/..."), 0);
    EXPECT_EQ(ui().LogCount("pago-tigo"), 0);
    // The flag is static and would stay on for the tests that follow.
    Servidor_Slim::debugLogState = false;
    // A Tigo load that reached the page empties the amount back to "0".
    EXPECT_EQ(monedero->inputMontoBille_c_b.digitos, "0");

    // Counted before the click, because leaving the message is what starts the balance refresh.
    const auto saldos = Pedidos("saldoCuentaUsuario");
    ui().Click(kBotonDerecho);
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_FALSE(Activo(kCarga));
    // The wait text was changed for the redirection and has to be back at its default for the next
    // wait.
    EXPECT_EQ(ui().TextOf(kCargando), "Cargando...");
    EXPECT_TRUE(Until([&] { return Pedidos("saldoCuentaUsuario") == saldos + 1; }, "the balance refresh"));
}

TEST_F(OperatorRoads, APersonalLoadOpensTheTemplateAddressWithItsThreeValues) {
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnBpCarga");
    Teclear(kCarga + "/pila/monto", "500");
    ui().Click(kCarga + "/pila/monto/btnPanelNumericoCb");
    // This road asks with its own wording, not with the question held in kSeguro.
    ExpectMessage("¿Está seguro que desea realizar esta transacción?", "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_EQ(ui().TextOf(kCargando), "Cargando...");
    ASSERT_TRUE(Mensaje(kRedireccion, "the Personal page"));
    const auto pedido = server.Requests("cargaBotonPago").back();
    EXPECT_EQ(pedido.Field("operadora"), "personal");
    const std::string url = engine::device::WebView::Get().CurrentUrl();
    // idTrans is the demo's own; the phone and the amount are fixed: "595981123456" and "500".
    EXPECT_EQ(url.rfind("http://127.0.0.1/karuvel/carga-personal?t=", 0), 0u) << url;
    // The phone and the amount are carried encoded, so the plain digits would not be found in the
    // address. The first value differs from run to run, which is why the address is checked in two
    // pieces.
    EXPECT_NE(url.find("&tel=NTk1OTgxMTIzNDU2&monto=NTAw"), std::string::npos) << url;
    // Unlike the Tigo load, this one keeps the typed amount after the page has opened.
    EXPECT_EQ(monedero->inputMontoBille_c_b.digitos, "500");
}

// Claro: amount, the send panel with the number, the reference, then four presses back out.
TEST_F(OperatorRoads, AClaroReferenceLoadIsSentAndItsBackPressesRetraceTheRoad) {
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnClaroCarga");
    Teclear(kCarga + "/pila/monto", "500");
    ui().Click(kCarga + "/pila/monto/btnPanelNumericoCb");
    EXPECT_EQ(EnVista(kCarga), "envio_claro");
    // The expected amount goes through the wallet's own separator method, so the check follows its
    // format instead of fixing one.
    EXPECT_EQ(ui().TextOf(kCarga + "/pila/envio_claro/info"),
              "Realiza un ENVÍO (no una Carga) de \n<color=black>" +
                  monedero->SeparadorMiles("500", Estado::Encendido) +
                  " Gs.</color> desde una linea de Claro al siguiente número:");
    EXPECT_EQ(ui().TextOf(kCarga + "/pila/envio_claro/telefono"), "0991000002");
    ui().Click(kCarga + "/pila/envio_claro/btnSigClaroRef");
    EXPECT_EQ(EnVista(kCarga), "referencia");

    // Back: the send panel, the amount, the menu, the options.
    const char* vistas[] = {"envio_claro", "monto", "menu"};
    // Each press goes back one panel, and the load panel itself stays open throughout the loop.
    for (const char* vista : vistas) {
        Atras(kCarga, "btn_volver_c_b");
        EXPECT_EQ(EnVista(kCarga), vista);
        EXPECT_TRUE(Activo(kCarga));
    }
    // On the menu there is no panel left to return to, so the fourth press closes the load panel
    // and brings back the options.
    Atras(kCarga, "btn_volver_c_b");
    EXPECT_FALSE(Activo(kCarga));
    EXPECT_TRUE(Activo(kOpciones));

    // Again, now to the end: an empty reference is refused, a typed one keeps its leading zero.
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    EXPECT_EQ(EnVista(kCarga), "menu");
    ui().Click(kCarga + "/pila/menu/btnClaroCarga");
    Teclear(kCarga + "/pila/monto", "700");
    ui().Click(kCarga + "/pila/monto/btnPanelNumericoCb");
    ui().Click(kCarga + "/pila/envio_claro/btnSigClaroRef");
    const std::string ref = kCarga + "/pila/referencia";
    ui().Click(ref + "/btnEnviarRef");
    ExpectMessage("Complete el campo requerido.", "", "Aceptar", {false, true});
    ui().Click(kBotonDerecho);
    Teclear(ref, "0123456");
    // The field shows separators but keeps the leading zero, and the form below receives the bare
    // digits "0123456".
    EXPECT_EQ(ui().TextOf(ref + "/inputCargaRefTransaccion"), "0,123,456");
    ui().Click(ref + "/btnEnviarRef");
    ExpectMessage(kSeguro, "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_EQ(ui().TextOf(kCargando), "Enviando...");
    ASSERT_TRUE(Mensaje(kSolicitada, "the reference load"));
    ExpectMessage(kSolicitada, "", "Aceptar", {false, true});
    const auto pedido = server.Requests("peticionTransferenciaCarga").back();
    EXPECT_EQ(pedido.FieldNames(),
              (Names{"id_usu", "ruc_cliente", "reftransaccion", "empresa", "telClient", "sucursal", "monto"}));
    EXPECT_EQ(pedido.Field("reftransaccion"), "0123456");
    EXPECT_EQ(pedido.Field("empresa"), "claro");
    // The amount is 700 and not 500700, so the 500 typed on the first visit was gone when the
    // panel opened again.
    EXPECT_EQ(pedido.Field("monto"), "700");
    EXPECT_EQ(ui().TextOf(ref + "/inputCargaRefTransaccion"), "0");
    ui().Click(kBotonDerecho);
    // Accepting the success message leaves the load panel altogether, from the reference panel
    // straight to the options.
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_FALSE(Activo(kCarga));
    // Left from the reference panel, the stack opens on its menu alone next time.
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    EXPECT_EQ(EnVista(kCarga), "menu");
}

TEST_F(OperatorRoads, ARefusedReferenceLoadAsksItsConfirmationAgainOnRetry) {
    // The replies are used in order: the first send is refused with a message and the second gets
    // no answer.
    server.Script("peticionTransferenciaCarga",
                  {StandInReply::Refuse("error", {{"msg", "Referencia inválida"}}), StandInReply::Drop()});
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnClaroCarga");
    Teclear(kCarga + "/pila/monto", "500");
    ui().Click(kCarga + "/pila/monto/btnPanelNumericoCb");
    ui().Click(kCarga + "/pila/envio_claro/btnSigClaroRef");
    Teclear(kCarga + "/pila/referencia", "42");
    ui().Click(kCarga + "/pila/referencia/btnEnviarRef");
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Mensaje("Referencia inválida", "the refusal"));
    ExpectMessage("Referencia inválida", "Cancelar", "Reintentar");
    // Retry does not send by itself: it brings the confirmation back, and the request count stays
    // at 1 until that is accepted.
    ui().Click(kBotonDerecho);
    ExpectMessage(kSeguro, "Cancelar", "Aceptar");
    EXPECT_EQ(Pedidos("peticionTransferenciaCarga"), 1u);
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Until([&] { return Pedidos("peticionTransferenciaCarga") == 2; }, "the second send"));
    // The reference typed before the refusal is still there, so the player does not have to type
    // it again.
    EXPECT_EQ(server.Requests("peticionTransferenciaCarga").back().Field("reftransaccion"), "42");
    // The dropped reply leaves the wait up; Cancelar of the next refusal would close it.
    EXPECT_EQ(ui().TextOf(kCargando), "Enviando...");
}

TEST_F(OperatorRoads, ATigoMoneyWithdrawalMovesTheBalanceAndGoesBackToTheMenu) {
    auto* credito = ui().GetComponent<creditoPremio>("scripts_y_otros");
    const double saldo = credito->SaldoBilletera;
    // The withdrawal takes 10000, so a smaller demo balance would make the later checks
    // meaningless; the test stops here instead.
    ASSERT_GT(saldo, 10000);
    ui().Click(kOpciones + std::string("/btn_extraer_billetera"));
    EXPECT_TRUE(Activo(kExtraer));
    EXPECT_EQ(EnVista(kExtraer), "menu");
    EXPECT_EQ(ui().TextOf(kExtraer + "/txtTelConsultasExtraer"), "Consultas al 0981000001");
    EXPECT_FALSE(Activo(kExtraer + "/pila/menu/btnPaypalExtraccion"));
    EXPECT_TRUE(Activo(kExtraer + "/pila/menu/btnTmExtraccion"));

    ui().Click(kExtraer + "/pila/menu/btnTmExtraccion");
    EXPECT_EQ(EnVista(kExtraer), "monto");
    const std::string monto = kExtraer + "/pila/monto";
    ui().Click(monto + "/confirMontoExtraccion");
    ExpectMessage("Complete el campo requerido.", "", "Aceptar", {false, true});
    ui().Click(kBotonDerecho);
    EXPECT_EQ(EnVista(kExtraer), "monto");
    Teclear(monto, "10000");
    EXPECT_EQ(monedero->input_monto_bille_e_b.digitos, "10000");
    // The remaining balance on the panel follows the digits as they are typed, before anything is
    // sent to the server.
    EXPECT_EQ(monedero->input_saldo_bille_e_b.Valor(), saldo - 10000);
    ui().Click(monto + "/confirMontoExtraccion");
    // On the Tigo road the amount leads on to the phone panel without a popup; the confirmation
    // comes only after that panel.
    EXPECT_FALSE(Activo(kPopup));
    EXPECT_EQ(EnVista(kExtraer), "telefono_tigo_money");
    EXPECT_EQ(ui().TextOf(kExtraer + "/pila/telefono_tigo_money/tx_ins_tm_e_b"),
              "Mi celular N° <color=black>" + Dont_Destroy_datos::instance->User.telfUsu +
                  "</color> tiene billetera de Tigo Money habilitada para enviar un Giro de <color=black>" +
                  monedero->SeparadorMiles("10000", Estado::Encendido) + " Gs.</color>");

    // Back once to the amount and forward again.
    Atras(kExtraer, "btn_volver_e_b");
    EXPECT_EQ(EnVista(kExtraer), "monto");
    // The 10000 survives the step back, so the amount can be confirmed again without typing.
    ui().Click(monto + "/confirMontoExtraccion");
    EXPECT_EQ(EnVista(kExtraer), "telefono_tigo_money");

    ui().Click(kExtraer + "/pila/telefono_tigo_money/validacionTieneBilleTmExtrac");
    ExpectMessage(kSeguro, "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    EXPECT_EQ(ui().TextOf(kCargando), "Enviando...");
    const std::string exito = "Transacción en proceso. \nAguarde confirmación.";
    ASSERT_TRUE(Mensaje(exito, "the withdrawal"));
    ExpectMessage(exito, "Volver al Menu", "Aceptar");
    const auto pedido = server.Requests("pagarTigo").back();
    // The names are compared in order, and this order differs from the one of the Claro request to
    // the same endpoint.
    EXPECT_EQ(pedido.FieldNames(), (Names{"monto", "clientTelefono", "idUsu", "empresa"}));
    EXPECT_EQ(pedido.Field("monto"), "10000");
    EXPECT_EQ(pedido.Field("clientTelefono"), "0981123456");
    EXPECT_EQ(pedido.Field("empresa"), "tigo");

    ui().Click(kBotonIzquierdo);
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_FALSE(Activo(kExtraer));
    // The popup closes once the refreshed balance is in; reading it sooner could still give the
    // old value.
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the balance after the withdrawal"));
    EXPECT_EQ(credito->SaldoBilletera, saldo - 10000);
}

TEST_F(OperatorRoads, AClaroWithdrawalRequestAndItsFailures) {
    server.Script("pagarTigo",
                  {StandInReply::Refuse("excedido", {{"msg", "Saldo insuficiente"}}), StandInReply::HttpError(500)});
    ui().Click(kOpciones + std::string("/btn_extraer_billetera"));
    ui().Click(kExtraer + "/pila/menu/btnClaroExtraccion");
    const std::string monto = kExtraer + "/pila/monto";
    Teclear(monto, "3000");
    for (int intento = 0; intento < 3; ++intento) {
        SCOPED_TRACE(intento);
        // The 3000 is typed once, before the loop, so every attempt relies on the failure before
        // it having kept the amount. Claro has no phone panel on this road: the confirmation
        // follows the amount directly.
        ui().Click(monto + "/confirMontoExtraccion");
        ExpectMessage(kSeguro, "Cancelar", "Aceptar");
        ui().Click(kBotonDerecho);
        EXPECT_EQ(ui().TextOf(kCargando), "Enviando...");
        // The last attempt succeeds, so it leaves before the checks of a failure and its message
        // is read after the loop.
        if (intento == 2) break;
        ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the failure"));
        EXPECT_EQ(ui().TextOf(kBotonIzquierdo), "Cancelar");
        EXPECT_EQ(ui().TextOf(kBotonDerecho), "Reintentar");
        // Only the refusal brings a text of its own from the server; for the failed transport just
        // the buttons are checked.
        if (intento == 0) {
            EXPECT_EQ(Popup(), "Saldo insuficiente");
        }
        // Retry only closes the popup: the player retries from the amount panel.
        ui().Click(kBotonDerecho);
        EXPECT_FALSE(Activo(kPopup));
        // After attempt 0 the count is 1 and after attempt 1 it is 2, so pressing retry has sent
        // nothing.
        EXPECT_EQ(Pedidos("pagarTigo"), static_cast<std::size_t>(intento + 1));
        EXPECT_EQ(EnVista(kExtraer), "monto");
    }
    ASSERT_TRUE(Mensaje(kSolicitada, "the third request"));
    ExpectMessage(kSolicitada, "", "Aceptar", {false, true});
    const auto pedido = server.Requests("pagarTigo").back();
    EXPECT_EQ(pedido.FieldNames(), (Names{"idUsu", "empresa", "clientTelefono", "monto"}));
    EXPECT_EQ(pedido.Field("empresa"), "claro");
    EXPECT_EQ(pedido.Field("clientTelefono"), Dont_Destroy_datos::instance->User.telfUsu);
    EXPECT_EQ(pedido.Field("monto"), "3000");
    ui().Click(kBotonDerecho);
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_EQ(monedero->inputCargaRefTransaccion.digitos, "");
}

// A payment reply the web view cannot follow ends the wait with the client-fault popup, opens nothing
// and keeps the amount; the other failures of a payment offer only "Aceptar", which closes.
TEST_F(OperatorRoads, APaymentReplyWithoutAPageEndsTheWaitWithTheClientFault) {
    // Both error lines are announced before the first case runs, as the bad replies below are
    // meant to log them.
    engine::test::ExpectErrorLog("cargaBotonPago: ");
    engine::test::ExpectErrorLog("Url no disponible");
    const std::string falla = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string msg;
    };
    // The first three replies succeed as transport but give no usable address: it is empty, has a
    // scheme other than a web one, or stands under "claro" while the load was for "tigo". All
    // three end in the same client-fault text, while a refusal shows the server's message and a
    // missing server the standard one.
    const Caso casos[] = {
        {"an empty address", StandInReply::Ok({{"operadora", {{"tigo", {{"url", ""}}}}}}), falla},
        {"not a web address", StandInReply::Ok({{"operadora", {{"tigo", {{"url", "javascript:alert(1)"}}}}}}), falla},
        {"no entry for the operator", StandInReply::Ok({{"operadora", {{"claro", {{"url", "http://x.test"}}}}}}),
         falla},
        {"a refusal", StandInReply::Refuse("error", {{"msg", "Servicio no disponible"}}), "Servicio no disponible"},
        {"no server", StandInReply::HttpError(503), MessagesDisplay::StaticMessage(TypeMessage::NoServer)},
    };
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnTmCarga");
    // Typed once for the five cases, so each round also proves that the failure before it left the
    // amount in place.
    Teclear(kCarga + "/pila/monto", "5000");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // One reply is scripted per round, just before the click that uses it, so the cases cannot
        // take each other's answers.
        server.Script("cargaBotonPago", {c.respuesta});
        ui().Click(kCarga + "/pila/monto/btnPanelNumericoCb");
        ui().Click(kBotonDerecho);
        ASSERT_TRUE(Mensaje(c.msg, c.nombre));
        ExpectMessage(c.msg, "", "Aceptar", {false, true});
        EXPECT_FALSE(engine::device::WebView::Get().IsOpen());
        EXPECT_EQ(monedero->inputMontoBille_c_b.digitos, "5000");
        ui().Click(kBotonDerecho);
        EXPECT_FALSE(Activo(kPopup));
        EXPECT_EQ(EnVista(kCarga), "monto");
    }
    // The log is counted over all five cases, so just one of them may write this line.
    EXPECT_EQ(ui().LogCount("Url no disponible"), 1);
    // The rejected address must not reach the log either.
    EXPECT_EQ(ui().LogCount("javascript"), 0);
}

TEST_F(OperatorRoads, ATigoMoneyWithdrawalRetriesThroughTheWalletAndOffersTheUpdate) {
    // The first send fails in transport and the retry is answered with the demand to update, so
    // both popups come up in one run.
    server.Script("pagarTigo",
                  {StandInReply::HttpError(500),
                   StandInReply::Refuse("actualizar", {{"msg", "Actualice la aplicación"},
                                                       {"urls", Json::array({"https://karuvel.test/app"})}})});
    ui().Click(kOpciones + std::string("/btn_extraer_billetera"));
    ui().Click(kExtraer + "/pila/menu/btnTmExtraccion");
    Teclear(kExtraer + "/pila/monto", "2000");
    ui().Click(kExtraer + "/pila/monto/confirMontoExtraccion");
    ui().Click(kExtraer + "/pila/telefono_tigo_money/validacionTieneBilleTmExtrac");
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Until([&] { return Activo(kMensaje); }, "the transport failure"));
    // A transport failure here offers "Atras", while the Claro withdrawal offers "Cancelar" in the
    // same place.
    ExpectMessage(MessagesDisplay::StaticMessage(TypeMessage::NoServer), "Atras", "Reintentar");
    ui().Click(kBotonDerecho);
    // This retry sends at once, without asking again, and shows a different wait text from the
    // first send.
    EXPECT_EQ(ui().TextOf(kCargando), "Transfiriendo...");
    ASSERT_TRUE(Mensaje("Actualice la aplicación", "the update refusal"));
    ExpectMessage("Actualice la aplicación", "Cancelar", "Actualizar");
    const auto pedidos = server.Requests("pagarTigo");
    // Checked as fatal because the last request is read next; it must be the retry, carrying the
    // same amount and phone as typed and stored.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos.back().Field("monto"), "2000");
    EXPECT_EQ(pedidos.back().Field("clientTelefono"), "0981123456");
}

// The Tigo manual road starts at the Tigo Money question, which the scene alone brings up.
TEST_F(OperatorRoads, TheTigoManualSendAndItsFiveStepsBack) {
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnTmCarga");
    Teclear(kCarga + "/pila/monto", "1500");
    // Slides the stack by a direct call, since the buttons pressed so far lead to the amount panel
    // only. The question must be in view before its "no" is pressed, so that the steps back have
    // it on their road.
    monedero->CambiarPanelAnimacion(monedero->ani_cargar_billetera, Monedero_class::DireccionAnimacionPanel::Derecha,
                                    {2, 11});
    EXPECT_EQ(EnVista(kCarga), "pregunta_tigo_money");
    ui().Click(kCarga + "/pila/pregunta_tigo_money/validacionNoTieneBilleTmCarga");
    EXPECT_EQ(EnVista(kCarga), "envio_tigo");
    EXPECT_EQ(ui().TextOf(kCarga + "/pila/envio_tigo/info"),
              "Realiza un ENVÍO (no una carga) de \n<color=black>" +
                  ui().TextOf(kCarga + "/pila/monto/inputMontoBille_c_b") +
                  " Gs.</color> desde una linea de Tigo al siguiente número:");
    EXPECT_EQ(ui().TextOf(kCarga + "/pila/envio_tigo/telefono"), "0981000003");
    ui().Click(kCarga + "/pila/envio_tigo/btnSigTmRef");
    EXPECT_EQ(EnVista(kCarga), "referencia");
    // Four panels in reverse order; the fifth press, after the loop, leaves from the menu to the
    // options.
    const char* vistas[] = {"envio_tigo", "pregunta_tigo_money", "monto", "menu"};
    for (const char* vista : vistas) {
        Atras(kCarga, "btn_volver_c_b");
        EXPECT_EQ(EnVista(kCarga), vista);
    }
    Atras(kCarga, "btn_volver_c_b");
    EXPECT_FALSE(Activo(kCarga));
    EXPECT_TRUE(Activo(kOpciones));

    // The question's "yes" asks for the Tigo Money payment of the amount in the field.
    ui().Click(kOpciones + std::string("/btn_cargar_billetera"));
    ui().Click(kCarga + "/pila/menu/btnTmCarga");
    Teclear(kCarga + "/pila/monto", "800");
    // Clicked by its path while the amount panel is still the one in view, so the stack does not
    // have to be moved to the question first.
    ui().Click(kCarga + "/pila/pregunta_tigo_money/validacionTieneBilleTmCarga");
    ExpectMessage(kSeguro, "Cancelar", "Aceptar");
    ui().Click(kBotonDerecho);
    ASSERT_TRUE(Mensaje(kRedireccion, "the payment page"));
    // The server gets 800 and not 1500800, so going back to the options had cleared the 1500 of
    // the first visit.
    EXPECT_EQ(server.Requests("cargaBotonPago").back().Field("monto"), "800");
}

}  // namespace
}  // namespace karuvel::test
