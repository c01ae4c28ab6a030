// The roads from app start to the machine scene against the stand-in game server in its demo mode:
// boot scene, onboarding scene, machine scene. Each road checks the requests a player's device sends,
// in order and field by field, the screens it passes, and the preference keys it leaves behind.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "onboarding/Codigo_qr.h"
#include "platform/device/LocationService.h"
#include "platform/device/Permissions.h"
#include "platform/device/ScriptedLocation.h"
#include "platform/device/Vibration.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/QrCode.h"
#include "platform/media/QrScanner.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Culture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "support/AppSettings.h"
#include "support/StandInServer.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Names = std::vector<std::string>;

constexpr const char* kCodigo = "0123456789abcdef";
constexpr const char* kPopup = "canvas_msg_login/panel_msg_login";

class OnboardingRoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInServer::Options options;
        options.demo = true;
        ASSERT_TRUE(server.Start(options));
        engine::test::UseStandIn(server, kCodigo);
        Config::idAndroid = kCodigo;  // what the scene's Config reads; the expectations need it first
        NewRun();
    }

    // A fresh app run: runtime, data folder and records (the server keeps what it was told).
    void NewRun() {
        driver.reset();
        Dont_Destroy_datos::instance = nullptr;
        driver = std::make_unique<engine::test::UiDriver>();
        driver->RegisterScene(kBootSceneIndex, "boot", ComposeBootScene);
        driver->RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        driver->RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
        server.ClearRequests();
    }
    void TearDown() override {
        driver.reset();
        Dont_Destroy_datos::instance = nullptr;
        Config::idAndroid.reset();
        engine::Settings::Get().Reset();
        engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    }

    engine::test::UiDriver& U() { return *driver; }

    // Frames on the manual clock, with real time in between for the server; `pred` is read every few
    // milliseconds (it may ask the server). A test failure at the limit.
    bool Until(const std::function<bool()>& pred, const char* what, double seconds = 20) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        auto nextCheck = Clock::now();
        while (true) {
            if (Clock::now() >= nextCheck) {
                if (pred()) return true;
                nextCheck = Clock::now() + std::chrono::milliseconds(10);
            }
            if (Clock::now() > end) {
                ADD_FAILURE() << "timed out waiting for " << what;
                return false;
            }
            U().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Names Endpoints() {
        Names names;
        for (const auto& r : server.Requests()) names.push_back(r.endpoint);
        return names;
    }

    // The device signs in as a machine, registering first when the server does not know it, and the
    // login screen then waits for the player.
    void UntilLoginWaits() {
        U().LoadScene(kBootSceneIndex);
        Until([&] { return Activo("canvas_login") && !Activo(kPopup); }, "the login screen");
        EXPECT_FALSE(U().IsActiveSelf("canvas_alta_maquina"));
        EXPECT_FALSE(U().IsActiveSelf("canvas_pre_registrado"));
    }

    bool Activo(std::string_view path) const {
        engine::GameObject* objeto = driver->Find(path);
        return objeto && objeto->activeInHierarchy();
    }

    // The game data start the machine scene's load; its game-server client then starts with the
    // session store that came across, signed in, and asks the wallet for the first balance (the
    // balance request itself is the wallet's).
    void UntilMachineScene() {
        Until(
            [&] {
                return engine::SceneManager::GetActiveScene().buildIndex() == kMachineSceneIndex &&
                       Activo("scripts_y_otros");
            },
            "the machine scene");
        U().Step(3);
        EXPECT_TRUE(U().LogContains("We have permission to access external storage!"));
        Until([&] { return !server.Requests("saldoCuentaUsuario").empty(); }, "the first balance");
        ASSERT_TRUE(Dont_Destroy_datos::instance);
        EXPECT_FALSE(Dont_Destroy_datos::instance->Key.empty());
        EXPECT_GT(Dont_Destroy_datos::instance->idMaquina, 0);
        EXPECT_FALSE(Activo("canvas_login"));
    }

    void RegisterMachineBeforehand() {
        const std::string form =
            std::string("cod_maquina=") + kCodigo + "&id_local=3&tokenAndroid=&password=" + Config::MachinePassword();
        auto reply = server.Fetch("POST", "/server/public/api/addMaquinas", form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply.answered);
        server.ClearRequests();
    }

    std::optional<std::string> KeptPassword() {
        return Encrypt::TryDecryptAes(engine::PlayerPrefs::GetString("userPassword:"), Config::KeyEncrypt());
    }

    engine::test::StandInRequest OnlyRequest(const std::string& endpoint) {
        auto requests = server.Requests(endpoint);
        EXPECT_EQ(requests.size(), 1u) << endpoint;
        return requests.empty() ? engine::test::StandInRequest{} : requests.front();
    }

    StandInServer server;
    std::unique_ptr<engine::test::UiDriver> driver;
};

