// Every screen a player reaches, drawn by the presenter offscreen on a 9:16 phone and on a tall one,
// read back as the player reads it: each text and each control that takes a press lies inside the
// screen, nothing drawn after it covers it in part (what comes over it covers it whole), and each text
// fits its box and is written over its own background only. A fault names the screen, the element and
// what is in its way.

#include "../machine/MaquinaDePrueba.h"
#include "../wheel/RuletaDePrueba.h"
#include "core/WebsocketSharp.h"
#include "machine/Jackpot.h"
#include "machine/MayorMenor.h"
#include "machine/WinAnimations.h"
#include "messaging/Notification.h"
#include "onboarding/Login.h"
#include "platform/device/Adverts.h"
#include "platform/device/LocationService.h"
#include "platform/engine/Screen.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/present/LayoutCheck.h"
#include "platform/present/Presenter.h"
#include "platform/ui/Toggle.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace karuvel::test {
namespace {

using engine::present::LayoutCheck;
using engine::test::StandInReply;
using engine::test::StandInServer;

// The phones the screens are looked at on: the game's reference screen and a taller one.
constexpr std::pair<int, int> kPantallas[] = {{1080, 1920}, {1080, 2340}};

// What was seen wrong, screen by screen.
class Revision {
public:
    // Keeps a reference, not a copy: the presenter has to outlive this object and may still be
    // unstarted when it is bound.
    explicit Revision(engine::present::Presenter& presenter) : m_presenter(presenter) {}

    // Surveys what the presenter shows at this moment and files each fault under the screen's
    // name. It never fails the test itself, so one bad screen does not hide the faults of those
    // after it.
    void Mirar(const std::string& pantalla) {
        // Read at each look rather than kept from the constructor: the fixture builds this object
        // before SetUp starts the presenter with the phone's size.
        const int ancho = m_presenter.width(), alto = m_presenter.height();
        for (const std::string& falla : LayoutCheck::Faults(m_presenter.Survey(), ancho, alto))
            m_fallas.push_back(pantalla + ": " + falla);
        m_vistas.push_back(pantalla);
        // With KARUVEL_SCREENSHOT_DIR set, each screen looked at is written there too.
        if (const char* dir = std::getenv("KARUVEL_SCREENSHOT_DIR"); dir && *dir) {
            // The size is part of the name so that the two phones do not overwrite each other's
            // pictures: "the login" on the first phone becomes layout-1080x1920-the-login.png.
            std::string nombre = "layout-" + std::to_string(ancho) + "x" + std::to_string(alto) + "-";
            // Spaces, apostrophes and the like become hyphens, so "the double-up's outcome" ends
            // as the-double-up-s-outcome. The cast is needed because isalnum is undefined for a
            // negative char.
            for (char c : pantalla) nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
            // A directory that is already there is no error; one that cannot be made throws, which
            // ends the test as failed.
            std::filesystem::create_directories(dir);
            m_presenter.SavePng((std::filesystem::path(dir) / (nombre + ".png")).string());
        }
    }

    const std::vector<std::string>& fallas() const { return m_fallas; }
    const std::vector<std::string>& vistas() const { return m_vistas; }

    // Puts a line break before each fault, so the list starts below gtest's own message; with no
    // faults the text is empty.
    std::string Informe() const {
        std::string texto;
        for (const std::string& f : m_fallas) texto += "\n  " + f;
        return texto;
    }

private:
    engine::present::Presenter& m_presenter;
    std::vector<std::string> m_fallas;
    std::vector<std::string> m_vistas;
};

// A scene lays itself out for the screen it is composed on: each phone gets its own run.
class ScreenLayoutIntegrationTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // The screen and the presenter take the same size, so the layout is composed and surveyed on
    // equal terms. If the presenter does not start, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        const auto [ancho, alto] = GetParam();
        engine::Screen::SetResolution(ancho, alto, false);
        ASSERT_TRUE(presenter.Start({.window = false, .width = ancho, .height = alto}));
    }
    // What was seen wrong is reported however far the walk through the screens went.
    void TearDown() override {
        // EXPECT and not ASSERT: an ASSERT would return here when there are faults and leave the
        // presenter running.
        EXPECT_TRUE(revision.fallas().empty()) << revision.Informe();
        presenter.Stop();
    }

    // Declared before revision, which binds to it: members are built in this order and destroyed
    // in reverse, so the reference stays valid throughout.
    engine::present::Presenter presenter;
    Revision revision{presenter};
};

