// The game-server client's own behaviour: its first frame in each scene, the update flow, the loading
// frames and the request pattern's popups.

#include "core/Config.h"
#include "core/MessagesDisplay.h"
#include "platform/engine/Application.h"
#include "platform/engine/Settings.h"
#include "platform/ui/Button.h"
#include "platform/device/Browser.h"
#include "platform/device/Permissions.h"
#include "platform/device/WebView.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RawImage.h"
#include "RequestTestSupport.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace karuvel::test {
namespace {

using Json = engine::json::Json;

// One popup request as the client issued it, kept whole so a test can check the texts and also
// press the buttons. Captions, handlers and visibility flags share an index: entry 0 is the
// left-hand choice such as "Cancelar", entry 1 the other.
struct PopupCall {
    bool show;
    std::string msg;
    std::vector<std::string> t_btn;
    std::vector<Servidor_Slim::Accion> btn_event;
    std::vector<bool> show_button;
    bool gif;
};

// Stands in for a real popup: it draws nothing and appends each call in order, so the size of
// `calls` also shows that a reply raised exactly one popup.
struct PopupRecorder {
    std::vector<PopupCall> calls;
    // The callback captures `this`, so the recorder has to outlive every request that was handed
    // the callback.
    Servidor_Slim::PopupRestriction Popup() {
        return [this](bool show, const std::string& msg, const std::vector<std::string>& t_btn,
                      const std::vector<Servidor_Slim::Accion>& btn_event, const std::vector<bool>& shown, bool gif) {
            // The values fill PopupCall by position. `show` and `gif` are both bools, so
            // reordering the fields could swap them without a compile error. The reference
            // arguments are copied, which keeps the record valid after the call returns.
            calls.push_back({show, msg, t_btn, btn_event, shown, gif});
        };
    }
};

// Gives each test an empty preference store in a temporary folder and stops the static debug flag
// from carrying over to the next test.
class ServidorSlimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store opens on the data folder at its first use: keep it out of the user's folder.
        static const std::filesystem::path folder = [] {
            // The lambda initialises a static, so it runs once per process, at the first SetUp.
            // The process id in the name keeps test programs running side by side in separate
            // folders.
            auto f = std::filesystem::temp_directory_path() / ("servidor-slim-" + std::to_string(::getpid()));
            std::filesystem::create_directories(f);
            engine::Settings::Get().Set("data-dir", f.string());
            return f;
        }();
        // Has to follow the "data-dir" setting above, because this call may be the one that opens
        // the store.
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Servidor_Slim::debugLogState = false;
        engine::PlayerPrefs::DeleteAll();
    }
};

