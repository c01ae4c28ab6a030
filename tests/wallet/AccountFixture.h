/*
 * Sets up a gtest fixture that starts a game server, registers a machine and a player over HTTP,
 * and prepares an app run whose preferences hold that player's login. SetUp() ends in NewRun(),
 * which builds the driver and its scenes but loads none; a test then calls StartApp() and
 * OpenWallet(), or UntilWalletOpen() for both. The app keeps much of its state in statics, so
 * NewRun() clears what a restart would lose and TearDown() puts back the rest. The server lives
 * through the whole test, so what it stores carries over from one run to the next.
 */
#pragma once
// A registered player, "ana", whose kept login takes the app straight into the machine scene against
// the stand-in game server in its demo mode; the terms are already accepted, so the wallet opens on
// its options. For the roads of the wallet's account and option screens.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "machine/Management_game.h"
#include "platform/device/LocationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Culture.h"
#include "platform/ui/InputField.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "support/AppSettings.h"
#include "support/StandInServer.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karuvel::test {

using Names = std::vector<std::string>;
using Json = engine::test::Json;

// Used both to register the machine and as Config::idAndroid, so the app presents the code the
// server knows.
inline constexpr const char* kCodigo = "0123456789abcdef";
inline constexpr const char* kPanel = "Canvas/panel_monedero";
inline constexpr const char* kOpciones = "Canvas/panel_monedero/panel_opciones";
inline constexpr const char* kPopup = "Canvas/panel_msg_monedero";
// A child of kPopup: while a request runs, the popup can be active with its loading view and this
// one not. Waiting for a reply's message therefore means waiting for kMensaje, and waiting for the
// popup to close means kPopup.
inline constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
inline constexpr const char* kBotonIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
inline constexpr const char* kBotonDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";