TEST_P(ScreenLayoutIntegrationTest, TheOnboardingScreensAndTheirPopup) {
    // The onboarding scene runs on a fake client in place of the process-wide one; the previous
    // client is held to be put back at the end.
    auto http = std::make_shared<engine::net::FakeHttpClient>();
    auto previo = engine::net::SetHttp(http);
    engine::Settings::Get().Set("device-code", "0123456789abcdef");
    engine::Settings::Get().Set("location", "disabled");
    // The service is built from the settings, so it has to be installed after "location" is set to
    // disabled.
    engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    {
        // The driver lives in its own block so that it and its scene are gone before the client,
        // the settings and the location service they used are put back.
        engine::test::UiDriver ui;
        // Set again between building the driver and composing the scene, so that the layout is
        // made for this phone whatever size the driver's construction left.
        engine::Screen::SetResolution(GetParam().first, GetParam().second, false);
        ui.RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        ui.LoadScene(kOnboardingSceneIndex);
        ui.Step();
        auto* login = ui.GetComponent<Login>("scripts");
        ASSERT_NE(login, nullptr);
        revision.Mirar("the app login's loading popup");
        // Labels, callbacks and flags are matched by position, two of each here. The callbacks are
        // empty because the popup is only looked at, never pressed.
        login->Panel_msg_login(true, "No se pudo establecer conexión con el servidor",
                               {"Salir del Juego", "Reintentar"}, {[] {}, [] {}}, {true, true}, false);
        revision.Mirar("the message popup");
        // Taken down before the walk goes on, or the popup would lie over each of the canvases
        // that follow.
        login->Panel_msg_login(false, "", {}, {}, {}, false);

        // Shows one canvas with the given panels open, lets one frame pass and looks at it. The
        // panels are switched on directly instead of through the presses that lead to them, so no
        // form has to be filled in to reach a screen.
        auto mostrar = [&](const std::string& canvas, const std::vector<std::string>& paneles, const std::string& que) {
            // Exactly one of the three canvases stays on; the comparison is by text, since canvas
            // is a std::string.
            for (const char* c : {"canvas_alta_maquina", "canvas_login", "canvas_pre_registrado"})
                ui.Get(c)->SetActive(canvas == c);
            for (const std::string& p : paneles) ui.Get(canvas + "/" + p)->SetActive(true);
            ui.Step();
            revision.Mirar(que);
            // The panels are closed again but the canvas is left on: the next call's loop switches
            // it off if another is wanted.
            for (const std::string& p : paneles) ui.Get(canvas + "/" + p)->SetActive(false);
        };
        mostrar("canvas_alta_maquina", {}, "the game types");
        mostrar("canvas_alta_maquina", {"panelElegirMoneda"}, "the currency choice");
        mostrar("canvas_alta_maquina", {"panelAltaMaquina"}, "the machine registration");
        // Both panels are opened, so the confirmation is checked over the registration form that
        // lies behind it.
        mostrar("canvas_alta_maquina", {"panelAltaMaquina", "panel_confir_maquina"}, "the registration's confirmation");
        mostrar("canvas_login", {}, "the login");
        mostrar("canvas_login", {"panel_registrar"}, "the registration");
        mostrar("canvas_login", {"panel_camera"}, "the camera consent");
        mostrar("canvas_login", {"panelVerifTelefono"}, "the phone verification");
        mostrar("canvas_login", {"panel_verificacion"}, "the account verification");
        mostrar("canvas_pre_registrado", {}, "the occasional player");
    }
    // These are process-wide, so whatever is left here would reach the next test. The settings are
    // reset before the location service is rebuilt from them, and the static instance is cleared
    // so that nothing takes this run's object for a live one.
    engine::net::SetHttp(previo);
    engine::Settings::Get().Reset();
    engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    Dont_Destroy_datos::instance = nullptr;
}