TEST_F(OnboardingRoadsTest, KnownDeviceWithAKeptLoginGoesStraightToTheMachineScene) {
    RegisterMachineBeforehand();
    // The token the push service gave an earlier run is stored; this run's service hands the same one
    // again, whether before or after the machine login is built.
    engine::PlayerPrefs::SetString("tokenFCM", "token-de-prueba");
    engine::Settings::Get().Set("push-token", "token-de-prueba");
    engine::PlayerPrefs::SetString("sesionIniciada", "ana");
    engine::PlayerPrefs::SetString("userPassword:", Encrypt::EncryptAes("clave-ana", Config::KeyEncrypt()));

    U().LoadScene(kBootSceneIndex);
    UntilMachineScene();

    const Names endpoints = Endpoints();
    ASSERT_GE(endpoints.size(), 4u);
    EXPECT_EQ(Names(endpoints.begin(), endpoints.begin() + 4),
              (Names{"loginApp", "loginMaquina", "loginUser", "datosMaquina"}));

    const auto app = OnlyRequest("loginApp");
    EXPECT_EQ(app.FieldNames(), Names{"codMaquina"});
    EXPECT_EQ(app.Field("codMaquina"), kCodigo);
    const auto maquina = OnlyRequest("loginMaquina");
    EXPECT_EQ(maquina.FieldNames(), (Names{"codigo_maquina", "contrasena", "id_juego", "tokenAndroid"}));
    EXPECT_EQ(maquina.Field("contrasena"), Config::MachinePassword());
    EXPECT_EQ(maquina.Field("id_juego"), "1");  // the first game type, pressed by the app login
    EXPECT_EQ(maquina.Field("tokenAndroid"), "token-de-prueba");
    const auto usuario = OnlyRequest("loginUser");
    EXPECT_EQ(usuario.FieldNames(),
              (Names{"ci_usu", "password", "idMaquina", "codigo_maquina", "idMaquina", "sucursal", "lat", "lon"}));
    EXPECT_EQ(usuario.Field("ci_usu"), "ana");
    EXPECT_EQ(usuario.Field("password"), "clave-ana");
    EXPECT_EQ(usuario.FieldAll("idMaquina").size(), 2u);
    EXPECT_EQ(usuario.Field("lat"), "");  // location off: 0 goes as the empty text
    EXPECT_EQ(usuario.Field("lon"), "");
    const auto datos = OnlyRequest("datosMaquina");
    EXPECT_EQ(datos.FieldNames(), (Names{"codigo_maquina", "idMaquina"}));
    EXPECT_EQ(datos.Field("idMaquina"), usuario.Field("idMaquina"));

    // The app login opened the realtime channel on the address of its reply.
    EXPECT_FALSE(server.RealtimeClients().empty());
    // The kept login keeps itself (the keep toggle starts on while a login is kept); nobody remembered.
    EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada"), "ana");
    EXPECT_EQ(KeptPassword(), "clave-ana");
    EXPECT_NE(engine::PlayerPrefs::GetString("userPassword:"), "clave-ana");
    EXPECT_EQ(engine::PlayerPrefs::GetString("recordarUsuario", "absent"), "");
}

