// The wallet against the stand-in game server in its demo mode: from app start to a played and settled
// play (the machine scene's first balance brings the bets on), and money moved both ways between the
// wallet and the machine, checked on the wallet, the counters and the requests the server received
// after each step. With KARUVEL_SCREENSHOT_DIR set, the open wallet and the transfer popup are also
// written there as wallet-open.png and wallet-transfer.png.

#include "../machine/MaquinaDePrueba.h"
#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "platform/device/Adverts.h"
#include "platform/device/LocationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Culture.h"
#include "platform/ui/Toggle.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "support/AppSettings.h"
#include "support/StandInServer.h"
#include "support/UiDriver.h"
#include "wallet/Monedero_class.h"

#include "platform/media/Image.h"
#include "platform/present/Presenter.h"
#include "platform/ui/RectTransform.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <chrono>
#include <functional>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;

constexpr const char* kCodigo = "0123456789abcdef";
constexpr const char* kMonedero = "Canvas/Monedero";
constexpr const char* kPanel = "Canvas/panel_monedero";
constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";

class WalletFromAppStart : public ::testing::Test {
protected:
    void SetUp() override {
        StandInServer::Options options;
        options.demo = true;
        ASSERT_TRUE(server.Start(options));
        engine::test::UseStandIn(server, kCodigo);
        Config::idAndroid = kCodigo;
        Dont_Destroy_datos::instance = nullptr;
        ui.RegisterScene(kBootSceneIndex, "boot", ComposeBootScene);
        ui.RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        ui.RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
    }
    void TearDown() override {
        Servidor_Slim::isFullInitiate = false;
        Management_game::isFinished = true;
        Dont_Destroy_datos::instance = nullptr;
        Config::idAndroid.reset();
        engine::Settings::Get().Reset();
        engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    }

    bool Until(const std::function<bool()>& pred, const char* what, double seconds = 20) {
        return ui.RunUntilRealTime(pred, seconds, what, std::chrono::microseconds(500));
    }
    bool Activo(std::string_view path) const {
        engine::GameObject* objeto = ui.Find(path);
        return objeto && objeto->activeInHierarchy();
    }

    StandInServer server;
    engine::test::UiDriver ui;
};