// One long run through the machine, the wallet and the wheels. Credit, open panels and the play's
// state carry over from step to step, so each step closes what it opened and a new one must fit
// the state left at its place.
TEST_P(ScreenLayoutIntegrationTest, TheMachineTheWalletAndEveryPanelAndPopupOverThem) {
    StandInServer server;
    StandInServer::Options opciones;
    // In demo mode the server answers by itself what the test does not script, such as the
    // double-up.
    opciones.demo = true;
    ASSERT_TRUE(server.Start(opciones));
    // Taken from the started server and set before the machine connects its socket; it is static,
    // hence the clearing at the end.
    Config::urlWebSocket = server.RealtimeUrl();
    engine::Settings::Get().Set("advert-seconds", "2");
    {
        // Declared after the server and in an inner block, so the machine is torn down while the
        // server still runs and before the settings are reset.
        MaquinaDePrueba m(server.BaseUrl(), true, "", GetParam());
        // Opens the realtime channel on which the wheels are granted near the end of the walk.
        WebsocketSharp::instanceWebSocket->Conectar();
        ASSERT_TRUE(m.Esperar([&] { return Servidor_Slim::isFullInitiate; }, "the first balance"));
        // The first balance shows an interstitial.
        ASSERT_TRUE(m.Esperar([] { return engine::device::Adverts::Get().IsOverlayShown(); }, "the advert"));
        revision.Mirar("an advert");
        // The advert's start was awaited first on purpose: "not shown" is also true before it
        // appears, and this wait alone could pass too early.
        ASSERT_TRUE(m.Esperar([] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end"));
        ASSERT_TRUE(m.Esperar([&] { return !m.ui.Find("Canvas/panel_msg_monedero")->activeSelf(); }, "the balance"));
        m.credito->AgregarCredito(200, TipoMoneda::Virtual);
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the machine at rest");

        // A play that wins on the pear: mid-play, the prize, then the double-up.
        server.Script("addJugada", {StandInReply::Ok(engine::test::RespuestaJugada({.panel = 19, .multA = 2}, 801))});
        // The bets have to include the pear: the scripted reply stops there, and the prize it pays
        // is what leads to the double-up below.
        m.Apostar("btn_pera", 3);
        m.Apostar("btn_karuvel", 2);
        revision.Mirar("the bets placed");
        // The machine's controls are worked with a press and a release, unlike the wallet's
        // buttons, which take a Click.
        ASSERT_TRUE(m.ui.Press("Canvas/controles/btn_jugar"));
        m.ui.Release("Canvas/controles/btn_jugar");
        m.ui.AdvanceSeconds(0.5);
        revision.Mirar("the board running");
        ASSERT_TRUE(m.Esperar([] { return Servidor_Slim::stateConnection; }, "the play's reply"));
        // The rest of the play is the machine's own: frames of a tenth of a second see it through.
        ASSERT_TRUE(m.ui.RunUntil([&] { return m.ui.TriggerListenerState("Canvas/controles/btn_doblar", 0) == 2; }, 60,
                                  "the prize won", 0.1));
        m.ui.AdvanceSeconds(0.5);
        revision.Mirar("the prize won");
        ASSERT_TRUE(m.ui.Press("Canvas/controles/btn_doblar"));
        m.ui.Release("Canvas/controles/btn_doblar");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the double-up");
        {
            // The help proposes the low side: its two lamps, over the counters, lit together.
            auto* mayorMenor = m.ui.GetComponent<MayorMenor>("scripts_y_otros");
            ASSERT_NE(mayorMenor, nullptr);
            // The lamps' own states are kept and put back after the look, so the double-up goes on
            // as the game left it. No frame is stepped in between, which leaves the game no chance
            // to change them.
            std::vector<bool> antes;
            for (std::size_t i = 0; i < mayorMenor->panelDoblar.size(); ++i) {
                antes.push_back(mayorMenor->panelDoblar[i]->activeSelf());
                // Entries 0 and 1 go on and those from 2 upwards go off, whatever was lit before.
                mayorMenor->panelDoblar[i]->SetActive(i < 2);
            }
            revision.Mirar("the double-up proposing the low side");
            for (std::size_t i = 0; i < antes.size(); ++i) mayorMenor->panelDoblar[i]->SetActive(antes[i]);
        }
        ASSERT_TRUE(m.ui.Press("Canvas/controles/img_mayor"));
        m.ui.Release("Canvas/controles/img_mayor");
        ASSERT_TRUE(m.Esperar([] { return Servidor_Slim::stateConnection; }, "the double-up's reply"));
        m.ui.AdvanceSeconds(3.0, 0.1);
        revision.Mirar("the double-up's outcome");
        // Won or lost (the demo draws it), the play ends with the play button, which collects what is
        // left; each press waits for the button to be on again.
        auto terminar = [&] {
            // A lost play has no prize and returns without a press once it is finished. A won one
            // is collected by the first press, and the second pass then finds a prize of 0 and
            // returns. The check comes before the press because a press with nothing to collect
            // could start another play.
            for (int vez = 0; vez < 4; ++vez) {
                // At most 900 frames of a tenth of a second, so 90 seconds of play for each press.
                for (int k = 0; k < 900 && m.ui.TriggerListenerState("Canvas/controles/btn_jugar", 0) != 2; ++k)
                    m.ui.AdvanceSeconds(0.1, 0.1);
                if (m.credito->premioGanado == 0 && Management_game::isFinished) return;
                m.ui.Press("Canvas/controles/btn_jugar");
                m.ui.Release("Canvas/controles/btn_jugar");
                m.ui.AdvanceSeconds(3.0, 0.1);
            }
        };
        terminar();

        // A stop on the bonus panel: the blue pot's payout with its message over the machine.
        server.Script("addJugada",
                      {StandInReply::Ok(engine::test::RespuestaJugada({.panel = 15, .cr = {1, 5, 9}}, 802))});
        // Topped up because the credit left by the double-up is not known: its outcome is drawn.
        m.credito->AgregarCredito(100, TipoMoneda::Virtual);
        ASSERT_TRUE(m.ui.RunUntil([&] { return m.ui.TriggerListenerState("Canvas/apuestas/btn_uva", 0) == 2; }, 60,
                                  "the bet buttons on", 0.1));
        m.ui.AdvanceSeconds(1.0, 0.1);
        m.Apostar("btn_uva", 2);
        m.ui.Step(3);
        // Two presses on the grape must make exactly 2. A press not taken would give less, and
        // bets left over from the first play would give more.
        ASSERT_EQ(m.panel->totalapuesta, 2) << "the bets of the bonus play";
        ASSERT_TRUE(m.ui.Press("Canvas/controles/btn_jugar"));
        m.ui.Release("Canvas/controles/btn_jugar");
        ASSERT_TRUE(m.Esperar([] { return Servidor_Slim::stateConnection; }, "the bonus play's reply"));
        // Frames of 0.05 seconds, finer than elsewhere, stop the run soon after the message opens,
        // so the half second that follows still finds it on screen.
        ASSERT_TRUE(
            m.ui.RunUntil([&] { return m.ui.IsActive("Canvas/mensaje_bonus"); }, 60, "the pot's message", 0.05));
        m.ui.AdvanceSeconds(0.5, 0.05);
        revision.Mirar("the blue pot's payout");
        terminar();

        // The promotion overlay with its bursts, up to its close control.
        auto* jackpot = m.ui.GetComponent<Jackpot>("scripts_y_otros");
        ASSERT_NE(jackpot, nullptr);
        auto* win = jackpot->win.Get();
        ASSERT_NE(win, nullptr);
        // Called directly, with no server message behind it. The text is long on purpose as a
        // layout case: it has to fit its box on both phones.
        jackpot->WinProm("Ganaste una moto 0 km en el sorteo de fin de mes del club, retirala en tu local");
        m.ui.AdvanceSeconds(2.5);
        revision.Mirar("the promotion overlay");
        // The second look comes 4.5 seconds after the overlay opened, the first having been at
        // 2.5.
        m.ui.AdvanceSeconds(2.0);
        revision.Mirar("the promotion overlay's bursts");
        ASSERT_TRUE(m.Esperar([&] { return m.ui.IsActive("Canvas/promocion/salir_panel"); },
                              "the overlay's close control", 40));
        revision.Mirar("the promotion overlay with its close control");
        // The overlay has to be left before the wallet opens, or it would still lie over the
        // screens to come.
        win->SalirPanel();
        m.ui.Step();

        auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
        ASSERT_NE(monedero, nullptr);
        // The popup stays up while the wallet waits for the server, so its closing marks the
        // reply. Call this right after the action that raises it. A wait that runs out fails the
        // test but returns only from this lambda, and the walk goes on.
        auto esperarPopup = [&](const char* que) {
            ASSERT_TRUE(m.Esperar([&] { return !m.ui.Find("Canvas/panel_msg_monedero")->activeSelf(); }, que));
        };
        m.ui.AdvanceSeconds(1.2);
        monedero->Panel_monedero("abrir");
        m.ui.Step();
        // Looked at one frame after opening, before the reply is awaited, to catch the wallet with
        // its waiting popup still up.
        revision.Mirar("the wallet asking its balance");
        esperarPopup("the wallet's balance");
        revision.Mirar("the wallet");

        // The popup's one-button form: the first label is empty and its flag false. The question
        // below uses both buttons.
        monedero->PanelMsjMonedero(true, "Limite de ganancia alcanzada\nDebe transferir su credito a su billetera",
                                   {"", "Despositar en \nBilletera"}, {[] {}, [] {}}, {false, true}, false);
        revision.Mirar("the message popup");
        monedero->PanelMsjMonedero(true, "¿Desea transferir 20.000 Gs. a la máquina?", {"No", "Si"}, {[] {}, [] {}},
                                   {true, true}, false);
        revision.Mirar("the question popup");
        monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);

        monedero->Panel_Transferencia("abrir_pop_up_transferir,billetera_juego");
        m.ui.Step();
        revision.Mirar("the transfer keypad");
        monedero->Panel_Transferencia("cancelar_transferencia");
        m.ui.Click("Canvas/panel_monedero/panel_opciones/btnCobrarCredito");
        m.ui.Step();
        revision.Mirar("the collect-all popup");
        monedero->Panel_Transferencia("cerrarMontoRetirar");

        monedero->Cargar_billetera("m_cargar_billetera");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the load menu");
        // The keypad is reached by real clicks through the menu and the question after it, with a
        // second allowed after each for the panels to settle.
        m.ui.Click("Canvas/panel_monedero/panel_cargar/pila/menu/btnTmCarga");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the load's next step");
        m.ui.Click("Canvas/panel_monedero/panel_cargar/pila/pregunta_tigo_money/validacionTieneBilleTmCarga");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the load keypad");
        if (m.ui.Find("Canvas/panel_msg_monedero")->activeSelf()) {
            // The step asks first; under its question is the keypad.
            monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
            m.ui.Step();
            revision.Mirar("the load keypad without its question");
        }
        monedero->Cargar_billetera("cerrar");
        // Switched off directly as well, so that nothing of the load is left on screen with the
        // withdrawal panel.
        m.ui.Get("Canvas/panel_monedero/panel_cargar")->SetActive(false);
        m.ui.Step();

        monedero->Extraer_Credito("m_extraer_billetera");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the withdrawal menu");
        m.ui.Click("Canvas/panel_monedero/panel_extraer/pila/menu/btnTmExtraccion");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the withdrawal's next step");
        m.ui.Click("Canvas/panel_monedero/panel_extraer/pila/telefono_tigo_money/validacionTieneBilleTmExtrac");
        m.ui.AdvanceSeconds(1.0);
        // Here the question, if there is one, is looked at and closed first, so "the withdrawal
        // keypad" is seen without it on either path.
        if (m.ui.Find("Canvas/panel_msg_monedero")->activeSelf()) {
            revision.Mirar("the withdrawal's question");
            monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
            m.ui.Step();
        }
        revision.Mirar("the withdrawal keypad");
        m.ui.Get("Canvas/panel_monedero/panel_extraer")->SetActive(false);
        m.ui.Step();

        monedero->PanelCuenta("abrir");
        m.ui.Step();
        revision.Mirar("the account menu");
        // The three panels of the account menu are opened over it in turn, each closed before the
        // next, and the menu itself is closed last.
        monedero->Panel_Datos_personales("abrir");
        m.ui.Step();
        revision.Mirar("the personal data");
        monedero->Panel_Datos_personales("cerrar");
        monedero->Panel_Cambiar_Contasena("abrir");
        m.ui.Step();
        revision.Mirar("the password change");
        monedero->Panel_Cambiar_Contasena("cerrar");
        monedero->PanelEstadoCuenta("abrir");
        m.ui.Step();
        revision.Mirar("the account state");
        monedero->PanelEstadoCuenta("cerrar");
        monedero->PanelCuenta("cerrar");

        monedero->PanelConfiguracion("abrir");
        m.ui.Step();
        revision.Mirar("the options");
        monedero->Panel_Movimientos("abrir");
        // The movements, the exchange rate and the saved plays are asked of the server and need
        // this wait; the panels followed by a single Step are ready after one frame.
        esperarPopup("the movements");
        revision.Mirar("the movements");
        monedero->Panel_Movimientos("cerrar");
        monedero->PanelCambio("abrir");
        esperarPopup("the exchange rate");
        revision.Mirar("the currency exchange");
        monedero->PanelCambio("cerrar");
        monedero->Panel_Ultimas_jugadas("abrir");
        esperarPopup("the saved plays");
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the saved plays");
        monedero->Panel_Ultimas_jugadas("cerrar");
        monedero->PanelEnlaces("abrir");
        m.ui.Step();
        revision.Mirar("the links");
        monedero->TablaPago("abrir");
        m.ui.Step();
        revision.Mirar("the pay table");
        monedero->TablaPago("cerrar");
        monedero->PanelEnlaces("menuPrincipal");
        // The links were left through "menuPrincipal", so the options are opened again before the
        // support form.
        monedero->PanelConfiguracion("abrir");
        monedero->InformeUsuario("abrir");
        m.ui.Step();
        revision.Mirar("the support form");
        monedero->InformeUsuario("volverMenu");
        monedero->Juego_responsable("abrir");
        m.ui.Step();
        revision.Mirar("the responsible gaming");
        monedero->Juego_responsable("autoExclusionAbrir");
        m.ui.Step();
        revision.Mirar("the self-exclusion");
        monedero->Juego_responsable("autoExclusionCerrar");
        monedero->Juego_responsable("cerrar");
        monedero->Panel_Cerrar_Sesion("abrir");
        m.ui.Step();
        revision.Mirar("the log-out question");
        // Cancelled and not accepted: the club, the notifications and the wheels below still need
        // the player's session.
        monedero->Panel_Cerrar_Sesion("cancelar_mensaje");
        monedero->PanelConfiguracion("menuPrincipal");
        m.ui.Step();

        // The terms, as the first frame opens them when the accepted versions are old.
        monedero->panel_opciones->SetActive(false);
        monedero->panelTerminosCondiciones->SetActive(true);
        m.ui.Step();
        revision.Mirar("the terms");
        // Ticks the box only to have its mark drawn and checked; the terms are not accepted, and
        // the panel is switched off by hand.
        monedero->toggleTerminosCondiciones->SetIsOn(true);
        m.ui.Step();
        revision.Mirar("the terms with a box ticked");
        monedero->panelTerminosCondiciones->SetActive(false);
        monedero->panel_opciones->SetActive(true);
        // The wallet is closed to uncover the machine, whose club button is pressed next.
        monedero->Panel_monedero("cerrar");
        m.ui.Step();

        m.ui.Press("Canvas/btn_club");
        m.ui.Release("Canvas/btn_club");
        esperarPopup("the club status");
        revision.Mirar("the club");
        m.ui.Click("Canvas/panel_club_veralto/btn_volver");
        m.ui.Step();

        auto* centro = m.ui.GetComponent<Notification>("Canvas/notificaciones");
        ASSERT_NE(centro, nullptr);
        centro->OpenNotificationMenu();
        m.ui.Step();
        revision.Mirar("the notification menu");
        centro->CloseNotificationMenu();
        m.ui.Step();

        // A play-count wheel and a time wheel: the list of pending wheels, then a wheel open.
        PartesRuleta ruleta(m);
        for (const Json& r : {Ruleta({.id = 40, .porJugada = true}), Ruleta({.id = 41})}) {
            // The command travels as text inside a one-element JSON array. The result of 1
            // confirms that the machine's socket, and no other, was there to receive it.
            ASSERT_EQ(server.EmitRealtime("captureCommand", Json::array({Comando(r).dump()})), 1);
            ASSERT_TRUE(m.Esperar([&] { return m.ui.LogContains("Nueva Ruleta"); }, "the granted wheel"));
            // Without this the second wheel's wait would be met at once by the line logged for the
            // first.
            m.ui.ClearLogs();
        }
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the machine with wheels pending");
        ruleta.registro->AbrirPanel();
        m.ui.AdvanceSeconds(1.0);
        revision.Mirar("the list of wheels");
        ruleta.registro->CerrarPanel();
        m.ui.AdvanceSeconds(1.0);
        ruleta.manage->OpenPanel();
        m.ui.AdvanceSeconds(2.0);
        // EXPECT, so a wheel that did not open is reported and the screen is still looked at.
        EXPECT_TRUE(m.ui.IsActive(kPanelRuleta));
        revision.Mirar("a wheel");
    }
    Config::urlWebSocket.clear();
    engine::Settings::Get().Reset();
}

// Runs both tests once for each entry of kPantallas, so a phone added there gets the whole walk.
// The suffix, such as 1080x1920, replaces gtest's index; it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutIntegrationTest, ::testing::ValuesIn(kPantallas), [](const auto& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
});

}  // namespace
}  // namespace karuvel::test
