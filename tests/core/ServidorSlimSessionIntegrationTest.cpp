// The onboarding requests against the stand-in game server, in the composed onboarding scene: what each
// request sends, what its reply leaves in the session store and the preference store, and the popup a
// player sees when it fails.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "core/MessagesDisplay.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Codigo_qr.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "support/StandInServer.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInRequest;
using engine::test::StandInServer;
using Json = engine::json::Json;
using Names = std::vector<std::string>;

constexpr const char* kDeviceCode = "a1b2c3d4e5f60718";

// What the player sees of a popup of the onboarding family.
struct Popup {
    bool shown{false};
    // Can be true only while shown is true; msg then holds the loading view's text instead of the
    // message.
    bool loading{false};
    std::string msg;
    std::string left, right;
    bool leftShown{false}, rightShown{false};
};

std::string Caption(const engine::Ref<engine::ui::Button>& b) {
    return b && b->Caption() ? b->Caption()->text : std::string("<none>");
}

Json DrawSettings() {
    Json conf = Json::array();
    // Gives sixteen settings from "10" to "25", written as texts like the other numbers in these
    // replies.
    for (int i = 0; i < 16; ++i) conf.push_back(std::to_string(10 + i));
    return {{"conf_sorteos", conf}, {"sorteo_7", "141"}, {"sorteo_doblar", "8000"}};
}

// A pair {"1", "0"} becomes {"id_juego": "1", "estado_juego": "0"}. State "0" stands for a game
// that is available and "1" for one that is off, as the juegosDisponibles check further down
// shows. The order of the pairs is kept, and the first one is the game chosen at the start.
Json TiposJuegos(std::initializer_list<std::pair<const char*, const char*>> tipos) {
    Json list = Json::array();
    for (auto [id, estado] : tipos) list.push_back({{"id_juego", id}, {"estado_juego", estado}});
    return list;
}

class ServidorSlimSessionIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        auto& settings = engine::Settings::Get();
        settings.Set("server-url", server.BaseUrl());
        settings.Set("device-code", kDeviceCode);
        settings.Set("location", "-25.2637,-57.5759");
        settings.Set("push-token", "PUSH-1");  // what the push service hands the app at its start
        engine::PlayerPrefs::DeleteAll();
        auto browser = std::make_unique<engine::device::RecordingBrowser>();
        opened = browser.get();
        engine::device::Browser::Install(std::move(browser));
        engine::device::Browser::InstallApplicationHook();  // as the app does: every address is checked
        // Valid replies unless a test scripts others.
        server.SetDemo(true);
        ui.RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        ui.RegisterScene(kMachineSceneIndex, "machine-test",
                         [](engine::Scene&) { engine::GameObject::Create("machine-test"); });
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        engine::device::WebView::Get().Close();
        engine::Settings::Get().Reset();
        Dont_Destroy_datos::instance = nullptr;
    }

    // The onboarding scene: its machine-registration screen starts the app login on its first frame.
    void Open() {
        ui.LoadScene(kOnboardingSceneIndex);
        engine::GameObject* scripts = ui.Get("scripts");
        ASSERT_NE(scripts, nullptr);
        servidor = scripts->GetComponent<Servidor_Slim>();
        ASSERT_NE(servidor, nullptr);
        ASSERT_TRUE(servidor->altaMaquina && servidor->login && servidor->preRegistro);
    }

    // Frames with short real sleeps so the stand-in can answer.
    bool Run(const std::function<bool()>& pred, const char* what, double seconds = 15.0) {
        return ui.RunUntilRealTime(pred, seconds, what, std::chrono::milliseconds(2));
    }
    // Runs until the endpoint has `n` requests and the popup has left its loading view (or hidden).
    std::vector<StandInRequest> RunRequests(const std::string& endpoint, std::size_t n) {
        Run([&] { return server.Requests(endpoint).size() >= n; }, endpoint.c_str());
        Settle();
        return server.Requests(endpoint);
    }
    // A few frames more, so a reply that has arrived is applied.
    void Settle(int frames = 30) {
        // The default of 30 frames sleeps for at least 60 ms in all, which is real time for the
        // server's thread and not only frame time.
        for (int i = 0; i < frames; ++i) {
            ui.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static Popup Read(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::ui::Text>& texto,
                      const engine::Ref<engine::ui::Text>& gif, const engine::Ref<engine::ui::Button>& left,
                      const engine::Ref<engine::ui::Button>& right) {
        Popup p;
        p.shown = panel && panel->activeSelf();
        p.loading = p.shown && panel->GetChild(1)->activeSelf();
        p.msg = p.loading ? (gif ? gif->text : "") : (texto ? texto->text : "");
        p.left = Caption(left);
        p.right = Caption(right);
        p.leftShown = left && left->gameObject()->activeSelf();
        p.rightShown = right && right->gameObject()->activeSelf();
        return p;
    }
    Popup LoginPopup() const {
        const Login& l = *servidor->login;
        return Read(l.panel_msg_login, l.texto_msg_login, l.txt_gif, l.btn_left_msg, l.btn_right_msg);
    }
    Popup PrePopup() const {
        const Pre_registro& r = *servidor->preRegistro;
        return Read(r.panel_msg_pr_regis, r.texto_msg_pre_regist, r.txt_gif, r.btn_left_msg, r.btn_right_msg);
    }
    // Waits until the login popup shows a message (not the loading view).
    Popup WaitForLoginMessage(const char* what) {
        Run([&] { return LoginPopup().shown && !LoginPopup().loading; }, what);
        return LoginPopup();
    }
    int ErrorSounds() { return static_cast<int>(ui.AudioLog("audio/sonido_error").Count("play sonido_error")); }
    void PressRight() { servidor->login->btn_right_msg->Press(); }
    void PressLeft() { servidor->login->btn_left_msg->Press(); }

    Dont_Destroy_datos& Datos() { return *Dont_Destroy_datos::instance; }
    // On the kept object, so it outlives the onboarding scene.
    Config& Cfg() { return *ui.Get("dontDestroy")->GetComponent<Config>(); }
    static std::string MachinePassword() { return Encrypt::MD5Hash(std::string(kDeviceCode).substr(8)); }
    bool InMachineScene() { return engine::SceneManager::GetActiveScene().buildIndex() == kMachineSceneIndex; }

    // Reaches the login screen: app login, first game type, then the machine login or, for the demo's
    // unknown device, the virtual registration; both leave the machine id and hide the popup.
    void ReachLoginScreen() {
        Open();
        // A hidden popup alone could also mean that nothing has been answered yet, so the wait
        // asks for a machine id as well.
        Run([&] { return Datos().idMaquina != 0 && !LoginPopup().shown; }, "the login screen");
        EXPECT_TRUE(servidor->login->canvas_login->activeInHierarchy());
    }
    // Both toggles are set every time, also to off, so a choice made in an earlier case of the
    // same test cannot carry over.
    void TypeLogin(const std::string& user, const std::string& password, bool recordar, bool mantener) {
        Login& l = *servidor->login;
        l.input_usuario->SetText(user);
        l.input_password_login->SetText(password);
        l.recordar_usu->SetIsOn(recordar);
        l.tglMantenerSesionInicada->SetIsOn(mantener);
    }

    StandInServer server;
    engine::test::UiDriver ui;
    Servidor_Slim* servidor{nullptr};
    engine::device::RecordingBrowser* opened{nullptr};
};

// --- the known device, start to machine scene ----------------------------------------------------------

TEST_F(ServidorSlimSessionIntegrationTest, KnownDeviceWithKeptLoginReachesTheMachineScene) {
    server.SetDemo(false);
    server.Script("loginApp", {StandInReply::Ok({{"token", "TOKEN-1"},
                                                 {"tiposJuegos", TiposJuegos({{"1", "0"}, {"2", "0"}})},
                                                 {"urlPoliticaAzar", "https://azar.example/p"},
                                                 {"validacionGeolocalizacion", "0"},
                                                 {"autoAddMaquina", "0"},
                                                 {"urlWebsocket", server.RealtimeUrl()}})});
    Json maquina = DrawSettings();
    maquina.update({{"ganancia_max", ""},
                    {"credito_maquina", "37"},
                    {"id_local", "4"},
                    {"id_sucursal", "9"},
                    {"id_mf", "1201"},
                    {"moneda", ""},
                    {"urls_veralto", {{"club", "https://club.example"}}},
                    {"urls_karuvel", {"https://upd.example", "https://t.example", "https://p.example"}},
                    {"url_compra_bonos", "https://bonos.example"},
                    {"versionTerminosCondiciones", "3"},
                    {"versionPoliticaPrivacidad", "2"},
                    {"urlRecuperacionPass", "https://rec.example"},
                    {"idMaquina", "77"}});
    server.Script("loginMaquina", {StandInReply::Ok(maquina)});
    // Current pots with one of them empty: the machine's start values stand for all three.
    server.Script("datosMaquina", {StandInReply::Ok({{"bonus", "9000"},
                                                     {"bono_cocos", ""},
                                                     {"combinacion_cocos", "3,5,7"},
                                                     {"bonus_ini_maquina", "5000"},
                                                     {"bono_coco_maquina_inicial", "3000"},
                                                     {"combi_coco_maquina_ini", "3,,7"},
                                                     {"valorIncrBonus", "10"},
                                                     {"vecesIncrBonus", "100"},
                                                     {"valor_incr_bono_coco", "5"},
                                                     {"veces_incr_bono_coco", "50"}})});
    server.SetDemo(true);  // the user login as the demo answers it

    Open();
    // The kept login of an earlier run (its pass phrase needs the device code Config has just read).
    engine::PlayerPrefs::SetString("sesionIniciada", "ana");
    engine::PlayerPrefs::SetString("userPassword:", Encrypt::EncryptAes("clave-ana", Config::KeyEncrypt()));

    auto app = RunRequests("loginApp", 1);
    EXPECT_EQ(app[0].FieldNames(), Names{"codMaquina"});
    EXPECT_EQ(app[0].Field("codMaquina"), kDeviceCode);
    EXPECT_FALSE(app[0].Header("token").has_value());
    EXPECT_EQ(app[0].Header("Game"), "-1");

    auto maq = RunRequests("loginMaquina", 1);
    EXPECT_EQ(maq[0].FieldNames(), (Names{"codigo_maquina", "contrasena", "id_juego", "tokenAndroid"}));
    EXPECT_EQ(maq[0].Field("contrasena"), MachinePassword());
    EXPECT_EQ(maq[0].Field("id_juego"), "1");
    EXPECT_EQ(maq[0].Field("tokenAndroid"), "PUSH-1");
    EXPECT_EQ(maq[0].Header("token"), "Bearer TOKEN-1");
    EXPECT_EQ(maq[0].Header("Game"), "1");
    EXPECT_TRUE(server.WaitForRealtimeClients(1));

    auto usu = RunRequests("loginUser", 1);
    EXPECT_EQ(usu[0].FieldNames(),
              (Names{"ci_usu", "password", "idMaquina", "codigo_maquina", "idMaquina", "sucursal", "lat", "lon"}));
    EXPECT_EQ(usu[0].Field("ci_usu"), "ana");
    EXPECT_EQ(usu[0].Field("password"), "clave-ana");
    EXPECT_EQ(usu[0].FieldAll("idMaquina"), (Names{"77", "77"}));
    EXPECT_EQ(usu[0].Field("sucursal"), "9");
    EXPECT_EQ(usu[0].Field("lat"), "-25.2637");
    EXPECT_EQ(usu[0].Field("lon"), "-57.5759");

    auto datos = RunRequests("datosMaquina", 1);
    EXPECT_EQ(datos[0].FieldNames(), (Names{"codigo_maquina", "idMaquina"}));
    EXPECT_EQ(datos[0].Field("idMaquina"), "77");
    Run([&] { return InMachineScene(); }, "the machine scene");

    // What the machine scene starts from.
    Dont_Destroy_datos& d = Datos();
    EXPECT_EQ(d.Key, "TOKEN-1");
    EXPECT_EQ(d.creditoMaquina, 37);
    EXPECT_EQ(d.monedaMaquina, 1000);
    EXPECT_EQ(d.idMaquina, 77);
    EXPECT_EQ(d.idMFisica, 1201);
    EXPECT_EQ(d.urls_karuvel.size(), 3u);
    EXPECT_EQ(d.User.ciUsu, "ana");
    EXPECT_EQ(Cfg().limite_pago, 10000000);
    EXPECT_EQ(d.bonus_servidor, "5000");
    EXPECT_EQ(d.bono_cocos_servidor, "3000");
    EXPECT_EQ(d.combinacion_coco, (Names{"3", "", "7"}));
    EXPECT_EQ(d.vecesIncrBonoCoco, 50);
}

// --- app login -----------------------------------------------------------------------------------------

TEST_F(ServidorSlimSessionIntegrationTest, FirstGameTypeIsChosenAtOnceEvenWhenOffAndARetriedLoginAddsNoListener) {
    const Json tipos = TiposJuegos({{"1", "1"}, {"2", "0"}});
    auto app = [&](const std::string& ws) {
        return StandInReply::Ok({{"token", "T"},
                                 {"tiposJuegos", tipos},
                                 {"urlPoliticaAzar", ""},
                                 {"validacionGeolocalizacion", "0"},
                                 {"autoAddMaquina", "1"},
                                 {"urlWebsocket", ws}});
    };
    // The first login fails after recording the game types: its realtime address is not absolute.
    engine::test::ExpectErrorLog("realtime address");
    server.Script("loginApp", {app("no-es-una-direccion"), app(server.RealtimeUrl())});
    Open();
    Popup fallo = WaitForLoginMessage("the client-fault popup");
    EXPECT_EQ(fallo.msg, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_EQ(fallo.left, "Salir del Juego");
    EXPECT_EQ(fallo.right, "Reintentar");
    EXPECT_TRUE(server.Requests("loginMaquina").empty());

    PressRight();
    RunRequests("loginApp", 2);
    auto maq = RunRequests("loginMaquina", 1);
    Settle();
    ASSERT_EQ(server.Requests("loginMaquina").size(), 1u) << "one press, one machine login";
    EXPECT_EQ(maq[0].Field("id_juego"), "1");
    Alta_maquina& alta = *servidor->altaMaquina;
    EXPECT_EQ(alta.juegosDisponibles, (std::map<int, bool>{{1, false}, {2, true}}));
    EXPECT_FALSE(alta.btnTiposJuegos.at(0)->interactable);
    EXPECT_TRUE(alta.btnTiposJuegos.at(1)->interactable);

    alta.btnTiposJuegos.at(1)->Press();
    auto segunda = RunRequests("loginMaquina", 2);
    Settle();
    ASSERT_EQ(segunda.size(), 2u);
    EXPECT_EQ(segunda[1].Field("id_juego"), "2");

    // One more app login after a success: the channel stays the one connection, the button one login.
    EXPECT_TRUE(server.WaitForRealtimeClients(1));
    server.Script("loginApp", {app(server.RealtimeUrl())});
    alta.LoginApp();
    RunRequests("loginApp", 3);
    RunRequests("loginMaquina", 3);
    Settle();
    EXPECT_EQ(server.Requests("loginMaquina").size(), 3u);
    int conexiones = 0;
    for (const auto& c : server.RealtimeConnections()) conexiones += c.kind == "connect";
    EXPECT_EQ(conexiones, 1);
}

// --- failure families ----------------------------------------------------------------------------------

TEST_F(ServidorSlimSessionIntegrationTest, EachFailureShowsItsCaptionsAndReintentarRepeatsTheRequest) {
    engine::test::ExpectErrorLog("loginMaquina: the reply is not JSON");
    engine::test::ExpectErrorLog("loginMaquina: refusal \"bloqueada\" without \"msg\"");
    struct Case {
        const char* name;
        StandInReply reply;
        std::string msg;
        const char* left;
        const char* right;
        Names opened;  // by "Descargar"
    };
    const Case cases[] = {
        {"refusal",
         StandInReply::Refuse("bloqueada", {{"msg", "Maquina bloqueada"}}),
         "Maquina bloqueada",
         "Salir del Juego",
         "Reintentar",
         {}},
        {"update",
         StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", {"https://nueva.example/app"}}}),
         "Actualice",
         "Cancelar",
         "Descargar",
         {"https://nueva.example/app"}},
        // No page to update from: a plain refusal, whose retry works.
        {"update to a page that is no web address",
         StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", {"file:///etc/passwd"}}}),
         "Actualice",
         "Salir del Juego",
         "Reintentar",
         {}},
        {"transport",
         StandInReply::Drop(),
         MessagesDisplay::StaticMessage(TypeMessage::NoServer),
         "Salir del Juego",
         "Reintentar",
         {}},
        {"client fault",
         StandInReply::Body("{no es json"),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch),
         "Salir del Juego",
         "Reintentar",
         {}},
        {"refusal without its text",
         StandInReply::Refuse("bloqueada", Json::object()),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch),
         "Salir del Juego",
         "Reintentar",
         {}},
    };
    ReachLoginScreen();  // the demo device is unknown: registered virtually, the login screen waits
    std::size_t enviados = server.Requests("loginMaquina").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("loginMaquina", {c.reply});
        const int sonidos = ErrorSounds();
        servidor->altaMaquina->Login_maquina(2);
        RunRequests("loginMaquina", enviados + 1);
        Popup p = WaitForLoginMessage(c.name);
        EXPECT_EQ(ErrorSounds() - sonidos, 1) << "every failure of the machine login sounds once";
        EXPECT_EQ(p.msg, c.msg);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.right, c.right);
        EXPECT_TRUE(p.leftShown && p.rightShown);
        if (std::string(c.right) == "Reintentar") {
            PressRight();
            auto again = RunRequests("loginMaquina", enviados + 2);
            EXPECT_EQ(again.back().Field("id_juego"), "2");
            enviados += 2;
        } else {
            const std::size_t antes = opened->Opened().size();
            PressRight();
            const Names ahora = opened->Opened();
            EXPECT_EQ(Names(ahora.begin() + static_cast<long>(antes), ahora.end()), c.opened);
            PressLeft();
            EXPECT_TRUE(engine::Application::quitRequested());
            enviados += 1;
        }
        Settle();
    }
    // "Salir del Juego" quits.
    server.Script("loginMaquina", {StandInReply::Refuse("x", {{"msg", "No"}})});
    servidor->altaMaquina->Login_maquina(1);
    RunRequests("loginMaquina", enviados + 1);
    WaitForLoginMessage("the refusal");
    engine::Application::Reset();
    ASSERT_FALSE(engine::Application::quitRequested());
    PressLeft();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// --- machine login and registration --------------------------------------------------------------------

