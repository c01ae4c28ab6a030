// The wallet's requests against the stand-in game server with scripted replies: the machine credit
// reported for each direction in machine and promotional mode, every refusal, transport failure and
// client fault with its buttons and what each button does, the balance reply's faults, and a server
// that moves more credits than the machine holds.

#include "../machine/MaquinaDePrueba.h"
#include "core/MessagesDisplay.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Button.h"
#include "support/StandInServer.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

// The message and the wait are children of this popup. Activo looks at the whole chain of parents,
// so an active kMensaje also means an open popup, while a closed popup hides both children
// whatever their own flags say.
constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";
constexpr const char* kTransferir = "Canvas/panel_monedero/pop_up_transferir";
constexpr const char* kPanel = "Canvas/panel_monedero";
constexpr const char* kActualizar = "https://karuvel.example/actualizar";

// A balance reply as the server sends it; `sin` leaves one key out.
Json Saldo(const std::string& saldo = "500000", const std::string& sin = "") {
    // Amounts and states travel as text, so the tests that use this reply also cover its parsing:
    // "500000" has to come out as the number 500000. The balance itself sits one level down, under
    // "cuenta".
    Json data = {{"contactos", "<p>Soporte <b>0981</b></p>"},
                 {"cuenta", {{"saldo", saldo}}},
                 {"estado_cliente", "3"},
                 {"id_cliente", "31"},
                 {"urls_veralto", Json::array()},
                 {"urls_karuvel", Json::array({kActualizar})},
                 {"gananciaMaxima", "250000"},
                 {"teloperadoras", {{"tigo", "0981000003"}}},
                 {"url_carga_personal", "http://127.0.0.1/carga?t={0}&tel={1}&monto={2}"},
                 {"urlWebsocket", "http://127.0.0.1:1/socket.io/"},
                 {"urlNuestraWeb", "http://127.0.0.1/karuvel"}};
    // Only a key at the top level can be left out this way. A balance that cannot be read is made
    // through `saldo` instead, as with "mucho".
    if (!sin.empty()) data.erase(sin);
    return data;
}

class WalletRequests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // The machine goes first, while the server it talks to is still up.
    void TearDown() override { m.reset(); }

    // Has to run before anything that uses m or monedero, since both are null until then. Pass
    // true to let the first balance through to the scene. Replies meant for that balance must be
    // scripted before this call.
    void Maquina(bool primerSaldo = false) {
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl(), primerSaldo);
        monedero = m->ui.GetComponent<Monedero_class>("scripts_y_otros");
        // The "actualizar" refusals below carry this same address, so the page opened is
        // kActualizar whichever of the two lists is read.
        m->datos->urls_karuvel = Json::array({kActualizar});
        // The dropped first balance still reaches the server; later counts start after it.
        if (!primerSaldo) Esperar([&] { return Pedidos("saldoCuentaUsuario") == 1; }, "the first balance");
    }
    bool Esperar(const std::function<bool()>& pred, const char* que) { return m->Esperar(pred, que); }
    // Differs from IsActiveSelf, which the tests use for a panel's own flag. Find's result is used
    // unchecked, so the path has to exist in the scene.
    bool Activo(const char* ruta) const { return m->ui.Find(ruta)->activeInHierarchy(); }
    // Counts every request to the endpoint since the server started. Tests that send several
    // therefore note the count beforehand and wait for it to rise.
    std::size_t Pedidos(const char* endpoint) { return server.Requests(endpoint).size(); }
    // Presses the button component directly instead of going through the driver's Click, so these
    // tests are about what the button does and not about reaching it by touch.
    void Pulsar(const char* boton) { m->ui.GetComponent<engine::ui::Button>(boton)->Press(); }
    // Interstitials asked: shown when one is loaded, else loading one.
    int Anuncios() const { return m->ui.LogCount("Is Load") + m->ui.LogCount("RequestInterstitial"); }

    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
    // Not owned: it points into the scene that m holds and is good only as long as m is.
    Monedero_class* monedero{nullptr};
};