class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::test::StandInServer::Options options;
        options.demo = true;
        ASSERT_TRUE(server.Start(options));
        engine::test::UseStandIn(server, kCodigo);
        Config::idAndroid = kCodigo;
        // The machine and the player are known to the server; the player registered with a password.
        const std::string alta =
            std::string("cod_maquina=") + kCodigo + "&id_local=3&tokenAndroid=&password=" + Config::MachinePassword();
        ASSERT_TRUE(
            server.Fetch("POST", "/server/public/api/addMaquinas", alta, "application/x-www-form-urlencoded").answered);
        ASSERT_TRUE(server
                        .Fetch("POST", "/server/public/api/addUsuario",
                               "nickname=ana&password=clave-ana&codPaisTelefono=595&telefono_usu=981123456&email=ana%"
                               "40correo.test",
                               "application/x-www-form-urlencoded")
                        .answered);
        // Comes after the registration because it ends by clearing the request log; tests count
        // only what the app sends.
        NewRun(false);
    }

    void TearDown() override {
        // The driver goes before the statics are changed. These outlive the fixture, and without
        // the resets the next test in the same process would start with this one's values.
        driver.reset();
        Servidor_Slim::isFullInitiate = false;
        Management_game::isFinished = true;
        Dont_Destroy_datos::instance = nullptr;
        Config::idAndroid.reset();
        engine::Settings::Get().Reset();
        engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    }

    // A fresh app run. With `keepPreferences` the kept login and the accepted terms survive it, as
    // the preference store does on a phone; otherwise "ana" is the kept login with her password.
    void NewRun(bool keepPreferences) {
        std::string sesion = "ana";
        std::string clave = Encrypt::EncryptAes("clave-ana", Config::KeyEncrypt());
        // Read before the driver is replaced and written back after the new one exists, so the
        // login carries over whatever the change of driver does to the store.
        if (keepPreferences) {
            sesion = engine::PlayerPrefs::GetString("sesionIniciada", "");
            clave = engine::PlayerPrefs::GetString("userPassword:", "");
        }
        driver.reset();
        // Cleared so that StartApp() waits for this run's start and is not satisfied by the flag
        // of the run before.
        Servidor_Slim::isFullInitiate = false;
        Dont_Destroy_datos::instance = nullptr;
        driver = std::make_unique<engine::test::UiDriver>();
        driver->RegisterScene(kBootSceneIndex, "boot", ComposeBootScene);
        driver->RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        driver->RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
        engine::PlayerPrefs::SetString("sesionIniciada", sesion);
        engine::PlayerPrefs::SetString("userPassword:", clave);
        // The key is a prefix followed by the user id, here "ana". Both keys are written in either
        // mode; a test that logs in under another id must set its own pair.
        engine::PlayerPrefs::SetString("versionTerminosCondicionesana", "1");
        engine::PlayerPrefs::SetString("versionPoliticaPrivacidadana", "1");
        // After a restart the log holds only the new run's requests, so a test can expect exactly
        // one loginUser.
        server.ClearRequests();
    }

    engine::test::UiDriver& ui() { return *driver; }
    const engine::test::UiDriver& ui() const { return *driver; }

    // The limit counts real seconds, not the scene time that AdvanceSeconds() moves.
    bool Until(const std::function<bool()>& pred, const char* what, double seconds = 20) {
        return ui().RunUntilRealTime(pred, seconds, what, std::chrono::microseconds(500));
    }
    bool Activo(std::string_view path) const {
        engine::GameObject* objeto = ui().Find(path);
        // A path that finds nothing also counts as inactive, so a false result does not show that
        // the object exists.
        return objeto && objeto->activeInHierarchy();
    }

    // Boot to a settled machine scene on the kept login.
    void StartApp() {
        ui().LoadScene(kBootSceneIndex);
        ASSERT_TRUE(Until(
            [&] {
                return engine::SceneManager::GetActiveScene().buildIndex() == kMachineSceneIndex &&
                       Servidor_Slim::isFullInitiate;
            },
            "the machine scene"));
    }
    void OpenWallet() {
        // The app must already be in the machine scene, as StartApp() leaves it. The panel is
        // expected right after the click, while the balance arrives later and its popup closes
        // then.
        ui().AdvanceSeconds(1.5);
        ui().Click("Canvas/Monedero");
        ASSERT_TRUE(Activo(kPanel));
        ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the wallet's balance"));
    }
    void UntilWalletOpen() {
        StartApp();
        OpenWallet();
        ASSERT_TRUE(Activo(kOpciones));
    }

    void SetText(const std::string& path, const std::string& texto) {
        engine::GameObject* objeto = ui().Find(path);
        ASSERT_TRUE(objeto) << path;
        // The object must carry an InputField; only its existence is checked before the component
        // is used.
        objeto->GetComponent<engine::ui::InputField>()->SetText(texto);
    }

    // The popup's message view with its captions; `shown` are the two buttons' flags.
    void ExpectMessage(const std::string& msg, const std::string& izquierda, const std::string& derecha,
                       std::vector<bool> shown = {true, true}) {
        EXPECT_TRUE(Activo(kMensaje)) << msg;
        EXPECT_EQ(ui().TextOf(std::string(kMensaje) + "/texto_msg"), msg);
        EXPECT_EQ(Activo(kBotonIzquierdo), shown[0]) << msg;
        EXPECT_EQ(Activo(kBotonDerecho), shown[1]) << msg;
        // A caption is compared only for a visible button, so callers pass "" for a hidden one:
        // {false, true} checks the right caption alone. `shown` needs two entries, left then
        // right.
        if (shown[0]) {
            EXPECT_EQ(ui().TextOf(kBotonIzquierdo), izquierda) << msg;
        }
        if (shown[1]) {
            EXPECT_EQ(ui().TextOf(kBotonDerecho), derecha) << msg;
        }
    }

    std::optional<std::string> KeptPassword() {
        // Uses the key NewRun() encrypts with. An empty result never equals an expected password,
        // so a failed decryption fails the comparison too.
        return Encrypt::TryDecryptAes(engine::PlayerPrefs::GetString("userPassword:"), Config::KeyEncrypt());
    }

    engine::test::StandInServer server;
    // Declared after the server, so it is destroyed first even when TearDown() has not reset it.
    std::unique_ptr<engine::test::UiDriver> driver;
};

}  // namespace karuvel::test