// The machine scene adds the machine login's credit as credits: a count that no counter holds is a fault
// of the reply, shown with the request's own way on, and nothing of it is kept.
TEST_F(ServidorSlimSessionIntegrationTest, AMachineCreditNoCounterCanHoldIsAFault) {
    engine::test::ExpectErrorLog("loginMaquina: key \"credito_maquina\"");
    ReachLoginScreen();
    std::size_t enviados = server.Requests("loginMaquina").size();
    for (const char* credito : {"-5", "-2147483648", "2147483648"}) {
        SCOPED_TRACE(credito);
        Json maquina = DrawSettings();
        maquina.update({{"ganancia_max", ""},
                        {"credito_maquina", credito},
                        {"id_local", "4"},
                        {"id_sucursal", "9"},
                        {"id_mf", "1201"},
                        {"moneda", ""},
                        {"urls_veralto", Json::object()},
                        {"urls_karuvel", {"https://upd.example"}},
                        {"url_compra_bonos", "https://bonos.example"},
                        {"versionTerminosCondiciones", "3"},
                        {"versionPoliticaPrivacidad", "2"},
                        {"urlRecuperacionPass", "https://rec.example"},
                        {"idMaquina", "77"}});
        server.Script("loginMaquina", {StandInReply::Ok(maquina)});
        Datos().creditoMaquina = 12;
        servidor->altaMaquina->Login_maquina(2);
        RunRequests("loginMaquina", ++enviados);
        Popup p = WaitForLoginMessage(credito);
        EXPECT_EQ(p.msg, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
        EXPECT_EQ(p.left, "Salir del Juego");
        EXPECT_EQ(p.right, "Reintentar");
        EXPECT_TRUE(p.leftShown && p.rightShown);
        EXPECT_EQ(Datos().creditoMaquina, 12);
        server.ClearScripts();
    }
}

TEST_F(ServidorSlimSessionIntegrationTest, UnknownDeviceIsRegisteredVirtuallyThenTheLoginScreenWaits) {
    server.Script("addMaquinas", {StandInReply::Ok({{"id_local", ""},
                                                    {"id_sucursal", "3"},
                                                    {"urls_veralto", Json::object()},
                                                    {"urls_karuvel", {"https://u.example"}},
                                                    {"moneda", "250"},
                                                    {"id_mf", "1102"},
                                                    {"versionTerminosCondiciones", "4"},
                                                    {"versionPoliticaPrivacidad", "5"},
                                                    {"idMaquina", "102"}})});
    Open();
    const std::int32_t localAntes = Cfg().idLocal;
    auto alta = RunRequests("addMaquinas", 1);
    EXPECT_EQ(alta[0].FieldNames(), (Names{"cod_maquina", "id_local", "tokenAndroid", "password"}));
    EXPECT_EQ(alta[0].Field("cod_maquina"), kDeviceCode);
    EXPECT_EQ(alta[0].Field("id_local"), "") << "a virtual machine has no venue";
    EXPECT_EQ(alta[0].Field("tokenAndroid"), "PUSH-1");
    EXPECT_EQ(alta[0].Field("password"), MachinePassword());
    Run([&] { return servidor->login->canvas_login->activeInHierarchy() && !LoginPopup().shown; }, "the login screen");
    EXPECT_EQ(server.Requests("loginMaquina").size(), 1u) << "the machine login is not repeated";
    EXPECT_TRUE(server.Requests("loginUser").empty());
    EXPECT_EQ(Datos().monedaMaquina, 250);
    EXPECT_EQ(Datos().idMaquina, 102);
    EXPECT_EQ(Cfg().idSucursal, 3);
    EXPECT_EQ(Cfg().idLocal, localAntes) << "an empty venue id keeps the one before";
    EXPECT_EQ(Cfg().versionPoliticaPrivacidad, "5");
    EXPECT_TRUE(servidor->codigoQr->estado_scaneo);
}

TEST_F(ServidorSlimSessionIntegrationTest, RetriedRegistrationSendsItsOwnVenue) {
    const auto refusal = StandInReply::Refuse("local_invalido", {{"msg", "Local invalido"}});
    server.Script("addMaquinas", {refusal, refusal});
    Open();
    RunRequests("addMaquinas", 1);  // the demo's app login has autoAddMaquina "1": the virtual venue
    WaitForLoginMessage("the first refusal");
    servidor->altaMaquina->Maquina_generador("V9");  // as a QR read of venue V9 does
    RunRequests("addMaquinas", 2);
    Popup p = WaitForLoginMessage("the second refusal");
    EXPECT_EQ(p.msg, "Local invalido");
    EXPECT_EQ(p.left, "Atras");
    EXPECT_EQ(p.right, "Reintentar");
    EXPECT_TRUE(servidor->codigoQr->estado_scaneo) << "reads wait for a button";
    // Another read meanwhile must not change what this registration retries with.
    servidor->codigoQr->text_value_scan = "otro";
    PressRight();
    auto sent = RunRequests("addMaquinas", 3);
    EXPECT_EQ(sent[0].Field("id_local"), "");
    EXPECT_EQ(sent[1].Field("id_local"), "V9");
    EXPECT_EQ(sent[2].Field("id_local"), "V9");
    Run([&] { return !LoginPopup().shown; }, "the registration to succeed");
    EXPECT_TRUE(servidor->login->canvas_login->activeInHierarchy());
}

TEST_F(ServidorSlimSessionIntegrationTest, KeptLoginThatDoesNotDecryptLeavesTheLoginScreenWaiting) {
    engine::PlayerPrefs::SetString("sesionIniciada", "ana");
    engine::PlayerPrefs::SetString("userPassword:", "esto-no-es-un-cifrado");
    server.Script("addMaquinas", {StandInReply::Default()});
    ReachLoginScreen();  // unknown device: registered, then the machine login below
    servidor->altaMaquina->Login_maquina(1);
    RunRequests("loginMaquina", 2);
    // There is no event to wait for when nothing should happen. Sixty frames, at least 120 ms of
    // sleeping, give an unwanted user login time to reach the server before the list is checked.
    Settle(60);
    EXPECT_TRUE(server.Requests("loginUser").empty());
    EXPECT_FALSE(LoginPopup().shown);
    EXPECT_TRUE(servidor->login->canvas_login->activeInHierarchy());
}

// --- user login ----------------------------------------------------------------------------------------

TEST_F(ServidorSlimSessionIntegrationTest, TypedLoginWritesTheRememberedAndKeptUser) {
    struct Case {
        bool recordar, mantener;
        const char* recordarUsuario;
        const char* sesionIniciada;
    };
    // The demo answers "ruc_cliente" with the id sent; the kept login stores the id as typed.
    const Case cases[] = {{true, true, "ana", "ana"}, {false, false, "", ""}, {true, false, "ana", ""}};
    ReachLoginScreen();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("recordar ") + (c.recordar ? "on" : "off") + ", mantener " +
                     (c.mantener ? "on" : "off"));
        engine::PlayerPrefs::SetString("recordarUsuario", "antes");
        // The game data is refused so the onboarding scene stays for the next case.
        server.Script("datosMaquina", {StandInReply::Refuse("x", {{"msg", "Sin datos"}})});
        TypeLogin("ana", "clave", c.recordar, c.mantener);
        servidor->StartPost_Login_usu("clave", "ana", "loguin", 0, -57.5f);
        auto usu = RunRequests("loginUser", ++n);
        EXPECT_EQ(usu.back().Field("lat"), "");
        EXPECT_EQ(usu.back().Field("lon"), "-57.5");
        RunRequests("datosMaquina", n);
        EXPECT_EQ(engine::PlayerPrefs::GetString("recordarUsuario"), c.recordarUsuario);
        EXPECT_EQ(engine::PlayerPrefs::GetString("sesionIniciada"), c.sesionIniciada);
        const std::string cifrada = engine::PlayerPrefs::GetString("userPassword:");
        if (c.mantener) {
            EXPECT_NE(cifrada, "clave");
            EXPECT_EQ(Encrypt::TryDecryptAes(cifrada, Config::KeyEncrypt()), "clave");
        } else {
            EXPECT_EQ(cifrada, "");
        }
        EXPECT_EQ(Datos().User.ciUsu, "ana");
        EXPECT_EQ(Config::monedaActual, Config::TipoMoneda::Guaranies);
    }
}