// Each case sets the counters by hand, sends one transfer and reads what reached the server. Every
// reply is a refusal, so no transfer changes the counters, and the figures checked are the ones
// the machine worked out before it heard from the server.
TEST_F(WalletRequests, TheMachineCreditReportedForEachDirectionAndMode) {
    Maquina();
    // Credits, prize and stake are counted in credits, monto in wallet money at 1000 to the
    // credit. credito_maquina is the credit expected after the move, not the one held before it.
    struct Caso {
        const char* nombre;
        const char* endpoint;
        bool promocional;
        int creditos, premio, apuesta;
        double monto;
        const char* monto_enviado;
        const char* credito_maquina;
        const char* bonoUsado;
    };
    // In machine mode the stake counts as credit: 3 + 4 + 2 + 10 = 19. In promotional mode it is
    // reported apart as the bonus used: into the machine 3 + 2 = 5 leaves it out, to the wallet 10
    // - 3 + 2 = 9 adds it back. Halves go to the even number after the sum: 3 + 2.5 = 5.5 gives 6
    // and 3 + 1.5 = 4.5 gives 4, where rounding the amount first would give 5 both times. To the
    // wallet, 10 - 2.5 = 7.5 gives 8.
    const Caso casos[] = {
        {"wallet to machine, 5.5 to the even 6", "tranBilleteraMaquina", false, 3, 0, 0, 2500, "2500", "6", "0"},
        {"wallet to machine, 4.5 to the even 4", "tranBilleteraMaquina", false, 3, 0, 0, 1500, "1500", "4", "0"},
        {"wallet to machine with a prize and a stake", "tranBilleteraMaquina", false, 3, 4, 2, 10000, "10000", "19",
         "0"},
        {"promotional wallet to machine", "tranBilleteraMaquina", true, 3, 0, 2, 2000, "2000", "5", "2"},
        {"machine to wallet", "tranMaquinaBilletera", false, 10, 0, 0, 2500, "2500", "8", "0"},
        {"promotional machine to wallet", "tranMaquinaBilletera", true, 10, 0, 2, 3000, "3000", "9", "2"},
        {"a large amount goes without an exponent", "tranBilleteraMaquina", false, 0, 0, 0, 10000000, "10000000",
         "10000", "0"},
        {"free load", "tranBilleteraMaquinaFree", false, 3, 1, 2, 0, nullptr, "6", "0"},
        {"promotional free load", "tranBilleteraMaquinaFree", true, 3, 1, 2, 0, nullptr, "4", "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.Script(c.endpoint, {StandInReply::Refuse("error", {{"msg", "no"}})});
        m->credito->creditoVirtual = c.creditos;
        m->credito->premioGanado = c.premio;
        m->panel->apuestaJugada = c.apuesta;
        m->credito->MonedaActual = c.promocional ? TipoMoneda::Promocional : TipoMoneda::Virtual;
        // A std::string, because == between two const char pointers would compare addresses and
        // not the text.
        const std::string endpoint = c.endpoint;
        // Several cases share an endpoint, so the count is taken before sending. Otherwise an
        // earlier case's request would end the wait and be read in place of this one.
        const auto antes = Pedidos(c.endpoint);
        if (endpoint == "tranBilleteraMaquina")
            m->servidor->StartPost_Transferencia_bille_juego(c.monto, kCiUsuario, "0", "");
        else if (endpoint == "tranMaquinaBilletera")
            m->servidor->StartPost_Transferencia_juego_bille(c.monto, kCiUsuario, "0", "");
        else m->servidor->StartCargaCreditos();
        ASSERT_TRUE(Esperar([&] { return Pedidos(c.endpoint) > antes; }, c.nombre));
        const auto pedido = server.Requests(c.endpoint).back();
        // Null marks the free load, whose request has no amount at all, as its field list below
        // shows.
        if (c.monto_enviado) {
            EXPECT_EQ(pedido.Field("monto"), c.monto_enviado);
        }
        EXPECT_EQ(pedido.Field("credito_maquina"), c.credito_maquina);
        EXPECT_EQ(pedido.Field("creditoBonoUsado"), c.bonoUsado);
        EXPECT_EQ(pedido.Field("cod_maquina"), kCodigoDispositivo);
        EXPECT_EQ(pedido.Field("billetera"), "0");  // the account id: no reply ever sets it
        ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    }
    m->credito->MonedaActual = TipoMoneda::Virtual;
    // The comparison covers order as well as names, so a field added, dropped or moved fails here.
    // The three requests differ in both: the user goes as id_usu into the machine but as idCliente
    // to the wallet, for example.
    EXPECT_EQ(server.Requests("tranBilleteraMaquina").front().FieldNames(),
              (std::vector<std::string>{"monto", "creditoBonoUsado", "ci_usu", "billetera", "sucursal", "cod_maquina",
                                        "credito_maquina", "idMaquina", "id_usu"}));
    EXPECT_EQ(server.Requests("tranMaquinaBilletera").front().FieldNames(),
              (std::vector<std::string>{"monto", "idCliente", "ci_usu", "billetera", "creditoBonoUsado", "sucursal",
                                        "credito_maquina", "cod_maquina", "idMaquina", "idMf"}));
    EXPECT_EQ(server.Requests("tranBilleteraMaquinaFree").front().FieldNames(),
              (std::vector<std::string>{"creditoBonoUsado", "ci_usu", "billetera", "cod_maquina", "credito_maquina",
                                        "sucursal", "idMaquina", "id_usu", "id_mf"}));
}

// "Todo" moves the whole balance or the whole machine credit; the whole balance offered in credits
// stops at the win limit.
TEST_F(WalletRequests, WholeTransfersSendTheWholeAmount) {
    Maquina();
    // saldo and creditoJuego are wallet money, limite is in credits. `pedir` does whatever the
    // player would do between opening the transfer popup and the request leaving.
    struct Caso {
        const char* nombre;
        const char* abrir;
        double saldo, creditoJuego, limite;
        std::function<void()> pedir;
        const char* endpoint;
        const char* monto;
    };
    // The first two cases send at once, with no question in between. In the third, 900 credits
    // typed would cost 900000 against a balance of 500000. The balance is worth 500 credits, the
    // win limit of 100 cuts that down, and after the confirmation 100 x 1000 = 100000 is sent.
    const Caso casos[] = {
        {"the whole balance", "billetera_juego", 50000, 0, 1e7,
         [&] { monedero->Panel_Transferencia("transferenciaTotal"); }, "tranBilleteraMaquina", "50000"},
        {"the whole machine credit", "juego_billetera", 0, 7000, 1e7,
         [&] { monedero->Panel_Transferencia("transferenciaTotal"); }, "tranMaquinaBilletera", "7000"},
        {"more than the balance, up to the win limit", "billetera_juego", 500000, 0, 100,
         [&] {
             monedero->Panel_Numerico("9");
             monedero->Panel_Numerico("0");
             monedero->Panel_Numerico("0");
             monedero->Panel_Transferencia("aceptar_transferencia");
             EXPECT_EQ(m->Texto(kTexto),
                       "¿Está seguro que desea cargar <color=black>100</color> créditos en la máquina?");
             Pulsar(kDerecho);
         },
         "tranBilleteraMaquina", "100000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.Script(c.endpoint, {StandInReply::Refuse("otro", {{"msg", "no"}})});
        m->credito->SaldoBilletera = c.saldo;
        m->credito->CreditoJuego = c.creditoJuego;
        m->config->limite_pago = c.limite;
        // The label is kept in step with the field, in credits: 7000 shows as 7.
        monedero->input_credito_juego->text = std::to_string(static_cast<int>(c.creditoJuego / 1000));
        // Cancelling first makes each case open the popup afresh, with nothing left from the case
        // before. The direction follows the command after a comma, as in
        // "abrir_pop_up_transferir,juego_billetera".
        monedero->Panel_Transferencia("cancelar_transferencia");
        monedero->Panel_Transferencia(std::string("abrir_pop_up_transferir,") + c.abrir);
        const auto antes = Pedidos(c.endpoint);
        c.pedir();
        // Checked with no frame run in between: the wait has to be up by the time the call
        // returns.
        EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/cargando"));
        ASSERT_TRUE(Esperar([&] { return Pedidos(c.endpoint) > antes; }, c.nombre));
        EXPECT_EQ(server.Requests(c.endpoint).back().Field("monto"), c.monto);
        ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    }
}

// Every failure of a transfer into the machine shows its popup, each button does what it says, and
// nothing is added.
TEST_F(WalletRequests, EachFailureOfATransferShowsItsButtonsAndEachButtonWorks) {
    // The three lines belong to different cases: a count that is negative or too large, a reply
    // with no count, and the "excedido" refusal without its text.
    engine::test::ExpectErrorLog("tranBilleteraMaquina: key \"creditoTotalNuevo\": ");
    engine::test::ExpectErrorLog("tranBilleteraMaquina: missing key \"creditoTotalNuevo\"");
    engine::test::ExpectErrorLog("tranBilleteraMaquina: refusal \"excedido\" without \"msg\"");
    Maquina();
    // Seven credits make the largest case overflow: 7 + 2147483647 is beyond what an int holds.
    // Taken alone, that count would still fit.
    m->credito->creditoVirtual = 7;
    m->credito->SaldoBilletera = 50000;
    // Both texts are read from the program, so rewording them does not break the test. The
    // refusals' own texts are written out in the cases, because they have to be shown just as the
    // server sent them.
    const std::string sinServidor = RequestServer::MessageObject(TypeMessage::NoServer)["msg"];
    const std::string falla = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    // What a button leaves behind. CierraTodo closes the message and the transfer popup,
    // SoloMensaje closes the message and keeps the transfer popup open to change the amount,
    // Reenvia sends the same transfer again, Sale quits the application and Actualiza opens the
    // download page.
    enum class Efecto { CierraTodo, SoloMensaje, Reenvia, Sale, Actualiza };
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string mensaje;
        const char* izquierdo;
        const char* derecho;
        Efecto alIzquierdo, alDerecho;
    };
    const Caso casos[] = {
        {"excedido", StandInReply::Refuse("excedido", {{"msg", "Supera el monto"}}), "Supera el monto",
         "Volver al Menu", "Continuar", Efecto::CierraTodo, Efecto::SoloMensaje},
        {"en_proceso", StandInReply::Refuse("en_proceso", {{"msg", "En proceso"}}), "En proceso", "Volver al Menu",
         "Continuar", Efecto::CierraTodo, Efecto::SoloMensaje},
        {"actualizar", StandInReply::Refuse("actualizar", {{"msg", "Nueva version"}, {"urls", {kActualizar}}}),
         "Nueva version", "Cancelar", "Descargar", Efecto::Sale, Efecto::Actualiza},
        {"another code", StandInReply::Refuse("otro", {{"msg", "No se pudo"}}), "No se pudo", "Atras", "Reintentar",
         Efecto::CierraTodo, Efecto::Reenvia},
        // Without its text a refusal is a fault of the reply: the excess buttons do not come.
        {"excedido without msg", StandInReply::Refuse("excedido", Json::object()), falla, "Atras", "Reintentar",
         Efecto::CierraTodo, Efecto::Reenvia},
        {"dropped connection", StandInReply::Drop(), sinServidor, "Atras", "Reintentar", Efecto::CierraTodo,
         Efecto::Reenvia},
        {"reply without the credits", StandInReply::Ok(Json::object()), falla, "Atras", "Reintentar",
         Efecto::CierraTodo, Efecto::Reenvia},
        {"a negative count", StandInReply::Ok({{"creditoTotalNuevo", "-2147483648"}}), falla, "Atras", "Reintentar",
         Efecto::CierraTodo, Efecto::Reenvia},
        {"more credits than the machine can hold", StandInReply::Ok({{"creditoTotalNuevo", "2147483647"}}), falla,
         "Atras", "Reintentar", Efecto::CierraTodo, Efecto::Reenvia},
    };
    for (const Caso& c : casos) {
        // Pressing one button ends the state the other needs, so every failure is brought about
        // twice, once for each side.
        for (bool izquierdo : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (izquierdo ? ", left" : ", right"));
            // The second reply is there for the retry. Where the button pressed does not send
            // again it stays unused, and ClearScripts at the end of the round keeps it from
            // answering the next one.
            server.Script("tranBilleteraMaquina", {c.respuesta, StandInReply::Refuse("otro", {{"msg", "otra vez"}})});
            monedero->Panel_Transferencia("cancelar_transferencia");
            monedero->Panel_Transferencia("abrir_pop_up_transferir,billetera_juego");
            monedero->Panel_Numerico("5");
            monedero->Panel_Transferencia("aceptar_transferencia");
            // Accepting the amount only puts the question, so nothing has been sent yet. The count
            // taken here is the base for the first request and for the retry.
            const auto antes = Pedidos("tranBilleteraMaquina");
            Pulsar(kDerecho);  // "Si"
            // The wait covers the popup in the frame the transfer leaves.
            EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/cargando"));
            EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Transfiriendo...");
            ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the failure popup"));
            // The 5 typed is in credits and the amount sent is in wallet money, hence 5000.
            EXPECT_EQ(server.Requests("tranBilleteraMaquina").back().Field("monto"), "5000");
            EXPECT_EQ(m->Texto(kTexto), c.mensaje);
            EXPECT_EQ(m->Texto(kIzquierdo), c.izquierdo);
            EXPECT_EQ(m->Texto(kDerecho), c.derecho);
            EXPECT_TRUE(Activo(kIzquierdo));
            EXPECT_TRUE(Activo(kDerecho));
            // By now the reply has been dealt with, so a count added before it was found faulty
            // would show here.
            EXPECT_EQ(m->credito->creditoVirtual, 7);
            EXPECT_EQ(m->credito->SaldoBilletera, 50000);

            // Noted in every round because pages opened earlier may still be in the list. Only the
            // growth by one belongs to this press.
            const auto abiertas = engine::Application::openedUrls().size();
            Pulsar(izquierdo ? kIzquierdo : kDerecho);
            switch (izquierdo ? c.alIzquierdo : c.alDerecho) {
                case Efecto::CierraTodo:
                    EXPECT_FALSE(Activo(kPopup));
                    EXPECT_FALSE(m->ui.IsActiveSelf(kTransferir));
                    break;
                case Efecto::SoloMensaje:
                    EXPECT_FALSE(Activo(kPopup));
                    EXPECT_TRUE(m->ui.IsActiveSelf(kTransferir));
                    break;
                case Efecto::Reenvia:
                    // Still only the first request, which shows that nothing was sent again by
                    // itself while the popup waited for an answer.
                    EXPECT_EQ(Pedidos("tranBilleteraMaquina"), antes + 1);
                    EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/cargando"));
                    ASSERT_TRUE(Esperar([&] { return Pedidos("tranBilleteraMaquina") == antes + 2; }, "the retry"));
                    // The retry keeps the amount of the first attempt; the player does not type it
                    // again.
                    EXPECT_EQ(server.Requests("tranBilleteraMaquina").back().Field("monto"), "5000");
                    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the retry's refusal"));
                    break;
                case Efecto::Sale:
                    EXPECT_TRUE(engine::Application::quitRequested());
                    // Clears the request to quit, so that it does not carry over into the rounds
                    // that follow.
                    engine::Application::Reset();
                    break;
                case Efecto::Actualiza:
                    ASSERT_EQ(engine::Application::openedUrls().size(), abiertas + 1);
                    EXPECT_EQ(engine::Application::openedUrls().back(), kActualizar);
                    break;
            }
            server.ClearScripts();
            // A retry ends with its own refusal on screen. Hiding it gives the next round a closed
            // popup to start from.
            monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
        }
    }
    // Zero after all rounds: the 7 credits were set straight into the counter, so a transfer that
    // had been applied would be the one to write this figure.
    EXPECT_EQ(m->datos->creditoMaquina, 0);
}