// The saved references and the raised flags are put in place before the scene loads, so the values
// read after one frame can only come from the scene's own start.
TEST_F(ServidorSlimTest, MachineSceneFirstFrameRestoresPlayReferencesAndResetsTheFlags) {
    engine::test::Harness h;  // first: the preferences below go to the harness's data folder
    engine::PlayerPrefs::SetString("refMaqJuegoPrincipal", "101500202612");
    engine::PlayerPrefs::SetString("refMaqJuegoDoblado", "101501202612");
    Servidor_Slim::isFullInitiate = true;
    Servidor_Slim::debugLogState = true;
    auto& permisos = engine::device::Permissions::Get();
    // The permissions object is shared by the process, so it is emptied here and again at the end;
    // otherwise requests from another test would appear in the list compared below.
    permisos.Reset();
    permisos.SetAnswer("android.permission.READ_EXTERNAL_STORAGE", false);
    h.RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
    h.LoadScene(kMachineSceneIndex);
    auto* servidor = h.GetComponent<Servidor_Slim>("scripts_y_otros");
    ASSERT_TRUE(servidor);
    // Checked before the first step: these references come from composing and loading the scene,
    // not from a frame having run.
    EXPECT_TRUE(servidor->config);
    EXPECT_TRUE(servidor->reintentar_boton);
    h.Step();

    auto* datos = Dont_Destroy_datos::instance.Get();
    ASSERT_TRUE(datos);
    EXPECT_EQ(datos->refMaqJuegoPrincipal, "101500202612");
    EXPECT_EQ(datos->refMaqJuegoDoblado, "101501202612");
    EXPECT_FALSE(Servidor_Slim::isFullInitiate);
    EXPECT_FALSE(Servidor_Slim::debugLogState);
    EXPECT_FALSE(h.IsActiveSelf("Canvas/moneda_club_veralto"));
    ASSERT_TRUE(servidor->messages);
    // Only the missing permission is asked for.
    EXPECT_EQ(permisos.Requests(), std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
    EXPECT_TRUE(h.LogContains("We have permission to access external storage!"));
    permisos.Reset();
}

// Counterpart of the machine scene test: with the same saved reference and raised flag, this scene
// neither loads the reference into the shared data nor lowers the flag.
TEST_F(ServidorSlimTest, OnboardingSceneFirstFrameLeavesTheMachineStateAlone) {
    engine::test::Harness h;
    // The scene starts the app login: send it to a port where nothing listens.
    engine::Settings::Get().Set("server-url", "http://127.0.0.1:9");
    engine::PlayerPrefs::SetString("refMaqJuegoPrincipal", "101500202612");
    Servidor_Slim::isFullInitiate = true;
    h.RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
    h.LoadScene(kOnboardingSceneIndex);
    h.Step();
    ASSERT_TRUE(Dont_Destroy_datos::instance);
    EXPECT_EQ(Dont_Destroy_datos::instance->refMaqJuegoPrincipal, "");
    EXPECT_TRUE(Servidor_Slim::isFullInitiate);
    EXPECT_TRUE(h.GetComponent<Servidor_Slim>("scripts")->messages);
}

TEST_F(ServidorSlimTest, TheDebugSettingLeavesTheReplyLogOffAsItsHelpSays) {
    engine::test::Harness h;
    auto& settings = engine::Settings::Get();
    settings.Set("server-url", "http://127.0.0.1:9");
    settings.Set("debug", "true");
    // Raised on purpose, so that finding it false after the frame proves the scene start lowered
    // it even with "debug" on.
    Servidor_Slim::debugLogState = true;
    h.RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
    h.LoadScene(kOnboardingSceneIndex);
    h.Step();
    EXPECT_TRUE(h.GetComponent<Config>("dontDestroy")->modeDebug);
    EXPECT_FALSE(Servidor_Slim::debugLogState) << "switched off at every scene start";
    // Settings outlive the harness, so the option is put back for the tests that follow.
    settings.Set("debug", "false");

    const std::string help = settings.HelpText();
    const auto start = help.find("--debug");
    // Must be an ASSERT: with no match, `substr` below would be given npos as its start and throw.
    ASSERT_NE(start, std::string::npos);
    // Cuts out just the option's own line, so words in the help of other options cannot satisfy or
    // spoil the two checks.
    const std::string line = help.substr(start, help.find('\n', start) - start);
    EXPECT_NE(line.find("automatic-play"), std::string::npos) << line;
    EXPECT_EQ(line.find("debug log of replies"), std::string::npos) << line;
}

TEST_F(ServidorSlimTest, UpdateChoiceAndTermsOpenTheServersPages) {
    // Replaces the browser before anything is opened, so the addresses are recorded and no real
    // browser starts.
    engine::device::Browser::Install(std::make_unique<engine::device::RecordingBrowser>());
    RequestWorld world;
    auto* servidor = world.dueno->gameObject()->AddComponent<Servidor_Slim>();
    // The position in the list decides the page: entry 0 is the update page and entry 1 the terms.
    // An entry 2 for the privacy policy is left out here to exercise the short list.
    world.datos->urls_karuvel = Json::array({"https://karuvel.example/app", "https://karuvel.example/terminos"});
    servidor->Panel_Actualizar("otra cosa");
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    servidor->Panel_Actualizar("actualizar");
    EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://karuvel.example/app"});
    EXPECT_FALSE(engine::Application::quitRequested());
    servidor->Panel_Actualizar("denegar");
    EXPECT_TRUE(engine::Application::quitRequested());

    servidor->Terminos_Condiciones("politica_privacidad");  // no entry 2: logged, nothing opens
    EXPECT_FALSE(engine::device::WebView::Get().IsOpen());
    // The terms open in the in-app web view, while the update page goes through Application; that
    // is why the terms address never counts among the opened addresses.
    servidor->Terminos_Condiciones("terminos_condiciones");
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), "https://karuvel.example/terminos");
    engine::device::WebView::Get().Close();

    world.datos->urls_karuvel = Json::array();
    servidor->Panel_Actualizar("actualizar");  // nothing to open: logged, no crash
    // The one address is still the one from the first "actualizar"; the empty list added none.
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u);
}