TEST_F(OnboardingRoadsTest, UnknownDeviceRegistersAsVirtualMachineThenThePlayerTypesTheLogin) {
    auto location = std::make_unique<engine::device::ScriptedLocation>(
        true, std::vector<engine::device::ScriptedLocation::Step>{{1.5, engine::device::LocationStatus::Running}},
        engine::device::LocationReading{-25.2637f, -57.5759f, 40, 20, 0});
    engine::device::LocationService::Install(std::move(location));

    UntilLoginWaits();
    EXPECT_EQ(Endpoints(), (Names{"loginApp", "loginMaquina", "addMaquinas"}));  // no second machine login
    const auto alta = OnlyRequest("addMaquinas");
    EXPECT_EQ(alta.FieldNames(), (Names{"cod_maquina", "id_local", "tokenAndroid", "password"}));
    EXPECT_EQ(alta.Field("cod_maquina"), kCodigo);
    EXPECT_EQ(alta.Field("id_local"), "");  // the virtual venue
    EXPECT_EQ(alta.Field("password"), Config::MachinePassword());
    EXPECT_TRUE(U().IsActive("canvas_login/panel_login"));
    // Nothing is kept yet, so the keep toggle starts off: a shared phone keeps nobody unasked.
    EXPECT_FALSE(U().GetComponent<engine::ui::Toggle>("canvas_login/panel_login/tglMantenerSesionInicada")->isOn());

    U().Type("canvas_login/panel_login/input_usuario", "ana");
    U().Type("canvas_login/panel_login/input_password_login", "clave-ana");
    U().Click("canvas_login/panel_login/recordar_usu");
    // The player's culture writes "," for decimals; the server still reads ".".
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    U().Click("canvas_login/panel_login/btn_ingresar");
    EXPECT_EQ(U().TextOf("canvas_msg_login/panel_msg_login/cargando/txt_gif"), "Ingresando...");
    UntilMachineScene();

    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
    const auto usuario = OnlyRequest("loginUser");
    EXPECT_EQ(usuario.Field("ci_usu"), "ana");
    EXPECT_EQ(usuario.Field("password"), "clave-ana");
    EXPECT_EQ(usuario.Field("lat"), "-25.2637");
    EXPECT_EQ(usuario.Field("lon"), "-57.5759");
    EXPECT_EQ(engine::PlayerPrefs::GetString("recordarUsuario"), "ana");  // the server's "ruc_cliente"
    EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada", "absent"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("userPassword:", "absent"), "");
}

TEST_F(OnboardingRoadsTest, WithoutAutomaticRegistrationThePlayerConfirmsTheVirtualMachine) {
    server.Script("loginApp", {StandInReply::Ok({{"token", "token-app"},
                                                 {"tiposJuegos", {{{"id_juego", "1"}, {"estado_juego", "0"}}}},
                                                 {"urlPoliticaAzar", "http://127.0.0.1/politica"},
                                                 {"validacionGeolocalizacion", "0"},
                                                 {"autoAddMaquina", "0"},
                                                 {"urlWebsocket", server.RealtimeUrl()}})});
    U().LoadScene(kBootSceneIndex);
    const std::string alta = "canvas_alta_maquina/";
    Until([&] { return Activo(alta + "panelAltaMaquina") && !Activo(kPopup); }, "the machine-registration panel");
    EXPECT_FALSE(Activo(alta + "panelTiposJuegosGuaranies"));
    EXPECT_TRUE(server.Requests("addMaquinas").empty());

    // Opening the confirmation stops the scanner's reads; cancelling only closes it.
    U().Click(alta + "panelAltaMaquina/btn_maquina_virtual");
    EXPECT_TRUE(Activo(alta + "panel_confir_maquina"));
    U().Click(alta + "panel_confir_maquina/btn_cancelar");
    EXPECT_FALSE(Activo(alta + "panel_confir_maquina"));
    U().Click(alta + "panelAltaMaquina/btn_maquina_virtual");
    U().Click(alta + "panel_confir_maquina/btn_confirmar");
    EXPECT_EQ(U().TextOf("canvas_msg_login/panel_msg_login/cargando/txt_gif"), "Ingresando...");
    Until([&] { return Activo("canvas_login") && !Activo(kPopup); }, "the login screen");
    EXPECT_FALSE(Activo("canvas_alta_maquina"));
    EXPECT_EQ(OnlyRequest("addMaquinas").Field("id_local"), "");
    EXPECT_EQ(server.Requests("loginMaquina").size(), 1u);
}