// The services wait for a balance that was applied, not for the first one asked. A refused first
// balance must leave them stopped, and the retry must start them exactly once.
TEST_F(WalletRequests, TheFirstBalanceThatFailedStartsTheScenesServicesOnItsRetry) {
    // Scripted before the machine is built, since the scene asks for its first balance as it
    // starts.
    server.Script("saldoCuentaUsuario",
                  {StandInReply::Refuse("otro", {{"msg", "Sin cuenta"}}), StandInReply::Ok(Saldo())});
    Maquina(true);
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    EXPECT_EQ(m->Texto(kTexto), "Sin cuenta");
    EXPECT_EQ(m->Texto(kIzquierdo), "Atras");
    EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
    // A refusal leaves the bets off and asks for no advert, so the single advert counted later can
    // only come from the retry.
    EXPECT_FALSE(Servidor_Slim::isFullInitiate);
    EXPECT_EQ(Anuncios(), 0);

    m->ui.AdvanceSeconds(1.1);  // the wallet opens a second after the scene starts at the earliest
    Pulsar(kDerecho);
    EXPECT_TRUE(m->ui.IsActiveSelf(kPanel));
    ASSERT_TRUE(Esperar([&] { return Servidor_Slim::isFullInitiate; }, "the second balance"));
    EXPECT_FALSE(Activo(kPopup));
    // The bets came on with the scene's services, once.
    EXPECT_EQ(Anuncios(), 1);
    EXPECT_EQ(m->ui.LogCount("ManageLuckyWheel"), 1);
    // From here on the values are those of the second reply, turned from text into numbers where
    // needed. State "3" is the one shown as "Verificado".
    EXPECT_EQ(m->credito->SaldoBilletera, 500000);
    EXPECT_EQ(m->config->limite_pago, 250000);
    EXPECT_EQ(m->config->telSistema["tigo"], "0981000003");
    EXPECT_EQ(Config::urlNuestraWeb, "http://127.0.0.1/karuvel");
    EXPECT_EQ(m->Texto("Canvas/panel_monedero/cabecera/inputEstadoCuenta"), "Verificado");

    // A later refresh does not start them again.
    server.Script("saldoCuentaUsuario", {StandInReply::Ok(Saldo("1250.5"))});
    // A balance with decimals, read with a point whatever the number format on screen. It also
    // differs from 500000, so the wait cannot end on the old value.
    monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    ASSERT_TRUE(Esperar([&] { return m->credito->SaldoBilletera == 1250.5; }, "the refresh"));
    EXPECT_EQ(Anuncios(), 1);
    // The refused one, its retry and this refresh.
    EXPECT_EQ(server.Requests("saldoCuentaUsuario").size(), 3u);
}