TEST_F(ServidorSlimSessionIntegrationTest, OccasionalPlayerSendsNoLocationAndLeavesTheRememberedUser) {
    ReachLoginScreen();
    engine::PlayerPrefs::SetString("recordarUsuario", "ana");
    // The occasional player signs in with the device code as user and the machine password. The
    // two zero coordinates must arrive as empty fields, not as "0".
    servidor->StartPost_Login_usu(MachinePassword(), kDeviceCode, "jugador_ocasional", 0, 0);
    auto usu = RunRequests("loginUser", 1);
    EXPECT_EQ(usu[0].Field("ci_usu"), kDeviceCode);
    EXPECT_EQ(usu[0].Field("password"), MachinePassword());
    EXPECT_EQ(usu[0].Field("lat"), "");
    EXPECT_EQ(usu[0].Field("lon"), "");
    RunRequests("datosMaquina", 1);
    // Unlike a typed login, this kind must leave the preference as it was, even though the
    // session's user becomes the device code.
    EXPECT_EQ(engine::PlayerPrefs::GetString("recordarUsuario"), "ana");
    EXPECT_EQ(Datos().User.ciUsu, kDeviceCode);
}

TEST_F(ServidorSlimSessionIntegrationTest, WrongPasswordOffersRecoveryOnlyForAWebAddress) {
    struct Case {
        const char* url;
        Names opened;
    };
    const Case cases[] = {{"https://recuperar.example/p", {"https://recuperar.example/p"}},
                          {"javascript:alert(1)", {}},
                          {"recuperar/relativa", {}}};
    ReachLoginScreen();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        server.Script("loginUser", {StandInReply::Refuse("errorcontrasena", {{"msg", "Contraseña incorrecta"},
                                                                             {"urlRecuperacionPass", c.url}})});
        servidor->StartPost_Login_usu("mala", "ana", "loguin", 0, 0);
        RunRequests("loginUser", ++n);
        Popup p = WaitForLoginMessage("the refusal");
        EXPECT_EQ(p.msg, "Contraseña incorrecta");
        EXPECT_EQ(p.left, "Recuperar\nContraseña");
        EXPECT_EQ(p.right, "Reintentar");
        EXPECT_EQ(Datos().urlRecuperacionPass, c.url);
        const std::size_t antes = opened->Opened().size();
        PressLeft();
        const Names ahora = opened->Opened();
        EXPECT_EQ(Names(ahora.begin() + static_cast<long>(antes), ahora.end()), c.opened);
        PressRight();  // closes the popup for the password to be typed again
        Settle();
        EXPECT_FALSE(LoginPopup().shown);
    }
}

