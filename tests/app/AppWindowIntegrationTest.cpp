// The app in a real window on a virtual X display, played as a player plays it: every tap and key is
// made by the X server (XTest) and reaches the app through its window's event queue, the presenter's
// input routing and the hit test. One road from the login screen to a doubled prize and the account
// panel, against the stand-in game server in its demo mode (the play and the double-up scripted so the
// road has a prize to double). After each step the test reads what is on the screen: the UI tree (the
// credit, the stakes, which panel is open) and the drawn pixels.

#include "onboarding/Login.h"
#include "platform/device/Adverts.h"
#include "platform/device/LocationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/media/Image.h"
#include "platform/present/Presenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "support/AppSettings.h"
#include "support/PlayReply.h"
#include "support/Screenshot.h"
#include "support/StandInServer.h"
#include "support/UiDriver.h"
#include "support/VirtualDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// The X client libraries keep per-display allocations to exit, some from modules the leak checker
// cannot name; leaks of our own code are checked by the headless tests, which load none of them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace karuvel::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::test::StandInReply;
using engine::test::StandInServer;

constexpr const char* kCodigo = "0123456789abcdef";
constexpr int kAncho = 1080;  // the window: a tall phone's screen, one pixel per canvas unit
constexpr int kAlto = 2340;

constexpr const char* kUsuario = "canvas_login/panel_login/input_usuario";
constexpr const char* kPassword = "canvas_login/panel_login/input_password_login";
constexpr const char* kPopupLogin = "canvas_msg_login/panel_msg_login";
constexpr const char* kBilletera = "Canvas/panel_monedero";
constexpr const char* kTerminos = "Canvas/panel_monedero/panelTerminosCondiciones";
constexpr const char* kOpciones = "Canvas/panel_monedero/panel_opciones";
constexpr const char* kTransferir = "Canvas/panel_monedero/pop_up_transferir";
constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kMonedero = "Canvas/Monedero";
constexpr const char* kCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";
constexpr const char* kPremio = "Canvas/maquina/tablero/centro/contadores/premio/digitos";
constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kMayor = "Canvas/controles/img_mayor";