// The faults fall into two groups. Without a readable balance, the operators' numbers or the
// realtime address, the reply is refused with the client-fault popup and the bets stay off.
// Without the web site, the win limit or a known account state, the wallet goes on with what it
// has or with a default, and the bets come on.
TEST_F(WalletRequests, BalanceRepliesThatCannotBeAppliedWhole) {
    Maquina();
    struct Caso {
        const char* nombre;
        Json data;
        bool popup;  // the client-fault popup with its way on
        bool apuestas;
        std::function<void()> ademas;
    };
    // These replies keep the key but empty it or give it an odd value, unlike those made with
    // `sin`, where the key is gone.
    Json sinGanancia = Saldo();
    sinGanancia["gananciaMaxima"] = "";
    Json sinEstado = Saldo();
    sinEstado["estado_cliente"] = "";
    Json estadoRaro = Saldo();
    estadoRaro["estado_cliente"] = "9";
    Json saldoMalo = Saldo("mucho");
    const Caso casos[] = {
        {"a balance that is no number", saldoMalo, true, false, {}},
        {"no operators' numbers", Saldo("500000", "teloperadoras"), true, false, {}},
        {"no realtime address", Saldo("500000", "urlWebsocket"), true, false, {}},
        {"no web site", Saldo("500000", "urlNuestraWeb"), false, true, {}},
        {"no win limit", sinGanancia, false, true, [&] { EXPECT_EQ(m->config->limite_pago, 10000000); }},
        {"no account state", sinEstado, false, true,
         [&] {
             EXPECT_EQ(m->datos->estadoUsuario, 2);
             EXPECT_EQ(m->Texto("Canvas/panel_monedero/cabecera/inputEstadoCuenta"), "Rechazado");
         }},
        {"an unknown account state", estadoRaro, false, true,
         [&] {
             EXPECT_EQ(m->datos->estadoUsuario, 0);
             EXPECT_EQ(m->Texto("Canvas/panel_monedero/cabecera/inputEstadoCuenta"), "No validado");
         }},
    };
    // The default state is set to 2 so that the two state cases can be told apart: an empty state
    // takes this default and shows "Rechazado", while the unknown "9" becomes 0 and shows "No
    // validado".
    m->config->estado_default_usu = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Put back in each case, as an earlier reply may have set it. The limit of 1 serves the
        // same end: when 10000000 is found afterwards, this reply put it there.
        Servidor_Slim::isFullInitiate = false;
        m->config->limite_pago = 1;
        server.Script("saldoCuentaUsuario", {StandInReply::Ok(c.data)});
        const auto antes = Pedidos("saldoCuentaUsuario");
        monedero->Panel_actualizar_val_credi("actualizar_valores", "");
        // Three outcomes show no message, so the end is taken from the wait going away. The count
        // is needed too, as the wait may not be showing yet when the check first runs.
        ASSERT_TRUE(Esperar(
            [&] { return Pedidos("saldoCuentaUsuario") > antes && !Activo("Canvas/panel_msg_monedero/cargando"); },
            "the balance"));
        EXPECT_EQ(Activo(kMensaje), c.popup);
        EXPECT_EQ(Servidor_Slim::isFullInitiate, c.apuestas);
        if (c.popup) {
            EXPECT_EQ(m->Texto(kTexto), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
            EXPECT_EQ(m->Texto(kIzquierdo), "Atras");
            EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
        }
        // Empty for the cases with nothing more to check; calling an empty std::function would
        // throw.
        if (c.ademas) c.ademas();
    }

    // "Atras" leaves the wallet closed and the popup gone.
    server.Script("saldoCuentaUsuario",
                  {StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", {kActualizar}}})});
    monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
    EXPECT_EQ(m->Texto(kDerecho), "Descargar");
    server.Script("saldoCuentaUsuario", {StandInReply::Drop()});
    monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    // The "Cancelar" popup of the refusal above may still be showing, so the label is part of the
    // condition. The message alone could end the wait before the new failure arrives.
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje) && m->Texto(kIzquierdo) == "Atras"; }, "the transport failure"));
    Pulsar(kIzquierdo);
    EXPECT_FALSE(Activo(kPopup));
    // After a balance failure "Atras" closes the whole wallet and brings its button back, so the
    // player returns to the machine.
    EXPECT_FALSE(m->ui.IsActiveSelf(kPanel));
    EXPECT_TRUE(m->ui.IsActiveSelf("Canvas/Monedero"));
}