TEST_F(WalletFromAppStart, TheOccasionalPlayerGetsTheFirstBalanceFreeCreditAndASettledPlay) {
    engine::Settings::Get().Set("advert-seconds", "1");  // the next advert is loaded by the free credit
    ui.LoadScene(kBootSceneIndex);
    ASSERT_TRUE(Until([&] { return Activo("canvas_login") && !Activo("canvas_msg_login/panel_msg_login"); },
                      "the login screen"));
    ui.Click("canvas_login/panel_login/btn_jugador_ocasional");
    ui.Click("canvas_pre_registrado/btn_jugador_ocasional");
    ASSERT_TRUE(Until(
        [&] {
            return engine::SceneManager::GetActiveScene().buildIndex() == kMachineSceneIndex &&
                   Activo("scripts_y_otros");
        },
        "the machine scene"));

    // The first frame asks the first balance, showing the wait; the bets stay off until it is applied.
    ASSERT_TRUE(Until([&] { return server.Requests("saldoCuentaUsuario").size() == 1; }, "the first balance"));
    const auto saldo = server.Requests("saldoCuentaUsuario").front();
    EXPECT_EQ(saldo.FieldNames(),
              (std::vector<std::string>{"id_cliente", "razon_cliente", "ruc_cliente", "cod_maquina", "credito_maquina",
                                        "creditoBonoUsado", "creditoBonoUsu", "idMfisica", "idMaquina"}));
    EXPECT_EQ(saldo.Field("ruc_cliente"), kCodigo);
    EXPECT_EQ(saldo.Field("cod_maquina"), kCodigo);
    ASSERT_TRUE(Until([&] { return Servidor_Slim::isFullInitiate; }, "the first balance applied"));
    EXPECT_FALSE(Activo(kPopup));
    // The reply starts the scene's services: the user is announced on the realtime channel.
    EXPECT_EQ(server.WaitForRealtimeEvents("addUser", 1).size(), 1u);
    EXPECT_TRUE(engine::device::Adverts::Get().IsOverlayShown());  // the first balance's advert
    EXPECT_EQ(ui.TextOf("Canvas/panel_monedero/cabecera/input_credito_billetera"), "500,000.00");
    EXPECT_EQ(ui.TextOf("Canvas/panel_monedero/cabecera/inputEstadoCuenta"), "Verificado");

    // New terms: the wallet opened on them at the first frame; the player accepts both.
    ASSERT_TRUE(Activo("Canvas/panel_monedero/panelTerminosCondiciones"));
    ui.Click("Canvas/panel_monedero/panelTerminosCondiciones/toggleTerminosCondiciones");
    ui.Click("Canvas/panel_monedero/panelTerminosCondiciones/btn_aceptar");
    EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/mensaje"));  // one toggle is not enough
    ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    ui.Click("Canvas/panel_monedero/panelTerminosCondiciones/togglePoliticaPrivacidad");
    ui.Click("Canvas/panel_monedero/panelTerminosCondiciones/btn_aceptar");
    EXPECT_FALSE(Activo(kPanel));
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string("versionTerminosCondiciones") + kCodigo), "1");

    // The occasional player cannot move wallet money, but may load the free credit.
    ui.AdvanceSeconds(1.5);
    ui.Click(kMonedero);
    ASSERT_TRUE(Activo(kPanel));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the wallet's balance"));
    ui.Click("Canvas/panel_monedero/panel_opciones/btn_cargar_credito");
    EXPECT_FALSE(Activo("Canvas/panel_monedero/pop_up_transferir"));
    EXPECT_FALSE(Activo(kPopup));
    ui.Click("Canvas/panel_monedero/panel_opciones/btn_credito_gratis");
    EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/cargando"));
    ASSERT_TRUE(Until([&] { return ui.TextOf(kCredito) == "100"; }, "the free credit"));
    EXPECT_TRUE(engine::device::Adverts::Get().IsOverlayShown());  // the free credit's advert
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the balance after the free credit"));
    EXPECT_EQ(ui.TextOf("Canvas/panel_monedero/cabecera/input_credito_juego"), "100");
    ui.Click("Canvas/panel_monedero/panel_opciones/btn_cerrar_monedero");
    EXPECT_TRUE(Activo(kMonedero));

    // The bets are on: three on the pear, and a play that the server settles.
    EXPECT_EQ(ui.TriggerListenerState("Canvas/apuestas/btn_pera", 0), 2);
    for (int i = 0; i < 3; ++i) {
        ui.Press("Canvas/apuestas/btn_pera");
        ui.Release("Canvas/apuestas/btn_pera");
    }
    EXPECT_EQ(ui.TextOf(kCredito), "97");
    ui.Step(3);
    ui.Press("Canvas/controles/btn_jugar");
    ui.Release("Canvas/controles/btn_jugar");
    ASSERT_TRUE(Until([&] { return server.Requests("addJugada").size() == 1; }, "the play request"));
    EXPECT_EQ(server.Requests("addJugada").front().Field("apuestaTotal"), "3");
    ASSERT_TRUE(Until([&] { return Servidor_Slim::stateConnection; }, "the settled play"));
}

// A registered player moves money into the machine, part of it back and then the rest with the
// take-out panel, all by tapping; the demo server keeps the wallet in step.
class WalletRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        StandInServer::Options options;
        options.demo = true;
        ASSERT_TRUE(server.Start(options));
        ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        Config::formatoMonedaBilletera = "N2";
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl(), true);
        engine::Settings::Get().Set("advert-seconds", "1");  // the first balance's advert goes soon
    }
    void TearDown() override {
        m.reset();
        presenter.Stop();
        Config::formatoMonedaBilletera.clear();
    }
    bool Until(const std::function<bool()>& pred, const char* what) { return m->Esperar(pred, what); }
    bool Activo(const char* ruta) const { return m->ui.Find(ruta)->activeInHierarchy(); }
    void Tocar(const std::string& ruta) { ASSERT_TRUE(m->ui.Click("Canvas/panel_monedero/" + ruta)) << ruta; }
    std::string Saldo() const { return m->Texto("Canvas/panel_monedero/cabecera/input_credito_billetera"); }
    engine::test::StandInRequest Ultimo(const char* endpoint) { return server.Requests(endpoint).back(); }
    // Taps "Si" (or "Aceptar") on the confirmation and waits until the transfer and its balance are in.
    void ConfirmarYEsperar(const char* endpoint, const char* credito) {
        const auto saldos = server.Requests("saldoCuentaUsuario").size();
        ASSERT_TRUE(m->ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg"));
        EXPECT_TRUE(Activo("Canvas/panel_msg_monedero/cargando"));
        EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Transfiriendo...");
        ASSERT_TRUE(Until([&] { return m->Texto(kCredito) == credito; }, endpoint));
        ASSERT_TRUE(Until([&] { return server.Requests("saldoCuentaUsuario").size() > saldos && !Activo(kPopup); },
                          "the balance after the transfer"));
        EXPECT_FALSE(m->ui.IsActiveSelf("Canvas/panel_monedero/pop_up_transferir"));
        EXPECT_EQ(m->Texto("Canvas/panel_monedero/cabecera/input_credito_juego"), credito);
        EXPECT_EQ(Ultimo("saldoCuentaUsuario").Field("credito_maquina"), credito);
    }
    void Captura(const char* nombre) {
        presenter.RenderNow();
        engine::test::SaveScreenshotIfAsked(presenter, nombre);
    }

    StandInServer server;
    engine::present::Presenter presenter;
    std::unique_ptr<MaquinaDePrueba> m;
};