TEST_F(ServidorSlimTest, LoadingFramesCycleEveryHundredthOfARealSecond) {
    engine::ui::RawImage* imagen = nullptr;
    // `imagen` is filled in by this callback while the world builds its scene, so it is usable
    // only after the constructor returns.
    RequestWorld world(
        [&](engine::Scene&) { imagen = engine::GameObject::Create("img_gif")->AddComponent<engine::ui::RawImage>(); });
    auto* servidor = world.dueno->gameObject()->AddComponent<Servidor_Slim>();
    for (int i = 0; i < 3; ++i) {
        auto frame = std::make_shared<engine::ui::Texture>();
        frame->name = std::to_string(i + 1);
        servidor->list_gift.push_back(frame);
    }
    // Each step lasts as long as one loading frame, so every step should advance the picture by
    // exactly one.
    world.h.SetFrameStep(0.01);
    engine::Time::SetTimeScale(0.0f);  // game time stopped: the frames still turn
    world.dueno->StartRoutine(Servidor_Slim::AnimacionCarga(servidor, imagen));
    // Starting the routine shows nothing yet; the first picture appears with the first step.
    EXPECT_FALSE(imagen->texture);

    std::string seen;
    for (int i = 0; i < 7; ++i) {
        world.h.Step();
        seen += imagen->texture ? imagen->texture->name : "-";
    }
    // Seven steps over three pictures: 1, 2, 3, then 1, 2, 3 again, then 1. This covers the wrap
    // from last to first twice.
    EXPECT_EQ(seen, "1231231");
    // The time scale is global, so it is restored for later tests.
    engine::Time::SetTimeScale(1.0f);
}

// Drives a request through AsignarFallos with a canned reply and records the popup that results.
// The two counters tell whether a pressed button still belongs to the request or was replaced by
// the client.
class ServidorSlimPatternTest : public ServidorSlimTest {
protected:
    // Runs one request of the pattern whose answer is `reply`; the popup record starts with the
    // request's own captions.
    void Run(engine::net::HttpResponse reply) {
        // The reply is registered under the same name as the request, and before the request
        // starts, so it is ready when the post goes out.
        http.client->Reply("verificacionJugadaPrincipal", std::move(reply));
        auto peticion = servidor->CrearPeticion("verificacionJugadaPrincipal", {});
        peticion->isSuccessful = [](const Json&) {};
        // A new record for every run, so captions or handlers changed by one reply cannot reach
        // the next run in a loop.
        popup = std::make_shared<Servidor_Slim::PopupPeticion>();
        popup->t_btn = {"Cancelar", "Reintentar"};
        popup->btn_event = {[this] { ++cerrar; }, [this] { ++reintentar; }};
        // The failure handlers are attached before the routine starts, so no failure can arrive
        // without a popup to report it.
        servidor->AsignarFallos(*peticion, popup, recorder.Popup());
        servidor->StartRoutine(peticion->InitPost());
        world.h.Step(2);
    }