TEST_F(OnboardingRoadsTest, OccasionalPlayerSignsInWithTheDeviceItself) {
    struct Case {
        bool mantener;  // the player switched the keep toggle on first
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.mantener ? "kept" : "not kept");
        NewRun();
        engine::PlayerPrefs::SetString("recordarUsuario", "previo");
        UntilLoginWaits();
        EXPECT_EQ(U().TextOf("canvas_login/panel_login/input_usuario"), "previo");
        if (c.mantener) U().Click("canvas_login/panel_login/tglMantenerSesionInicada");

        U().Click("canvas_login/panel_login/btn_jugador_ocasional");
        ASSERT_TRUE(U().IsActive("canvas_pre_registrado"));
        server.Script("datosMaquina", {StandInReply::Delay(std::chrono::milliseconds(400)), StandInReply::Default()});
        U().Click("canvas_pre_registrado/btn_jugador_ocasional");
        // The scene load shows on the first screen's own popup, in its progress view alone.
        const std::string popup = "canvas_pre_registrado/panel_msg_pr_regis";
        Until([&] { return Activo(popup + "/progreso"); }, "the first screen's progress view");
        EXPECT_FALSE(Activo(popup + "/mensaje"));
        EXPECT_FALSE(Activo(popup + "/cargando"));
        EXPECT_FALSE(Activo(kPopup));
        UntilMachineScene();

        const auto usuario = OnlyRequest("loginUser");
        EXPECT_EQ(usuario.Field("ci_usu"), kCodigo);
        EXPECT_EQ(usuario.Field("password"), Config::MachinePassword());
        EXPECT_EQ(usuario.Field("lat"), "");
        EXPECT_EQ(usuario.Field("lon"), "");
        // The device is nobody to remember; it is kept signed in only when the player asked for it.
        EXPECT_EQ(engine::PlayerPrefs::GetString("recordarUsuario"), "previo");
        if (c.mantener) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada"), kCodigo);
            EXPECT_EQ(KeptPassword(), Config::MachinePassword());
        } else {
            EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada", "absent"), "");
            EXPECT_EQ(engine::PlayerPrefs::GetString("userPassword:", "absent"), "");
        }
    }
}

TEST_F(OnboardingRoadsTest, BackFromTheLoginScreenStartsOverOnTheSameChannel) {
    UntilLoginWaits();
    Until([&] { return server.RealtimeClients().size() == 1; }, "the realtime channel");
    U().Click("canvas_login/btn_atras_login");
    Until([&] { return server.Requests("loginApp").size() == 2 && Activo("canvas_login") && !Activo(kPopup); },
          "the login screen again");
    // The device is known now: a machine login, no second registration; the kept objects stay single.
    EXPECT_EQ(Endpoints(), (Names{"loginApp", "loginMaquina", "addMaquinas", "loginApp", "loginMaquina"}));
    EXPECT_EQ(server.RealtimeClients().size(), 1u);
    EXPECT_EQ(server.Requests("loginMaquina").back().Field("id_juego"), "1");
}