TEST_F(WalletRoundTrip, MoneyGoesIntoTheMachineAndBackWithTheWalletInStep) {
    ASSERT_TRUE(Until([&] { return Servidor_Slim::isFullInitiate; }, "the first balance"));
    EXPECT_EQ(Saldo(), "500,000.00");
    ASSERT_TRUE(Until([&] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end"));
    m->ui.AdvanceSeconds(1.1);
    ASSERT_TRUE(m->ui.Press(kMonedero));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the wallet's balance"));
    Captura("wallet-open.png");

    // Fifty credits into the machine.
    Tocar("panel_opciones/btn_cargar_credito");
    ASSERT_TRUE(m->ui.IsActiveSelf("Canvas/panel_monedero/pop_up_transferir"));
    EXPECT_EQ(m->Texto("Canvas/panel_monedero/pop_up_transferir/caja/Texto_ingresar_monto"), "Cargar Crédito");
    Tocar("pop_up_transferir/caja/teclado/tecla_5");
    Tocar("pop_up_transferir/caja/teclado/tecla_0");
    EXPECT_EQ(m->Texto("Canvas/panel_monedero/pop_up_transferir/caja/input_monto_transferir_cre"), "50");
    EXPECT_EQ(m->Texto("Canvas/panel_monedero/pop_up_transferir/caja/input_monto_transferir_gs"), "50,000.00");
    Captura("wallet-transfer.png");
    Tocar("pop_up_transferir/caja/btn_aceptar");
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"),
              "¿Está seguro que desea realizar esta operación?");
    ConfirmarYEsperar("tranBilleteraMaquina", "50");
    EXPECT_EQ(Ultimo("tranBilleteraMaquina").Field("monto"), "50000");
    EXPECT_EQ(Ultimo("tranBilleteraMaquina").Field("credito_maquina"), "50");
    EXPECT_EQ(Saldo(), "450,000.00");
    EXPECT_EQ(m->credito->creditoVirtual, 50);

    // Twenty back to the wallet.
    Tocar("panel_opciones/btn_retirar_credito");
    EXPECT_EQ(m->Texto("Canvas/panel_monedero/pop_up_transferir/caja/Texto_ingresar_monto"), "Retirar Crédito");
    Tocar("pop_up_transferir/caja/teclado/tecla_2");
    Tocar("pop_up_transferir/caja/teclado/tecla_0");
    Tocar("pop_up_transferir/caja/btn_aceptar");
    ConfirmarYEsperar("tranMaquinaBilletera", "30");
    EXPECT_EQ(Ultimo("tranMaquinaBilletera").Field("monto"), "20000");
    EXPECT_EQ(Ultimo("tranMaquinaBilletera").Field("credito_maquina"), "30");
    EXPECT_EQ(Saldo(), "470,000.00");

    // The rest with the take-out panel.
    Tocar("panel_opciones/btnCobrarCredito");
    ASSERT_TRUE(m->ui.IsActiveSelf("Canvas/panel_monedero/panelMontoRetirar"));
    Tocar("panelMontoRetirar/caja/btn_retirar_todo");
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"),
              "¿Está seguro que desea transferir <color=black>30</color> a su billetera?");
    ConfirmarYEsperar("tranMaquinaBilletera", "0");
    EXPECT_EQ(Ultimo("tranMaquinaBilletera").Field("monto"), "30000");
    EXPECT_EQ(Saldo(), "500,000.00");
    EXPECT_EQ(m->datos->creditoMaquina, 0);
}

}  // namespace
}  // namespace karuvel::test