TEST_F(ServidorSlimSessionIntegrationTest, OccasionalPlayerWrongPasswordOnlyClosesItsPopup) {
    ReachLoginScreen();
    servidor->preRegistro->canvas_pre_registrado->SetActive(true);
    server.Script("loginUser", {StandInReply::Refuse("errorcontrasena",
                                                     {{"msg", "No"}, {"urlRecuperacionPass", "https://r.example"}})});
    servidor->StartPost_Login_usu(MachinePassword(), kDeviceCode, "jugador_ocasional", 0, 0);
    RunRequests("loginUser", 1);
    Run([&] { return PrePopup().shown && !PrePopup().loading; }, "the first screen's popup");
    Popup p = PrePopup();
    EXPECT_EQ(p.msg, "No");
    EXPECT_EQ(p.left, "Recuperar\nContraseña");
    EXPECT_EQ(p.right, "Reintentar");
    const std::size_t antes = opened->Opened().size();
    servidor->preRegistro->btn_left_msg->Press();
    Settle();
    EXPECT_FALSE(PrePopup().shown);
    EXPECT_EQ(opened->Opened().size(), antes);
}

// --- game data ------------------------------------------------------------------------------------------

TEST_F(ServidorSlimSessionIntegrationTest, GameDataFailuresShowBackAndRetry) {
    engine::test::ExpectErrorLog("datosMaquina: \"bono_cocos\" is missing");
    engine::test::ExpectErrorLog("datosMaquina: refusal \"otro_codigo\" without \"msg\"");
    struct Case {
        const char* name;
        StandInReply reply;
        std::string msg;
    };
    const Case cases[] = {
        {"refusal of any code", StandInReply::Refuse("otro_codigo", {{"msg", "Sin datos"}}), "Sin datos"},
        {"reply failing in its handler", StandInReply::Ok({{"bonus", "1"}}),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
        {"refusal without its text", StandInReply::Refuse("otro_codigo", Json::object()),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
    };
    ReachLoginScreen();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("datosMaquina", {c.reply});
        TypeLogin("ana", "clave", false, false);
        servidor->login->Ingresar();
        const int sonidos = ErrorSounds();
        RunRequests("datosMaquina", ++n);
        Popup p = WaitForLoginMessage(c.name);
        EXPECT_EQ(ErrorSounds() - sonidos, 1) << "a failure of the game data sounds once";
        EXPECT_EQ(p.msg, c.msg);
        EXPECT_EQ(p.left, "Atras");
        EXPECT_EQ(p.right, "Reintentar");
        EXPECT_TRUE(p.leftShown && p.rightShown);
        engine::GameObject* panel = servidor->login->panel_msg_login.Get();
        EXPECT_FALSE(panel->GetChild(panel->childCount() - 1)->activeSelf()) << "the progress view gives way";
        EXPECT_FALSE(InMachineScene());
        PressLeft();
        Settle();
        EXPECT_FALSE(LoginPopup().shown);
    }
    // "Reintentar" signs in again, and the game data then loads the machine scene.
    server.Script("datosMaquina", {StandInReply::Refuse("maquina_bloqueada", {{"msg", "Bloqueada"}})});
    servidor->login->Ingresar();
    RunRequests("datosMaquina", ++n);
    WaitForLoginMessage("the last refusal");
    PressRight();
    RunRequests("datosMaquina", ++n);
    Run([&] { return InMachineScene(); }, "the machine scene after the retry");
    EXPECT_EQ(server.Requests("loginUser").size(), n);
}

// --- registration --------------------------------------------------------------------------------------

class RegistrationTest : public ServidorSlimSessionIntegrationTest {
protected:
    void FillRegistration(const std::string& phone) {
        Login& l = *servidor->login;
        l.inputNickname->SetText("nuevo");
        l.inputTelefono->SetText(phone);
        l.inputPass->SetText("clave-1");
        l.inputCorreoElectronico->SetText("nuevo@example.com");
    }
};

TEST_F(RegistrationTest, RegistrationSendsItsFormAndReturnsByItsValidationCode) {
    struct Case {
        const char* codigo;
        bool loginPanel, verifPanel, popupShown;
    };
    const Case cases[] = {{"0", true, false, false}, {"1", false, true, false}, {"7", false, false, true}};
    ReachLoginScreen();
    Cfg().versionTerminosCondiciones = "5";
    Cfg().versionPoliticaPrivacidad = "6";
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        Login& l = *servidor->login;
        l.panelVerifTelefono->SetActive(false);
        server.Script("addUsuario", {StandInReply::Ok({{"codigo_validacion", c.codigo}, {"idCliente", "812"}})});
        FillRegistration("+5950981123456");
        servidor->StartPost_Registro_usu();
        auto reg = RunRequests("addUsuario", ++n);
        EXPECT_EQ(reg.back().FieldNames(), (Names{"ci_usu", "nickname", "nombre_usu", "apellido_usu", "codPaisTelefono",
                                                  "fec_nac_usu", "telefono_usu", "sexo_usu", "password", "email",
                                                  "datos_verificados", "cod_maquina", "idMaquina"}));
        EXPECT_EQ(reg.back().Field("codPaisTelefono"), "595");
        EXPECT_EQ(reg.back().Field("telefono_usu"), "981123456");
        EXPECT_EQ(reg.back().Field("password"), "clave-1");
        EXPECT_EQ(reg.back().Field("cod_maquina"), kDeviceCode);
        Settle();
        EXPECT_EQ(Datos().User.ciUsu, "nuevo");
        EXPECT_EQ(Datos().User.telfUsu, "595981123456");
        EXPECT_EQ(Datos().idCliente, 812);
        EXPECT_EQ(engine::PlayerPrefs::GetString("versionTerminosCondicionesnuevo"), "5");
        EXPECT_EQ(engine::PlayerPrefs::GetString("versionPoliticaPrivacidadnuevo"), "6");
        EXPECT_EQ(l.panelVerifTelefono->activeSelf(), c.verifPanel);
        if (c.verifPanel) {
            EXPECT_EQ(l.textDescripcionVerifTelefono->text,
                      "Te enviaremos un SMS al número <color=white>+595 981123456</color>");
        }
        if (c.loginPanel) {
            EXPECT_TRUE(l.panel_login->activeSelf());
        }
        Popup p = LoginPopup();
        EXPECT_EQ(p.shown, c.popupShown);
        if (c.popupShown) {
            EXPECT_EQ(p.msg, "");
            EXPECT_EQ(p.left, "Atras");
            EXPECT_EQ(p.right, "Reintentar");
            PressLeft();
        }
    }
}