TEST_F(OnboardingRoadsTest, RegistrationEndsOnTheLoginPanelOrOnThePhoneCheck) {
    struct Case {
        const char* validacion;
        const char* panel;  // shown after the reply
    };
    for (const Case& c : {Case{"0", "canvas_login/panel_login"}, Case{"1", "canvas_login/panelVerifTelefono"}}) {
        SCOPED_TRACE(std::string("codigo_validacion ") + c.validacion);
        NewRun();
        server.Script("addUsuario", {StandInReply::Ok({{"codigo_validacion", c.validacion}, {"idCliente", "41"}})});
        UntilLoginWaits();
        U().Click("canvas_login/panel_login/btn_registrarse");
        const std::string p = "canvas_login/panel_registrar/";
        U().Type(p + "inputNickname", "pepe");
        U().Type(p + "inputTelefono", "0981123456");
        U().Type(p + "inputPass", "clave-pepe");
        U().Type(p + "inputPassRepeat", "clave-pepe");
        U().Type(p + "inputCorreoElectronico", "pepe@correo.com");
        U().Click(p + "btn_siguiente");
        for (const char* casilla : {"confir_mayor_edad", "confir_terminos", "confir_privacidad"})
            U().Click(std::string("canvas_login/panel_camera/") + casilla);
        U().Click("canvas_login/panel_camera/btn_Registrarse");
        Until([&] { return Activo(c.panel) && !Activo(kPopup); }, c.panel);

        const auto registro = OnlyRequest("addUsuario");
        EXPECT_EQ(registro.FieldNames(), (Names{"ci_usu", "nickname", "nombre_usu", "apellido_usu", "codPaisTelefono",
                                                "fec_nac_usu", "telefono_usu", "sexo_usu", "password", "email",
                                                "datos_verificados", "cod_maquina", "idMaquina"}));
        EXPECT_EQ(registro.Field("nickname"), "pepe");
        EXPECT_EQ(registro.Field("codPaisTelefono"), "595");
        EXPECT_EQ(registro.Field("telefono_usu"), "981123456");
        EXPECT_EQ(registro.Field("password"), "clave-pepe");
        EXPECT_EQ(registro.Field("cod_maquina"), kCodigo);
        EXPECT_FALSE(U().IsActiveSelf("canvas_login/panel_camera"));
        if (std::string(c.validacion) == "1") {
            EXPECT_EQ(U().TextOf("canvas_login/panelVerifTelefono/textDescripcionVerifTelefono"),
                      "Te enviaremos un SMS al número <color=white>+595 981123456</color>");
        } else {
            EXPECT_FALSE(U().IsActiveSelf("canvas_login/panel_registrar"));
            EXPECT_FALSE(U().GetComponent<engine::ui::Toggle>("canvas_login/panel_camera/confir_terminos")->isOn());
            EXPECT_EQ(U().TextOf("canvas_login/panel_login/input_password_login"), "");
        }
        // The new player accepted the current terms; nobody is signed in or kept.
        auto* config = U().GetComponent<Config>("dontDestroy");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(engine::PlayerPrefs::GetString("versionTerminosCondicionespepe"), config->versionTerminosCondiciones);
        EXPECT_EQ(engine::PlayerPrefs::GetString("versionPoliticaPrivacidadpepe"), config->versionPoliticaPrivacidad);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("sesionIniciada"));
        EXPECT_TRUE(server.Requests("loginUser").empty());
        EXPECT_EQ(Dont_Destroy_datos::instance->idCliente, 41);
    }
}

constexpr const char* kTexto = "canvas_msg_login/panel_msg_login/mensaje/texto_msg";
constexpr const char* kIzquierdo = "canvas_msg_login/panel_msg_login/mensaje/btn_left_msg";
constexpr const char* kDerecho = "canvas_msg_login/panel_msg_login/mensaje/btn_right_msg";
constexpr const char* kRegistro = "canvas_alta_maquina/panelAltaMaquina";
constexpr const char* kVista = "canvas_alta_maquina/panelAltaMaquina/camara_qr";
constexpr const char* kBeep = "audio/sonido_qr";

// The venue's QR code on the registration screen: the device stays unknown to the server and nothing
// registers it by itself, so the machine login opens the scanner. The camera shows a real QR picture
// (a PNG made here, read by the file camera) and the real decoder reads it.
class QrRoadTest : public OnboardingRoadsTest {
protected:
    void SetUp() override {
        OnboardingRoadsTest::SetUp();
        engine::device::Permissions::Get().Reset();
        engine::device::Vibration::Reset();
        SinRegistroAutomatico();
    }
    void TearDown() override {
        OnboardingRoadsTest::TearDown();
        engine::device::Permissions::Get().Reset();
    }