// The server's figure of a transfer to the wallet rules: a pending prize goes into the credit first,
// and a machine that holds fewer credits than were moved ends at none, never below.
TEST_F(WalletRequests, ToTheWalletTheCountersFollowTheServersFigure) {
    // Every case asks for 1000, one credit, while the reply names another figure. Counters that
    // followed the request would end at other values than the ones expected here.
    Maquina();
    struct Caso {
        const char* nombre;
        int creditos, premio;
        const char* movidos;
        int creditosDespues;
        double saldoDespues;
    };
    // A prize of 10 joins 5 credits before 12 are taken, which leaves 3. With 8 moved out of 5 the
    // credit stops at 0, yet the wallet still gains the full 8000 that the server named. An empty
    // figure counts as none moved and is not treated as a fault.
    const Caso casos[] = {
        {"as typed", 10, 0, "4", 6, 4000},
        {"a prize is passed first", 5, 10, "12", 3, 12000},
        {"more than the machine holds", 5, 0, "8", 0, 8000},
        {"no figure moves nothing", 5, 0, "", 5, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m->credito->creditoVirtual = c.creditos;
        m->credito->premioGanado = c.premio;
        m->credito->SaldoBilletera = 0;
        m->juego->habilitar = true;
        server.Script("tranMaquinaBilletera", {StandInReply::Ok({{"creditoTotalNuevo", c.movidos}})});
        // The transfer is followed by a balance request. Dropping it keeps a server balance from
        // overwriting the wallet figure before it is checked.
        server.Script("saldoCuentaUsuario", {StandInReply::Drop()});
        const auto antes = Pedidos("saldoCuentaUsuario");
        m->servidor->StartPost_Transferencia_juego_bille(1000, kCiUsuario, "0", "");
        // The refresh goes out after the transfer's reply has been applied, so its arrival is the
        // sign that the counters are final.
        ASSERT_TRUE(Esperar([&] { return Pedidos("saldoCuentaUsuario") > antes; }, "the refresh after the transfer"));
        EXPECT_EQ(m->credito->creditoVirtual, c.creditosDespues);
        EXPECT_EQ(m->credito->premioGanado, 0);
        EXPECT_EQ(m->credito->SaldoBilletera, c.saldoDespues);
        EXPECT_EQ(m->datos->creditoMaquina, c.creditosDespues);
        EXPECT_EQ(m->Texto("Canvas/maquina/tablero/centro/contadores/credito/digitos"),
                  std::to_string(c.creditosDespues));
        // Lets the dropped refresh finish inside its own case, so that its popup does not turn up
        // in the next one.
        ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refresh's failure"));
        server.ClearScripts();
        m->juego->transferencia_block = false;
    }
    // From the third case: the shortfall is written to the log, as the counters alone would hide
    // it by stopping at 0.
    EXPECT_TRUE(m->ui.LogContains("the server took 8 credits, the machine held 5"));
}

// A count no counter can take is a fault of the reply in every direction: the client-fault popup with
// its way back and its retry, and not a credit, a coin of the wallet or the reported credit moved.
TEST_F(WalletRequests, ACountTheCountersCannotTakeMovesNothing) {
    // Given without an endpoint, because the same fault is expected from all three.
    engine::test::ExpectErrorLog("key \"creditoTotalNuevo\": ");
    Maquina();
    const std::string falla = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    struct Caso {
        const char* endpoint;
        const char* cuenta;
        int creditos;
    };
    // 2147483648 is one more than an int can hold, so it fails on its own. 2147483637 + 10 is
    // exactly the int maximum, 2147483647, and only the prize of 1 takes it over, so the check has
    // to include the prize. -2147483648 is the lowest int and has no positive counterpart, which
    // matters to code that would negate or subtract it.
    const Caso casos[] = {
        {"tranMaquinaBilletera", "-5", 10},          {"tranMaquinaBilletera", "-2147483648", 10},
        {"tranMaquinaBilletera", "2147483648", 10},  {"tranBilleteraMaquina", "-5", 10},
        {"tranBilleteraMaquina", "-2147483648", 10}, {"tranBilleteraMaquina", "2147483647", 10},
        {"tranBilleteraMaquina", "2147483637", 10},  // fits the credits, not the credits with the prize
        {"tranBilleteraMaquinaFree", "-100", 10},    {"tranBilleteraMaquinaFree", "2147483647", 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.cuenta);
        m->credito->creditoVirtual = c.creditos;
        // Each counter gets a value of its own before every case, so a change in any one of them
        // shows. The reported credit of 11 is the 10 credits plus this prize.
        m->credito->premioGanado = 1;
        m->credito->SaldoBilletera = 5000;
        m->credito->CreditoJuego = 10000;
        m->datos->creditoMaquina = 11;
        server.Script(c.endpoint, {StandInReply::Ok({{"creditoTotalNuevo", c.cuenta}})});
        const std::string endpoint = c.endpoint;
        const auto antes = Pedidos(c.endpoint);
        if (endpoint == "tranBilleteraMaquina")
            m->servidor->StartPost_Transferencia_bille_juego(1000, kCiUsuario, "0", "");
        else if (endpoint == "tranMaquinaBilletera")
            m->servidor->StartPost_Transferencia_juego_bille(1000, kCiUsuario, "0", "");
        else m->servidor->StartCargaCreditos();
        // The request is counted as soon as it arrives, before the reply has been read; the
        // message shows that the reply was dealt with.
        ASSERT_TRUE(Esperar([&] { return Pedidos(c.endpoint) > antes && Activo(kMensaje); }, "the fault"));
        EXPECT_EQ(m->Texto(kTexto), falla);
        EXPECT_EQ(m->Texto(kIzquierdo), "Atras");
        EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
        EXPECT_EQ(m->credito->creditoVirtual, c.creditos);
        EXPECT_EQ(m->credito->premioGanado, 1);
        EXPECT_EQ(m->credito->SaldoBilletera, 5000);
        EXPECT_EQ(m->credito->CreditoJuego, 10000);
        EXPECT_EQ(m->datos->creditoMaquina, 11);
        server.ClearScripts();
        // Without this the message of one case would still be up when the next one waits for its
        // own.
        monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
    }
}

}  // namespace
}  // namespace karuvel::test