struct Rgb {
    int r, g, b;
};

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Available()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
        ASSERT_TRUE(display.Start(1280, 2400)) << "Xvfb did not start";
        input = std::make_unique<engine::test::XInput>(display.display());
        if (!*input) GTEST_SKIP() << "no XTest on the virtual display (package libxtst6)";
        StandInServer::Options options;
        options.demo = true;
        ASSERT_TRUE(server.Start(options));
        engine::test::UseStandIn(server, kCodigo);
        engine::Settings::Get().Set("advert-seconds",
                                    "1");  // the first balance's advert takes every tap while it shows
        ui = std::make_unique<engine::test::UiDriver>();
        ui->RegisterScene(kBootSceneIndex, "boot", ComposeBootScene);
        ui->RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        ui->RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
        ASSERT_TRUE(presenter.Start({.window = true, .width = kAncho, .height = kAlto}));
        ASSERT_TRUE(presenter.windowed());
    }
    void TearDown() override {
        presenter.Stop();
        ui.reset();
        engine::Settings::Get().Reset();
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    }

    // Frames on the manual clock with real time in between, for the server and the X server.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ui->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool Until(const std::function<bool()>& pred, const std::string& what, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "timed out waiting for " << what;
                return false;
            }
            Frames(1);
        }
        return true;
    }
    // Frames for `seconds` of real time: the wallet's own wait is measured on the local clock.
    void EsperarReal(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) Frames(1);
    }
    bool Activo(const char* path) const {
        GameObject* o = ui->Find(path);
        return o && o->activeInHierarchy();
    }

    // Canvas units to window pixels (the root canvas scales the reference screen to the window).
    float Escala() const { return engine::ui::Canvas::RootCanvases().front()->scaleFactor(); }
    int PixelX(float x) const { return static_cast<int>(std::lround(x * Escala())); }
    int PixelY(float y) const { return kAlto - 1 - static_cast<int>(std::lround(y * Escala())); }

    // A tap at the centre of what `path` shows, as the player sees it: the X server moves the pointer
    // there and presses and releases its button a few frames apart.
    void Tocar(const std::string& path) {
        auto* rt = ui->GetComponent<engine::ui::RectTransform>(path);
        ASSERT_NE(rt, nullptr) << path;
        ASSERT_TRUE(rt->gameObject()->activeInHierarchy()) << path << " is not on the screen";
        const Vector2 c = rt->WorldCenter();
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(presenter.sdlWindow(), &wx, &wy);
        const int x = PixelX(c.x), y = PixelY(c.y);
        ASSERT_TRUE(input->Press(wx + x, wy + y));
        Frames(4);
        ASSERT_TRUE(input->Release(wx + x, wy + y));
        Frames(4);
    }
    // Keys typed into whatever has the keyboard.
    void Escribir(const std::string& texto) {
        ASSERT_TRUE(input->Type(texto));
        Frames(4);
    }

    // The drawn frame at a canvas point.
    Rgb Pixel(Vector2 p) const {
        const engine::media::Image frame = presenter.Frame();
        const auto* px = frame.Pixel(PixelX(p.x), PixelY(p.y));
        return {px[0], px[1], px[2]};
    }
    // The colour of `path`'s own image is what the screen shows just inside its left and right edges
    // and at its centre line: nothing is drawn over it there.
    ::testing::AssertionResult Descubierto(const std::string& path) const {
        auto* rt = ui->GetComponent<engine::ui::RectTransform>(path);
        auto* image = ui->GetComponent<engine::ui::Image>(path);
        if (!rt || !image) return ::testing::AssertionFailure() << "no image at " << path;
        const engine::ui::Rect r = rt->WorldRect();
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        for (float fx : {0.01f, 0.5f, 0.99f})
            for (float fy : {0.1f, 0.9f}) {
                const Vector2 p{r.x + fx * r.width, r.y + fy * r.height};
                const Rgb got = Pixel(p);
                if (std::abs(got.r - byte(image->color.r)) > 8 || std::abs(got.g - byte(image->color.g)) > 8 ||
                    std::abs(got.b - byte(image->color.b)) > 8)
                    return ::testing::AssertionFailure() << path << " is covered at (" << p.x << ", " << p.y
                                                         << "): " << got.r << "," << got.g << "," << got.b;
            }
        return ::testing::AssertionSuccess();
    }
    // Pixels darker than the field's own colour along its centre line: typed text drawn in it.
    int PixelesDeTexto(const std::string& path) const {
        const engine::ui::Rect r = ui->GetComponent<engine::ui::RectTransform>(path)->WorldRect();
        const engine::media::Image frame = presenter.Frame();
        int n = 0;
        const int y = PixelY(r.y + r.height / 2);
        for (int x = PixelX(r.x) + 2; x < PixelX(r.xMax()) - 2; ++x) {
            const auto* px = frame.Pixel(x, y);
            n += px[0] < 128 ? 1 : 0;
        }
        return n;
    }
    engine::ui::InputField* Campo(const char* path) const { return ui->GetComponent<engine::ui::InputField>(path); }
    float AlturaPanelLogin() const { return ui->Get("canvas_login/panel_login")->transform().localPosition.y; }

    void Captura(const char* nombre) {
        presenter.RenderNow();
        engine::test::SaveScreenshotIfAsked(presenter, nombre);
    }

    engine::test::VirtualDisplay display;
    std::unique_ptr<engine::test::XInput> input;
    StandInServer server;
    std::unique_ptr<engine::test::UiDriver> ui;
    engine::present::Presenter presenter;
};