    void SinRegistroAutomatico() {
        server.Script("loginApp", {StandInReply::Ok({{"token", "token-app"},
                                                     {"tiposJuegos", {{{"id_juego", "1"}, {"estado_juego", "0"}}}},
                                                     {"urlPoliticaAzar", "http://127.0.0.1/politica"},
                                                     {"validacionGeolocalizacion", "0"},
                                                     {"autoAddMaquina", "0"},
                                                     {"urlWebsocket", server.RealtimeUrl()}})});
    }

    // Puts a QR code of `texto` in front of the camera: a PNG in the test's data folder that the file
    // camera reads when the scanner starts it.
    void MostrarCodigo(const std::string& texto) {
        auto codigo = engine::media::QrCode::Encode(texto, 300, 4);
        ASSERT_TRUE(codigo);
        auto png = engine::media::EncodePng(*codigo);
        ASSERT_TRUE(png);
        const std::string ruta = U().dataFolder() + "/qr-" + std::to_string(++m_fotos) + ".png";
        std::ofstream(ruta, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        engine::Settings::Get().Set("camera", ruta);
    }

    Codigo_qr& Qr() { return *U().GetComponent<Codigo_qr>("scripts"); }
    int Beeps() { return U().AudioLog(kBeep).Count("play sonido_qr"); }

    // From app start until the scanner's camera is ready, or already read the code: the read follows
    // the ready picture within a few frames, faster than Until looks.
    void UntilScannerReady() {
        U().LoadScene(kBootSceneIndex);
        Until([&] { return EscanerListo() || !Altas().empty(); }, "the scanner");
        EXPECT_TRUE(U().IsActiveSelf(kRegistro));
        EXPECT_FALSE(U().IsActiveSelf("canvas_alta_maquina/panelTiposJuegosGuaranies"));
    }
    bool EscanerListo() const {
        engine::GameObject* scripts = driver->Find("scripts");
        const Codigo_qr* qr = scripts ? scripts->GetComponent<Codigo_qr>() : nullptr;
        return qr && qr->Scanner && qr->Scanner->IsReady();
    }

    std::vector<engine::test::StandInRequest> Altas() { return server.Requests("addMaquinas"); }

    int m_fotos{0};
};

TEST_F(QrRoadTest, VenueCodeRegistersTheDeviceWithItsVenueAndTheLoginScreenWaits) {
    MostrarCodigo(Encrypt::Base64Encode("17"));
    UntilScannerReady();
    EXPECT_EQ(engine::device::Permissions::Get().Requests(), std::vector<std::string>{"android.permission.CAMERA"});
    EXPECT_TRUE(U().LogContains("We have permission to access external storage!"));

    // The preview shows the camera picture, as wide as its frame plus a unit each side.
    auto* vista = U().GetComponent<engine::ui::RawImage>(kVista);
    ASSERT_TRUE(vista && vista->texture);
    EXPECT_EQ(vista->texture->width, 300);
    EXPECT_EQ(vista->texture->height, 300);
    EXPECT_EQ(U().GetComponent<engine::ui::RectTransform>(kVista)->size().x, 602.0f);
    EXPECT_EQ(U().GetComponent<engine::ui::RectTransform>(kVista)->size().y, 602.0f);

    Until([&] { return !Altas().empty(); }, "the machine registration");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(engine::device::Vibration::Count(), 1);
    EXPECT_EQ(Qr().text_value_scan, Encrypt::Base64Encode("17"));
    const auto alta = Altas().front();
    EXPECT_EQ(alta.Field("id_local"), "17");
    EXPECT_EQ(alta.Field("cod_maquina"), kCodigo);
    EXPECT_EQ(alta.Field("password"), Config::MachinePassword());

    Until([&] { return Activo("canvas_login") && !Activo(kPopup); }, "the login screen");
    EXPECT_FALSE(Activo("canvas_alta_maquina"));
    EXPECT_EQ(server.Requests("loginMaquina").size(), 1u);  // the login screen waits for the player
    EXPECT_EQ(Dont_Destroy_datos::instance->idMaquina > 0, true);
    // The registration stopped the scanner: no more reads.
    U().AdvanceSeconds(3);
    EXPECT_FALSE(Qr().Scanner);
    EXPECT_EQ(Qr().RestartTime, 0.0f);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Altas().size(), 1u);
}