    FakeHttp http;
    RequestWorld world;
    // Initialised from `world`, so it must stay declared after it: members are built in
    // declaration order.
    Servidor_Slim* servidor = world.dueno->gameObject()->AddComponent<Servidor_Slim>();
    std::shared_ptr<Servidor_Slim::PopupPeticion> popup;
    PopupRecorder recorder;
    int cerrar{0};
    int reintentar{0};
};

TEST_F(ServidorSlimPatternTest, RefusalShowsTheServersMessageWithTheRequestsButtons) {
    Run(engine::net::HttpResponse::Body(R"({"response":"0","error":"errorcodigo","data":{"msg":"Codigo invalido"}})"));
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& call = recorder.calls[0];
    EXPECT_TRUE(call.show);
    EXPECT_FALSE(call.gif);
    EXPECT_EQ(call.msg, "Codigo invalido");
    EXPECT_EQ(call.t_btn, (std::vector<std::string>{"Cancelar", "Reintentar"}));
    EXPECT_EQ(call.show_button, (std::vector<bool>{true, true}));
    // Pressing the recorded button shows that the popup received the request's own handler, not
    // just its caption.
    call.btn_event[1]();
    EXPECT_EQ(reintentar, 1);
}

// Here the client takes over both buttons: the second becomes "Descargar" and opens the first
// address of the refusal, and "Cancelar" quits the application.
TEST_F(ServidorSlimPatternTest, UpdateRefusalBecomesTheUpdatePrompt) {
    Run(engine::net::HttpResponse::Body(
        R"({"response":"0","error":"actualizar","data":{"msg":"Nueva version","urls":["https://nueva/app"]}})"));
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& call = recorder.calls[0];
    EXPECT_EQ(call.msg, "Nueva version");
    EXPECT_EQ(call.t_btn, (std::vector<std::string>{"Cancelar", "Descargar"}));
    call.btn_event[1]();
    EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://nueva/app"});
    call.btn_event[0]();
    EXPECT_TRUE(engine::Application::quitRequested());
    // Neither of the request's own handlers ran, so they were replaced rather than called in
    // addition.
    EXPECT_EQ(cerrar + reintentar, 0);
}

// An update refusal whose update page the app cannot open would leave a prompt that leads nowhere: it
// is shown as a plain refusal, whose buttons work, and the stored pages (terms, privacy) stay.
TEST_F(ServidorSlimPatternTest, UpdateRefusalWithoutAnUpdatePageIsAPlainRefusal) {
    const Json guardadas = Json::array(
        {"https://karuvel.example/app", "https://karuvel.example/terminos", "https://karuvel.example/privacidad"});
    // Unusable forms of "urls": an empty list, a bare string, an object, null, a first entry with
    // another scheme, one without a scheme, one without a host, a number and a nested list. In the
    // file: case the later entries are valid https, which shows that the first entry alone
    // decides.
    for (const char* urls : {R"([])", R"("https://nueva/app")", R"({"0":"https://nueva/app"})", R"(null)",
                             R"(["file:///etc/passwd", "https://x/t", "https://x/p"])", "[\"javascript:alert(1)\"]",
                             R"(["nueva/app"])", R"(["https://"])", R"([7])", R"([["https://nueva/app"]])"}) {
        SCOPED_TRACE(urls);
        // The whole fixture is shared by the loop, so the stored pages, the recorded calls and the
        // counters are reset for each form; a count of 1 then refers to this run only.
        world.datos->urls_karuvel = guardadas;
        recorder.calls.clear();
        cerrar = reintentar = 0;
        Run(engine::net::HttpResponse::Body(
            std::string(R"({"response":"0","error":"actualizar","data":{"msg":"Nueva version","urls":)") + urls +
            "}}"));
        ASSERT_EQ(recorder.calls.size(), 1u);
        const auto& call = recorder.calls[0];
        EXPECT_EQ(call.msg, "Nueva version");
        EXPECT_EQ(call.t_btn, (std::vector<std::string>{"Cancelar", "Reintentar"}));
        EXPECT_EQ(call.show_button, (std::vector<bool>{true, true}));
        call.btn_event[1]();
        EXPECT_EQ(reintentar, 1);
        call.btn_event[0]();
        EXPECT_EQ(cerrar, 1);
        EXPECT_FALSE(engine::Application::quitRequested());
        EXPECT_TRUE(engine::Application::openedUrls().empty());
        // The comparison covers the whole list, so even a partial overwrite by the refused one
        // would show.
        EXPECT_EQ(world.datos->urls_karuvel, guardadas);
    }
}

TEST_F(ServidorSlimPatternTest, FaultsShowTheClientTextWithTheRequestsOwnButtons) {
    // The first two cases below log these errors. A refusal with no "urls" key at all counts as a
    // malformed reply and gets the client's exception text, whereas a key with an unusable value,
    // as in the test above, keeps the server's message.
    engine::test::ExpectErrorLog("verificacionJugadaPrincipal: \"urls\" is missing");
    engine::test::ExpectErrorLog("verificacionJugadaPrincipal: refusal \"x\" without \"msg\"");
    const std::string exception = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    struct Case {
        const char* name;
        engine::net::HttpResponse reply;
        std::string msg;
    };
    // The four replies fail at different stages, and each stage has its own text: a missing field,
    // no connection, or a body of nothing but white space, which counts as no data. The buttons
    // stay the request's own in all of them.
    const std::vector<Case> cases = {
        {"update refusal without addresses",
         engine::net::HttpResponse::Body(R"({"response":"0","error":"actualizar","data":{"msg":"Nueva version"}})"),
         exception},
        {"refusal without msg", engine::net::HttpResponse::Body(R"({"response":"0","error":"x","data":{}})"),
         exception},
        {"network error", engine::net::HttpResponse::Network("Connection refused"),
         MessagesDisplay::StaticMessage(TypeMessage::NoServer)},
        {"blank body", engine::net::HttpResponse::Body("  \n"),
         MessagesDisplay::StaticMessage(TypeMessage::ResponseErrorData)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        // The table is const and Run takes its reply by value, so the entry is copied here and
        // only the copy is moved into the fake client.
        Run(c.reply);
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].msg, c.msg);
        EXPECT_EQ(recorder.calls[0].t_btn, (std::vector<std::string>{"Cancelar", "Reintentar"}));
    }
}

// A key holding null still counts as present. An array containing the text "a" has no key "a", and
// a default Json, which is null, gives false instead of throwing.
TEST(ServidorSlimHelpersTest, JsonDataContainsKeyNeedsAnObjectHoldingTheKey) {
    EXPECT_TRUE(Servidor_Slim::JsonDataContainsKey(Json({{"a", nullptr}}), "a"));
    EXPECT_FALSE(Servidor_Slim::JsonDataContainsKey(Json({{"a", 1}}), "b"));
    EXPECT_FALSE(Servidor_Slim::JsonDataContainsKey(Json::array({"a"}), "a"));
    EXPECT_FALSE(Servidor_Slim::JsonDataContainsKey(Json(), "a"));
}

TEST(ServidorSlimHelpersTest, FromHtmlStringWrapsTheFragmentInADocument) {
    RequestWorld world;
    auto* servidor = world.dueno->gameObject()->AddComponent<Servidor_Slim>();
    // Each paragraph becomes its text followed by two line ends, the last one included, so the
    // result is not trimmed.
    EXPECT_EQ(servidor->FromHtmlString("<p>Hola</p><p>Chau</p>"), "Hola\r\n\r\nChau\r\n\r\n");
}

}  // namespace
}  // namespace karuvel::test