TEST_F(AppWindowTest, APlayerSignsInLoadsCreditsPlaysDoublesUpAndLooksAtTheAccount) {
    ui->LoadScene(kBootSceneIndex);
    ASSERT_TRUE(Until([&] { return Activo("canvas_login") && !Activo(kPopupLogin); }, "the login screen"));
    Frames(2);
    Captura("login.png");  // the one picture of docs/screenshots this road is the source of

    // The user id: the panel rises while it is edited, and the field stays clear of the top row.
    Tocar(kUsuario);
    ASSERT_TRUE(Until([&] { return Campo(kUsuario)->isFocused(); }, "the user id's edit"));
    EXPECT_FLOAT_EQ(AlturaPanelLogin(), Login::kAlturaPanelEscribiendo);
    Escribir("ana");
    ASSERT_TRUE(Until([&] { return Campo(kUsuario)->text() == "ana"; }, "the typed user id"));
    Frames(2);
    EXPECT_TRUE(Descubierto(kUsuario));
    EXPECT_GT(PixelesDeTexto(kUsuario), 0) << "the typed user id is drawn";

    // The password field, tapped while the user id is edited: the edit moves there.
    Tocar(kPassword);
    ASSERT_TRUE(Until([&] { return Campo(kPassword)->isFocused(); }, "the password's edit"));
    EXPECT_FALSE(Campo(kUsuario)->isFocused());
    EXPECT_FLOAT_EQ(AlturaPanelLogin(), Login::kAlturaPanelEscribiendo);
    Escribir("clave");
    ASSERT_TRUE(Until([&] { return Campo(kPassword)->text() == "clave"; }, "the typed password"));
    EXPECT_EQ(Campo(kUsuario)->text(), "ana");
    Frames(2);
    EXPECT_TRUE(Descubierto(kPassword));
    EXPECT_GT(PixelesDeTexto(kPassword), 0) << "the password's stars are drawn";

    Tocar("canvas_login/panel_login/btn_ingresar");
    ASSERT_TRUE(Until([&] { return !server.Requests("loginUser").empty(); }, "the user login"));
    const auto login = server.Requests("loginUser").front();
    EXPECT_EQ(login.Field("ci_usu"), "ana");
    EXPECT_EQ(login.Field("password"), "clave");

    // The machine scene opens the wallet on the terms; both are accepted once the advert has gone.
    ASSERT_TRUE(Until(
        [&] { return engine::SceneManager::GetActiveScene().buildIndex() == kMachineSceneIndex && Activo(kTerminos); },
        "the machine scene on the terms"));
    ASSERT_TRUE(Until([&] { return Servidor_Slim::isFullInitiate && !Activo(kPopup); }, "the first balance"));
    ASSERT_TRUE(Until([&] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end"));
    Frames(2);
    EXPECT_TRUE(Descubierto(kTerminos));
    Tocar(std::string(kTerminos) + "/toggleTerminosCondiciones");
    Tocar(std::string(kTerminos) + "/togglePoliticaPrivacidad");
    EXPECT_TRUE(ui->GetComponent<engine::ui::Toggle>(std::string(kTerminos) + "/toggleTerminosCondiciones")->isOn());
    EXPECT_TRUE(ui->GetComponent<engine::ui::Toggle>(std::string(kTerminos) + "/togglePoliticaPrivacidad")->isOn());
    Tocar(std::string(kTerminos) + "/btn_aceptar");
    ASSERT_TRUE(Until([&] { return !Activo(kBilletera); }, "the terms accepted"));
    EXPECT_EQ(ui->TextOf(kCredito), "0");

    // Fifty credits from the wallet, typed on the keypad.
    EsperarReal(1.1);  // the wallet opens only a second after the last bet press (or the scene's start)
    Tocar(kMonedero);
    ASSERT_TRUE(Until([&] { return Activo(kBilletera) && !Activo(kPopup); }, "the open wallet"));
    Frames(2);
    EXPECT_TRUE(Activo(kOpciones));
    EXPECT_EQ(ui->TextOf("Canvas/panel_monedero/cabecera/input_credito_juego"), "0");
    Tocar(std::string(kOpciones) + "/btn_cargar_credito");
    ASSERT_TRUE(Activo(kTransferir));
    EXPECT_EQ(ui->TextOf(std::string(kTransferir) + "/caja/Texto_ingresar_monto"), "Cargar Crédito");
    Tocar(std::string(kTransferir) + "/caja/teclado/tecla_5");
    Tocar(std::string(kTransferir) + "/caja/teclado/tecla_0");
    EXPECT_EQ(ui->TextOf(std::string(kTransferir) + "/caja/input_monto_transferir_cre"), "50");
    Tocar(std::string(kTransferir) + "/caja/btn_aceptar");
    ASSERT_TRUE(Activo("Canvas/panel_msg_monedero/mensaje"));
    EXPECT_EQ(ui->TextOf("Canvas/panel_msg_monedero/mensaje/texto_msg"),
              "¿Está seguro que desea realizar esta operación?");
    Tocar("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    ASSERT_TRUE(Until([&] { return ui->TextOf(kCredito) == "50" && !Activo(kPopup); }, "the fifty credits"));
    EXPECT_EQ(ui->TextOf("Canvas/panel_monedero/cabecera/input_credito_juego"), "50");
    EXPECT_EQ(server.Requests("tranBilleteraMaquina").at(0).Field("credito_maquina"), "50");
    Tocar(std::string(kOpciones) + "/btn_cerrar_monedero");
    ASSERT_TRUE(Until([&] { return !Activo(kBilletera) && Activo(kMonedero); }, "the closed wallet"));

    // Stakes on two fruits: three taps on the pear, one on the cherry, each a credit.
    server.Script("addJugada", {StandInReply::Ok(engine::test::RespuestaJugada({.panel = 19, .multA = 2}, 9001))});
    for (int i = 0; i < 3; ++i) Tocar("Canvas/apuestas/btn_pera");
    Tocar("Canvas/apuestas/btn_cereza");
    EXPECT_EQ(ui->TextOf("Canvas/apuestas/apuesta_pera"), "3");
    EXPECT_EQ(ui->TextOf("Canvas/apuestas/apuesta_cereza"), "1");
    EXPECT_EQ(ui->TextOf(kCredito), "46");

    // Play: the stakes go out in the server's order, and pear 3 on its large panel with the first
    // multiplier at 2 pays 3 x 40.
    Tocar(kJugar);
    ASSERT_TRUE(Until([&] { return !server.Requests("addJugada").empty(); }, "the play request"));
    EXPECT_EQ(server.Requests("addJugada").at(0).Field("apuesta"), R"(["0","0","0","3","0","0","0","1"])");
    EXPECT_EQ(ui->TextOf("Canvas/apuestas/apuesta_pera"), "3");  // shown while the board runs
    ASSERT_TRUE(Until([&] { return ui->TextOf(kPremio) == "120" && ui->TriggerListenerState(kMayor, 0) == 2; },
                      "the prize and the double-up offered"));
    EXPECT_EQ(ui->TextOf(kCredito), "46");

    // Double up on high; the server draws high.
    server.Script("addJugadaDoblado",
                  {StandInReply::Ok({{"sorteos", {{"sorteo_oportunidad", "3"}, {"sorteo_doblado", "2"}}}})});
    Tocar(kMayor);
    ASSERT_TRUE(Until([&] { return !server.Requests("addJugadaDoblado").empty(); }, "the double-up request"));
    EXPECT_EQ(server.Requests("addJugadaDoblado").at(0).Field("apuesta"), R"(["0","1"])");
    EXPECT_EQ(ui->TriggerListenerState(kMayor, 0), 0);  // the choice is made once
    ASSERT_TRUE(Until([&] { return ui->TextOf(kPremio) == "240"; }, "the doubled prize"));
    EXPECT_EQ(ui->TextOf(kCredito), "46");

    // The account panel, opened and closed from the wallet.
    ASSERT_TRUE(Until([&] { return ui->TriggerListenerState(kMonedero, 0) == 2; }, "the wallet button back on"));
    EsperarReal(1.1);
    Tocar(kMonedero);
    ASSERT_TRUE(Until([&] { return Activo(kBilletera) && !Activo(kPopup); }, "the open wallet"));
    Tocar(std::string(kOpciones) + "/btn_mi_cuenta");
    ASSERT_TRUE(Activo("Canvas/panel_monedero/panelCuenta"));
    EXPECT_FALSE(Activo(kOpciones));
    Frames(2);
    EXPECT_TRUE(Descubierto("Canvas/panel_monedero/panelCuenta/btn_volver"));
    Tocar("Canvas/panel_monedero/panelCuenta/btn_volver");
    EXPECT_FALSE(Activo("Canvas/panel_monedero/panelCuenta"));
    EXPECT_TRUE(Activo(kOpciones));
    Tocar(std::string(kOpciones) + "/btn_cerrar_monedero");
    ASSERT_TRUE(Until([&] { return !Activo(kBilletera) && Activo(kMonedero); }, "the closed wallet"));
    EXPECT_EQ(ui->TextOf(kPremio), "240");
}

}  // namespace
}  // namespace karuvel::test