TEST_F(QrRoadTest, TheCodeTextIsDecodedIntoTheVenueIdThatIsSent) {
    struct Case {
        std::string texto;
        const char* idLocal;
    };
    const std::vector<Case> cases = {
        {Encrypt::Base64Encode("204"), "204"},
        // Sent as a form value like any other: the server reads one field, not two.
        {Encrypt::Base64Encode("7&id_local=9"), "7&id_local=9"},
        {"no es base64!", "qr_invalido"},
        {Encrypt::Base64Encode("invalido"), "qr_invalido"},
    };
    int dispositivo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto);
        // The server remembers every device it registered: each case is another device.
        const std::string codigo = "0123456789abcd0" + std::to_string(++dispositivo);
        engine::Settings::Get().Set("device-code", codigo);
        Config::idAndroid = codigo;
        NewRun();
        engine::device::Vibration::Reset();
        SinRegistroAutomatico();
        MostrarCodigo(c.texto);
        UntilScannerReady();
        Until([&] { return !Altas().empty(); }, "the machine registration");
        EXPECT_EQ(Altas().front().FieldAll("id_local"), std::vector<std::string>{c.idLocal});
        EXPECT_EQ(Qr().text_value_scan, c.texto);
    }
}

TEST_F(QrRoadTest, ARefusedVenueLeavesThePopupUpUntilAtrasThenTheNextReadRegistersAgain) {
    MostrarCodigo("no es base64!");
    server.Script("addMaquinas",
                  {StandInReply::Refuse("error", {{"msg", "Local no encontrado"}}), StandInReply::Default()});
    UntilScannerReady();
    Until([&] { return Activo(kTexto) && U().TextOf(kTexto) == "Local no encontrado"; }, "the refusal");
    EXPECT_EQ(U().TextOf(kIzquierdo), "Atras");
    EXPECT_EQ(U().TextOf(kDerecho), "Reintentar");
    EXPECT_EQ(Altas().front().Field("id_local"), "qr_invalido");
    EXPECT_TRUE(Qr().estado_scaneo);

    // While the popup is up the scanner goes on reading, beeping and vibrating, but sends nothing.
    const int beeps = Beeps();
    U().AdvanceSeconds(2.5);
    EXPECT_GE(Beeps(), beeps + 2);
    EXPECT_EQ(engine::device::Vibration::Count(), Beeps());
    EXPECT_EQ(Altas().size(), 1u);

    U().Click(kIzquierdo);
    EXPECT_FALSE(Activo(kPopup));
    EXPECT_FALSE(Qr().estado_scaneo);
    Until([&] { return Altas().size() == 2; }, "the second registration");
    EXPECT_EQ(Altas().back().Field("id_local"), "qr_invalido");
    Until([&] { return Activo("canvas_login") && !Activo(kPopup); }, "the login screen");
}

TEST_F(QrRoadTest, ARefusedPermissionIsAskedAgainOnReturnFromTheSettingsPage) {
    MostrarCodigo(Encrypt::Base64Encode("17"));
    auto& permisos = engine::device::Permissions::Get();
    permisos.SetAnswer(Codigo_qr::kPermisoCamara, false);
    U().LoadScene(kBootSceneIndex);
    Until(
        [&] {
            return Activo(kTexto) && U().TextOf(kTexto) == "Se necesita el permiso para poder acceder a la camara.";
        },
        "the permission message");
    EXPECT_EQ(U().TextOf(kIzquierdo), "Salir del Juego");
    EXPECT_EQ(U().TextOf(kDerecho), "Abrir Configuracion");
    EXPECT_TRUE(U().LogContains("Permission state: Denied"));
    EXPECT_FALSE(Activo(kRegistro));
    EXPECT_FALSE(Qr().Scanner);

    // Coming back without a visit to the settings page asks nothing.
    engine::Application::SetPaused(true);
    U().Step();
    engine::Application::SetPaused(false);
    U().Step();
    EXPECT_EQ(permisos.Requests().size(), 1u);

    U().Click(kDerecho);
    EXPECT_EQ(permisos.SettingsPageOpenCount(), 1);
    // Still refused on the first return: the same message, and the same way to the settings page.
    engine::Application::SetPaused(true);
    U().Step();
    engine::Application::SetPaused(false);
    U().Step();
    EXPECT_EQ(permisos.Requests().size(), 2u);
    EXPECT_EQ(U().TextOf(kDerecho), "Abrir Configuracion");
    EXPECT_FALSE(Activo(kRegistro));

    U().Click(kDerecho);
    permisos.SetAnswer(Codigo_qr::kPermisoCamara, true);
    engine::Application::SetPaused(true);
    U().Step();
    engine::Application::SetPaused(false);
    Until([&] { return EscanerListo() || !Altas().empty(); }, "the scanner after the grant");
    EXPECT_EQ(permisos.Requests().size(), 3u);
    EXPECT_TRUE(U().IsActiveSelf(kRegistro));
    Until([&] { return !Altas().empty(); }, "the machine registration");
    EXPECT_EQ(Altas().front().Field("id_local"), "17");
}