// A registration reply without the new player's id is a fault of the reply, whatever its validation code:
// the fault shows with back and again, the screen stays, and nothing of the reply is kept.
TEST_F(RegistrationTest, AReplyWithoutTheClientIdShowsTheFaultAndKeepsNothing) {
    ReachLoginScreen();
    Login& l = *servidor->login;
    std::size_t n = 0;
    for (const char* codigo : {"0", "1"}) {
        SCOPED_TRACE(codigo);
        l.panelVerifTelefono->SetActive(false);
        server.Script("addUsuario", {StandInReply::Ok({{"codigo_validacion", codigo}})});
        FillRegistration("+5950981123456");
        servidor->StartPost_Registro_usu();
        RunRequests("addUsuario", ++n);
        Popup p = WaitForLoginMessage("the fault");
        EXPECT_EQ(p.msg, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
        EXPECT_EQ(p.left, "Atras");
        EXPECT_EQ(p.right, "Reintentar");
        EXPECT_TRUE(p.leftShown && p.rightShown);
        EXPECT_FALSE(l.panelVerifTelefono->activeSelf());
        EXPECT_NE(Datos().User.ciUsu, "nuevo");
        EXPECT_EQ(engine::PlayerPrefs::GetString("versionTerminosCondicionesnuevo"), "");
        PressLeft();
        Settle();
        EXPECT_FALSE(LoginPopup().shown);
    }
}

TEST_F(RegistrationTest, DiallingCodeOfNoCountryShowsTheClientFault) {
    ReachLoginScreen();
    FillRegistration("0981123456");
    servidor->login->phoneNumberCountry->ClearOptions();
    // With "999" as the only option, no country can be found for the code. The fault arises while
    // the form is being prepared, so the server must receive no registration at all.
    servidor->login->phoneNumberCountry->AddOptions(Names{"999"});
    servidor->StartPost_Registro_usu();
    Popup p = WaitForLoginMessage("the client fault");
    EXPECT_EQ(p.msg, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_EQ(p.left, "Atras");
    EXPECT_EQ(p.right, "Reintentar");
    Settle();
    EXPECT_TRUE(server.Requests("addUsuario").empty());
}

// --- phone verification and country check: no flow calls them, so the test does -------------------------

TEST_F(ServidorSlimSessionIntegrationTest, PhoneCheckSendsTheCodeAndReturnsToTheLoginPanel) {
    ReachLoginScreen();
    Login& l = *servidor->login;
    Datos().idCliente = 41;
    Datos().User.telfUsu = "595981123456";
    l.panel_login->SetActive(false);
    l.panelVerifTelefono->SetActive(true);
    server.ClearRequests();

    // A refusal shows the server's text; "Reintentar" sends the same code again, which passes.
    server.Script("validacionTelefono",
                  {StandInReply::Refuse("codigo_incorrecto", {{"msg", "Código incorrecto"}}), StandInReply::Ok()});
    servidor->StartVerificacionTelefono("482913", "1");
    const Popup refused = WaitForLoginMessage("the refusal");
    EXPECT_EQ(refused.msg, "Código incorrecto");
    EXPECT_EQ(refused.left, "Atras");
    EXPECT_EQ(refused.right, "Reintentar");
    EXPECT_TRUE(l.panelVerifTelefono->activeSelf());
    PressRight();
    const auto sent = RunRequests("validacionTelefono", 2);
    Run([&] { return !LoginPopup().shown; }, "the popup closed");
    for (const auto& r : sent) {
        EXPECT_EQ(r.FieldNames(), (Names{"codigo", "idCliente", "estado", "telefonoCliente", "codMaquina"}));
        EXPECT_EQ(r.Field("codigo"), "482913");
        EXPECT_EQ(r.Field("idCliente"), "41");
        EXPECT_EQ(r.Field("estado"), "1");
        EXPECT_EQ(r.Field("telefonoCliente"), "595981123456");
        EXPECT_EQ(r.Field("codMaquina"), kDeviceCode);
    }
    EXPECT_FALSE(l.panelVerifTelefono->activeSelf());
    EXPECT_TRUE(l.panel_login->activeSelf());
}

TEST_F(ServidorSlimSessionIntegrationTest, CountryCheckShowsItsNoticeOnlyWhenTheCountryIsRefused) {
    ReachLoginScreen();
    server.ClearRequests();
    // Replies are used in the order listed: the first call meets an allowed country, state "1",
    // and the second a refused one, state "0".
    server.Script("restriccionAplicacionPorPais",
                  {StandInReply::Ok({{"estadoPais", "1"}, {"urlPoliticaAzar", "https://azar.example/p"}}),
                   StandInReply::Ok({{"estadoPais", "0"}, {"urlPoliticaAzar", "https://azar.example/p"}})});
    servidor->StartValidateCountry(-25.2637f, -57.5759f);
    const auto allowed = RunRequests("restriccionAplicacionPorPais", 1);
    ASSERT_EQ(allowed.size(), 1u);
    EXPECT_EQ(allowed[0].FieldNames(), (Names{"lat", "lon", "codMaquina"}));
    // The coordinates are passed as floats, which cannot hold these decimals exactly. They must
    // still be sent in their short form, without the extra digits of the stored value.
    EXPECT_EQ(allowed[0].Field("lat"), "-25.2637");
    EXPECT_EQ(allowed[0].Field("lon"), "-57.5759");
    EXPECT_EQ(allowed[0].Field("codMaquina"), kDeviceCode);
    EXPECT_FALSE(LoginPopup().shown) << "an allowed country shows nothing";

    // Zero coordinates are sent as empty texts, and the request still goes out. The notice depends
    // on the reply alone.
    servidor->StartValidateCountry(0, 0);
    const Popup notice = WaitForLoginMessage("the country notice");
    EXPECT_EQ(server.Requests("restriccionAplicacionPorPais").back().Field("lat"), "");
    EXPECT_EQ(notice.msg, "El juego no está disponible en tu país");
    EXPECT_EQ(notice.left, "Salir Juego");
    EXPECT_EQ(notice.right, "Visitar Sitio");
    EXPECT_TRUE(notice.leftShown && notice.rightShown);
    PressRight();
    // The policy page opens in the web view inside the app, and the game keeps running. Only the
    // left button asks to quit, so the flag is checked both before and after that press.
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), "https://azar.example/p");
    EXPECT_FALSE(engine::Application::quitRequested());
    PressLeft();
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace karuvel::test