TEST_F(QrRoadTest, WithoutACameraThePlayerCanGoOnWithoutAPreview) {
    engine::Settings::Get().Set("camera", "none");
    U().LoadScene(kBootSceneIndex);
    Until([&] { return Activo(kTexto) && U().TextOf(kTexto) == "No se puede iniciar la camara"; },
          "the camera message");
    EXPECT_EQ(U().TextOf(kIzquierdo), "Salir del Juego");
    EXPECT_EQ(U().TextOf(kDerecho), "Continuar igual");
    EXPECT_TRUE(engine::device::Permissions::Get().Requests().empty());
    EXPECT_FALSE(Activo(kRegistro));

    U().Click(kDerecho);
    EXPECT_TRUE(Activo(kRegistro));
    EXPECT_FALSE(Activo(kPopup));
    EXPECT_FALSE(U().GetComponent<engine::ui::RawImage>(kVista)->texture);
    // The virtual venue is still there.
    U().Click(std::string(kRegistro) + "/btn_maquina_virtual");
    U().Click("canvas_alta_maquina/panel_confir_maquina/btn_confirmar");
    Until([&] { return Activo("canvas_login") && !Activo(kPopup); }, "the login screen");
    EXPECT_EQ(Altas().front().Field("id_local"), "");
}

TEST_F(QrRoadTest, ReadsComeASecondApartAndAStopInThatSecondEndsThem) {
    MostrarCodigo(Encrypt::Base64Encode("17"));
    // The registration that the first read starts stays unanswered; the reads go on.
    server.Script("addMaquinas", {StandInReply::Delay(std::chrono::milliseconds(60000)), StandInReply::Default()});
    UntilScannerReady();
    Until([&] { return !Altas().empty(); }, "the machine registration");
    ASSERT_TRUE(Qr().estado_scaneo);
    const int antes = Beeps();
    U().RunUntil([&] { return Beeps() == antes + 1; }, 2, "a read");
    const float leido = engine::Time::realtimeSinceStartup();
    EXPECT_FLOAT_EQ(Qr().RestartTime, leido + 1.0f);

    // The next scan starts a second after the read, and its first look reads the code again.
    U().AdvanceSeconds(0.95);
    EXPECT_EQ(Beeps(), antes + 1);
    U().RunUntil([&] { return Beeps() == antes + 2; }, 0.2, "the next read");
    EXPECT_EQ(engine::device::Vibration::Count(), Beeps());
    EXPECT_EQ(Altas().size(), 1u);

    // Stopped half-way through the rest after a read: the due restart is dropped with the decoder.
    U().AdvanceSeconds(0.5);
    Qr().ClickBack();
    EXPECT_FALSE(Qr().Scanner);
    EXPECT_EQ(Qr().RestartTime, 0.0f);
    U().AdvanceSeconds(2);
    EXPECT_EQ(Beeps(), antes + 2);
    EXPECT_FALSE(Qr().Scanner);
    EXPECT_EQ(Altas().size(), 1u);
}

}  // namespace
}  // namespace karuvel::test
