// The onboarding screens in their composed scene, with a network that never answers: what the player
// sees of the popups, the panels, the checks before anything is sent and the sound switch.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/LocationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "scenes/OnboardingScene.h"
#include "support/SceneState.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace karuvel::test {
namespace {

// Popup that Alta_maquina and Login both write to: the tests read kPopupTexto after a call to
// either one. Pre_registro has a popup of its own under canvas_pre_registrado, so these paths say
// nothing about its messages.
constexpr const char* kPopup = "canvas_msg_login/panel_msg_login";
constexpr const char* kPopupTexto = "canvas_msg_login/panel_msg_login/mensaje/texto_msg";
constexpr const char* kPopupIzquierdo = "canvas_msg_login/panel_msg_login/mensaje/btn_left_msg";
constexpr const char* kPopupDerecho = "canvas_msg_login/panel_msg_login/mensaje/btn_right_msg";
constexpr const char* kPopupCarga = "canvas_msg_login/panel_msg_login/cargando";

// The onboarding scene with every request left pending, location off and a fixed device code.
class OnboardingScreensTest : public ::testing::Test {
protected:
    // The member initialisers below run before this body, so the fake client is already installed
    // here. The order inside matters too: "location" has to be set before FromSettings() builds
    // the service from the settings.
    OnboardingScreensTest() {
        engine::Settings::Get().Set("device-code", "0123456789abcdef");
        engine::Settings::Get().Set("location", "disabled");
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
    }
    // Undoes everything the fixture changed outside itself. The driver goes first, so the scene is
    // torn down while the fake client is still the installed one, and the settings are reset
    // before FromSettings() so that the location service is rebuilt from the defaults.
    ~OnboardingScreensTest() override {
        driver.reset();
        engine::net::SetHttp(previous);
        engine::Settings::Get().Reset();
        engine::device::LocationService::Install(engine::device::LocationService::FromSettings());
        // This pointer and the sound flag below are static, so they outlive the scene and would
        // carry over into the next test.
        Dont_Destroy_datos::instance = nullptr;
        Login::isPlaySoundGame = true;
    }

    // A fresh runtime and data folder; `antes` runs before the scene loads (preferences).
    void Open(int width = 1080, int height = 1920, const std::function<void()>& antes = {}) {
        driver.reset();
        Dont_Destroy_datos::instance = nullptr;
        driver = std::make_unique<engine::test::UiDriver>();
        if (antes) antes();
        engine::Screen::SetResolution(width, height, false);
        U().RegisterScene(kOnboardingSceneIndex, "onboarding", ComposeOnboardingScene);
        U().LoadScene(kOnboardingSceneIndex);
        U().Step();
        alta = U().GetComponent<Alta_maquina>("scripts");
        login = U().GetComponent<Login>("scripts");
        pre = U().GetComponent<Pre_registro>("scripts");
    }

    // The login screen as the machine login leaves it.
    void ShowLogin() {
        // Swaps the canvases by hand, since loginApp is never answered and the screens would not
        // get here by themselves. The loading popup from the first frame is still up at this
        // point, so it has to be hidden as well before a test can work with the login panel.
        U().Get("canvas_alta_maquina")->SetActive(false);
        U().Get("canvas_login")->SetActive(true);
        login->Panel_msg_login(false, "", {}, {}, {}, false);
        U().Step();
    }

    // Counts the requests made since the fixture was built, not since the last Open, because the
    // fake client is kept across Opens. The match is on a substring of the URL: "login" would
    // count both api/loginApp and api/loginUser, so pass the full endpoint name.
    int RequestsTo(const std::string& endpoint) const {
        int n = 0;
        for (const auto& r : http->Requests())
            if (r.request.url.find("api/" + endpoint) != std::string::npos) ++n;
        return n;
    }

    engine::test::UiDriver& U() const { return *driver; }

    float TextY(const char* path) const { return U().Get(path)->transform().localPosition.y; }

    // Must stay declared above `previous`, whose initialiser uses it; members are initialised in
    // declaration order.
    std::shared_ptr<engine::net::FakeHttpClient> http = std::make_shared<engine::net::FakeHttpClient>();
    // SetHttp installs the fake and hands back the client it replaced, which the destructor puts
    // back.
    std::shared_ptr<engine::net::HttpClient> previous = engine::net::SetHttp(http);
    std::unique_ptr<engine::test::UiDriver> driver;
    Alta_maquina* alta{nullptr};
    Login* login{nullptr};
    Pre_registro* pre{nullptr};
};

// The popup opens in its loading form: "cargando" is shown, "mensaje" is hidden and the background
// is fully opaque (alpha 1), although the game panel behind it is already active. With no answer
// to loginApp, nothing moves the screens on from this state.
TEST_F(OnboardingScreensTest, FirstFrameCoversTheScreenAndStartsTheAppLogin) {
    Open();
    EXPECT_TRUE(U().IsActive(kPopupCarga));
    EXPECT_FALSE(U().IsActiveSelf("canvas_msg_login/panel_msg_login/mensaje"));
    EXPECT_EQ(U().TextOf("canvas_msg_login/panel_msg_login/cargando/txt_gif"), "Cargando...");
    const auto color = U().GetComponent<engine::ui::Image>(kPopup)->color;
    EXPECT_FLOAT_EQ(color.a, 1);
    EXPECT_EQ(RequestsTo("loginApp"), 1);
    EXPECT_TRUE(U().IsActive("canvas_alta_maquina/panelTiposJuegosGuaranies"));
    EXPECT_FALSE(U().IsActiveSelf("canvas_login"));
    EXPECT_FALSE(U().IsActiveSelf("canvas_pre_registrado"));
}

TEST_F(OnboardingScreensTest, CanvasesFitTheWidthOfTallScreensAndTheHeightOfOthers) {
    struct Case {
        int width, height;
        float match;
    };
    // Height over width is 2.0, about 1.78 and about 2.17. The first and last count as tall and
    // match the width (0), while 1080x1920 matches the height (1). The switch therefore lies
    // somewhere above 1.78 and no higher than 2.0; these cases don't fix it more closely.
    for (const Case& c : {Case{720, 1440, 0}, Case{1080, 1920, 1}, Case{600, 1300, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Open(c.width, c.height);
        for (const char* canvas : {"canvas_alta_maquina", "canvas_login", "canvas_pre_registrado"})
            EXPECT_FLOAT_EQ(U().GetComponent<engine::ui::CanvasScaler>(canvas)->matchWidthOrHeight, c.match) << canvas;
    }
}

// Alta_maquina raises the text to 109 and Login to 60 as soon as one button is shown, whichever it
// is. Pre_registro raises it to 60 only when both are shown. With no buttons the text sits at 0 on
// all three.
TEST_F(OnboardingScreensTest, PopupTextRisesByTheRuleOfEachScreen) {
    Open();
    U().Get("canvas_pre_registrado")->SetActive(true);
    // This local hides the fixture's member of the same name, which is why the call in the loop is
    // written this->pre.
    const std::string pre = "canvas_pre_registrado/panel_msg_pr_regis/mensaje/texto_msg";
    struct Case {
        // Index 0 is the left button and index 1 the right. Captions and actions follow the same
        // order.
        std::vector<bool> shown;
        float alta, login, pre;
    };
    const std::vector<Case> cases = {
        {{false, true}, 109, 60, 0},
        {{true, false}, 109, 60, 0},
        {{true, true}, 109, 60, 60},
        {{false, false}, 0, 0, 0},
    };
    int pulsado = 0;
    for (const Case& c : cases) {
        // Prints the two flags as digits, so a failure in the {false, true} case is labelled "01".
        SCOPED_TRACE(std::to_string(c.shown[0]) + std::to_string(c.shown[1]));
        const std::vector<std::string> captions{"Atras", "Reintentar"};
        const std::vector<Servidor_Slim::Accion> actions{[&] { pulsado = 1; }, [&] { pulsado = 2; }};
        alta->Panel_msg_alt_maq(true, "uno", captions, actions, c.shown, false);
        EXPECT_FLOAT_EQ(TextY(kPopupTexto), c.alta);
        // Works on the same text object that the call above has just moved, so the height must be
        // set outright. Going from 109 to 60, and back to 0 in the last case, would fail if each
        // call added its rise to the current position.
        login->Panel_msg_login(true, "dos", captions, actions, c.shown, false);
        EXPECT_FLOAT_EQ(TextY(kPopupTexto), c.login);
        this->pre->Panel_msg_pre_regist(true, "tres", captions, actions, c.shown, false);
        EXPECT_FLOAT_EQ(TextY(pre.c_str()), c.pre);
        // The shared popup was last written by the Login call, so these two flags check that call;
        // the Pre_registro call in between touches its own popup.
        EXPECT_EQ(U().IsActiveSelf(kPopupIzquierdo), c.shown[0]);
        EXPECT_EQ(U().IsActiveSelf(kPopupDerecho), c.shown[1]);
    }
    // The last call's captions and actions only: earlier run-time listeners are gone.
    alta->Panel_msg_alt_maq(true, "Falla", {"Salir del Juego", "Reintentar"},
                            {[&] { pulsado = 10; }, [&] { pulsado = 20; }}, {true, true}, false);
    EXPECT_EQ(U().TextOf(kPopupTexto), "Falla");
    EXPECT_EQ(U().TextOf(kPopupIzquierdo), "Salir del Juego");
    EXPECT_EQ(U().TextOf(kPopupDerecho), "Reintentar");
    U().Click(kPopupDerecho);
    EXPECT_EQ(pulsado, 20);
    U().Click(kPopupIzquierdo);
    EXPECT_EQ(pulsado, 10);
}

TEST_F(OnboardingScreensTest, LoadingAnimationBelongsToTheScreenThatShowsIt) {
    Open();  // the machine-registration screen's "Cargando..." is up, its frames cycling
    auto* imagen = U().GetComponent<engine::ui::RawImage>("canvas_msg_login/panel_msg_login/cargando/img_gif");
    // Gives the animation time to put a frame on the image. The assertion below then guards the
    // later reads of texture->name.
    U().AdvanceSeconds(0.1);
    ASSERT_TRUE(imagen->texture);
    // The login screen's message stops nothing of the other screen's animation.
    login->Panel_msg_login(true, "Hola", {"", "Aceptar"}, {{}, {}}, {false, true}, false);
    EXPECT_FALSE(U().IsActiveSelf(kPopupCarga));
    // Taken after the login message has hidden "cargando". The frame still changes within the next
    // 0.05 s, so hiding the object does not end the animation that the other screen started.
    const std::string antes = imagen->texture->name;
    U().AdvanceSeconds(0.05);
    EXPECT_NE(imagen->texture->name, antes);
    // Its own hide stops it.
    alta->Panel_msg_alt_maq(false, "", {}, {}, {}, false);
    EXPECT_FALSE(U().IsActiveSelf(kPopup));
    // Same measurement as before, now after the owner's hide: over an equal 0.05 s the frame must
    // stay put.
    const std::string parado = imagen->texture->name;
    U().AdvanceSeconds(0.05);
    EXPECT_EQ(imagen->texture->name, parado);
}

TEST_F(OnboardingScreensTest, CurrencyChoiceSwitchesItsPanels) {
    Open();
    struct Case {
        const char* word;
        bool moneda, guaranies, dolares;
    };
    // The cases share one scene and run in order, each starting from the panels the previous one
    // left. In every case exactly one of the three panels is expected to be up.
    const std::string base = "canvas_alta_maquina/";
    for (const Case& c : {Case{"guaranies", false, true, false}, Case{"atrasGuaranies", true, false, false},
                          Case{"dolares", false, false, true}, Case{"otra", false, false, true},
                          Case{"atrasDolares", true, false, false}}) {
        SCOPED_TRACE(c.word);
        // Turns the choice panel on first, so that the check for it being hidden tests what
        // ElegirMoneda does and not how the scene happened to start.
        if (std::string(c.word) == "guaranies") U().Get(base + "panelElegirMoneda")->SetActive(true);
        alta->ElegirMoneda(c.word);
        EXPECT_EQ(U().IsActiveSelf(base + "panelElegirMoneda"), c.moneda);
        EXPECT_EQ(U().IsActiveSelf(base + "panelTiposJuegosGuaranies"), c.guaranies);
        EXPECT_EQ(U().IsActiveSelf(base + "panelTiposJuegosDolares"), c.dolares);
    }
}

TEST_F(OnboardingScreensTest, GameTypeButtonsFollowTheAvailabilityTheAppLoginRecorded) {
    Open();
    // Stands in for the answer that never arrives. Game 1 is recorded as unavailable and game 2 as
    // available, while game 3 has no entry at all and must come out disabled like game 1.
    alta->juegosDisponibles = {{1, false}, {2, true}};
    for (int id : {1, 2, 3}) alta->EstadoBotonesTipoJuegos(id);
    alta->EstadoBotonesTipoJuegos(9);  // no such button: logged
    EXPECT_FALSE(U().Interactable("canvas_alta_maquina/panelTiposJuegosGuaranies/btn_tipo_juego_1"));
    EXPECT_TRUE(U().Interactable("canvas_alta_maquina/panelTiposJuegosGuaranies/btn_tipo_juego_2"));
    EXPECT_FALSE(U().Interactable("canvas_alta_maquina/panelTiposJuegosDolares/btn_tipo_juego_3"));
}

TEST_F(OnboardingScreensTest, SignInChecksOnlyThatBothFieldsHoldSomething) {
    Open();
    ShowLogin();
    // Only the user id is filled in, so the empty password alone has to stop the sign-in.
    U().Type("canvas_login/panel_login/input_usuario", "ana");
    U().Click("canvas_login/panel_login/btn_ingresar");
    EXPECT_EQ(U().TextOf(kPopupTexto), "Complete todos los campos!");
    EXPECT_FALSE(U().IsActiveSelf(kPopupIzquierdo));
    EXPECT_EQ(U().TextOf(kPopupDerecho), "Aceptar");
    EXPECT_TRUE(U().AudioLog("audio/sonido_error").Contains("play sonido_error"));
    EXPECT_EQ(RequestsTo("loginUser"), 0);
    U().Click(kPopupDerecho);
    EXPECT_FALSE(U().IsActiveSelf(kPopup));

    // A user id of blanks is not empty: it goes out, after the location step (off: at once).
    U().GetComponent<engine::ui::InputField>("canvas_login/panel_login/input_usuario")->SetText("   ");
    U().Type("canvas_login/panel_login/input_password_login", "clave");
    U().Click("canvas_login/panel_login/btn_ingresar");
    EXPECT_EQ(U().TextOf("canvas_msg_login/panel_msg_login/cargando/txt_gif"), "Ingresando...");
    EXPECT_TRUE(U().IsActive(kPopupCarga));
    // Stops the test here if nothing was sent. Otherwise Last() would still return the loginApp
    // request from Open, and the form read below would be the wrong one.
    ASSERT_EQ(RequestsTo("loginUser"), 1);
    const auto& form = *http->Last()->form;
    EXPECT_EQ(form.Field("ci_usu"), "   ");
    EXPECT_EQ(form.Field("password"), "clave");
}

TEST_F(OnboardingScreensTest, LoginPanelRisesWhileAFieldIsEdited) {
    const std::string usuario = "canvas_login/panel_login/input_usuario";
    const std::string password = "canvas_login/panel_login/input_password_login";
    auto altura = [&] { return U().Get("canvas_login/panel_login")->transform().localPosition.y; };

    Open();  // nothing remembered: the remember toggle is off
    ShowLogin();
    // The first half depends on this toggle being off: then editing either field raises the panel.
    // Once it is on, the password's content decides as well.
    ASSERT_FALSE(login->recordar_usu->isOn());
    U().Click(usuario);
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    U().Click(password);  // the user id's edit ends before the password's begins: still raised
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    // This click does two jobs: it ends the password edit, and it turns the remember toggle on for
    // the second half of the test.
    U().Click("canvas_login/panel_login/recordar_usu");  // selecting something else ends the edit
    EXPECT_FLOAT_EQ(altura(), 0);

    // A remembered user id with an empty password: editing the user id leaves the panel down.
    ASSERT_TRUE(login->recordar_usu->isOn());
    U().Click(usuario);
    EXPECT_FLOAT_EQ(altura(), 0);
    // Ends the edit explicitly, so that the next click on the field begins a new one and the
    // panel's height is worked out again.
    U().GetComponent<engine::ui::InputField>(usuario)->DeactivateInputField();
    U().Type(password, "clave");
    // The same click that left the panel down a moment ago now raises it, because the password
    // holds "clave".
    U().Click(usuario);
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    U().GetComponent<engine::ui::InputField>(usuario)->DeactivateInputField();
    EXPECT_FLOAT_EQ(altura(), 0);
}

// Through the pointer's hit test, as a player taps: the field being edited is on the screen and
// nothing covers it (the top row's back and sound buttons included), and a tap on the other field
// while the panel is risen moves the edit there even though ending the first edit drops the panel.
TEST_F(OnboardingScreensTest, TheEditedFieldStaysUncoveredAndATapMovesTheEditToTheOtherField) {
    const std::string usuario = "canvas_login/panel_login/input_usuario";
    const std::string password = "canvas_login/panel_login/input_password_login";
    auto campo = [&](const std::string& path) { return U().GetComponent<engine::ui::InputField>(path); };
    auto centro = [&](const std::string& path) {
        return U().GetComponent<engine::ui::RectTransform>(path)->WorldCenter();
    };
    auto descubierto = [&](const std::string& path) {
        const engine::ui::Rect r = U().GetComponent<engine::ui::RectTransform>(path)->WorldRect();
        const engine::Vector2 pantalla = engine::ui::Canvas::RootCanvases().front()->size();
        if (r.x < 0 || r.y < 0 || r.xMax() > pantalla.x || r.yMax() > pantalla.y)
            return ::testing::AssertionFailure() << path << " off the screen";
        for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
            for (float fy : {0.05f, 0.5f, 0.95f}) {
                const engine::Vector2 p{r.x + fx * r.width, r.y + fy * r.height};
                engine::GameObject* encima = engine::ui::Pointer::Receiver(engine::ui::Pointer::Raycast(p));
                if (encima != U().Get(path))
                    return ::testing::AssertionFailure() << path << " is covered at (" << p.x << ", " << p.y << ") by "
                                                         << (encima ? encima->name() : "a blocker");
            }
        return ::testing::AssertionSuccess();
    };
    auto altura = [&] { return U().Get("canvas_login/panel_login")->transform().localPosition.y; };

    Open();  // nothing remembered: editing the user id raises the panel
    ShowLogin();
    EXPECT_EQ(U().TapAt(centro(usuario)), U().Get(usuario));
    ASSERT_TRUE(campo(usuario)->isFocused());
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    EXPECT_TRUE(descubierto(usuario));
    campo(usuario)->TypeText("ana");
    U().Step();

    EXPECT_EQ(U().TapAt(centro(password)), U().Get(password));
    EXPECT_FALSE(campo(usuario)->isFocused());
    EXPECT_TRUE(campo(password)->isFocused());
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    EXPECT_TRUE(descubierto(password));
    campo(password)->TypeText("clave");
    EXPECT_EQ(U().TextOf(usuario), "ana");
    EXPECT_EQ(U().TextOf(password), "clave");

    // And back: the user id takes the edit again, the panel still risen (a password is typed).
    EXPECT_EQ(U().TapAt(centro(usuario)), U().Get(usuario));
    EXPECT_TRUE(campo(usuario)->isFocused());
    EXPECT_FLOAT_EQ(altura(), Login::kAlturaPanelEscribiendo);
    EXPECT_TRUE(descubierto(usuario));
}

// The checks stop at the first failure. Unlike sign-in, where three blanks pass as a user id, a
// nickname of blanks counts as empty here.
TEST_F(OnboardingScreensTest, RegistrationDataAreCheckedBeforeTheConsents) {
    Open();
    ShowLogin();
    U().Click("canvas_login/panel_login/btn_registrarse");
    ASSERT_TRUE(U().IsActive("canvas_login/panel_registrar"));
    EXPECT_FALSE(U().IsActiveSelf("canvas_login/panel_login"));

    struct Case {
        const char* name;
        const char* nickname;
        const char* pass;
        const char* repeat;
        const char* email;
        const char* refusal;  // null: passes to the consents
        bool errorSound;
    };
    // The passing case has to stay last: it replaces the registration panel with the camera panel,
    // and "btn_siguiente" goes away with it. The password case differs only in the case of one
    // letter, "abc" against "abC", so the comparison must be case-sensitive.
    const std::vector<Case> cases = {
        {"blank nickname", "  ", "abc", "abc", "a@b.com", "Complete todos los campos!", true},
        {"passwords differ", "pepe", "abc", "abC", "a@b.com", "Contraseñas no coinciden", false},
        {"bad e-mail", "pepe", "abc", "abc", "pepe-at-b", "Correo electronico invalido", false},
        {"all good", "pepe", "abc", "abc", "pepe@b.com", nullptr, false},
    };
    const std::string p = "canvas_login/panel_registrar/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        U().GetComponent<engine::ui::InputField>(p + "inputNickname")->SetText(c.nickname);
        U().GetComponent<engine::ui::InputField>(p + "inputTelefono")->SetText("0981123456");
        U().GetComponent<engine::ui::InputField>(p + "inputPass")->SetText(c.pass);
        U().GetComponent<engine::ui::InputField>(p + "inputPassRepeat")->SetText(c.repeat);
        U().GetComponent<engine::ui::InputField>(p + "inputCorreoElectronico")->SetText(c.email);
        // The audio log keeps growing from case to case, so the sound is checked as a difference.
        // Only the incomplete form plays it; the mismatch and the bad address are refused
        // silently.
        const auto erroresAntes = U().AudioLog("audio/sonido_error").Count("play sonido_error");
        U().Click(p + "btn_siguiente");
        EXPECT_EQ(U().AudioLog("audio/sonido_error").Count("play sonido_error") - erroresAntes, c.errorSound ? 1 : 0);
        if (c.refusal) {
            EXPECT_TRUE(U().IsActive(kPopup));
            EXPECT_EQ(U().TextOf(kPopupTexto), c.refusal);
            EXPECT_EQ(U().TextOf(kPopupDerecho), "Aceptar");
            EXPECT_FALSE(U().IsActiveSelf(kPopupIzquierdo));
            EXPECT_TRUE(U().IsActiveSelf("canvas_login/panel_registrar"));
            // Closes the popup before the next case. The passing case expects it to be hidden and
            // would fail on one left open.
            U().Click(kPopupDerecho);
        } else {
            EXPECT_FALSE(U().IsActiveSelf(kPopup));
            EXPECT_FALSE(U().IsActiveSelf("canvas_login/panel_registrar"));
            EXPECT_TRUE(U().IsActive("canvas_login/panel_camera"));
            EXPECT_TRUE(U().IsActive("canvas_login/panel_camera/btn_obj_atras_camera"));
            EXPECT_EQ(U().TextOf("canvas_login/panel_camera/btn_Registrarse"), "Registrarse");
        }
    }

    // The consents come before anything is sent.
    U().Click("canvas_login/panel_camera/confir_mayor_edad");
    // Two of the three boxes are now ticked, which must still be refused.
    U().Click("canvas_login/panel_camera/confir_terminos");
    U().Click("canvas_login/panel_camera/btn_Registrarse");
    EXPECT_EQ(U().TextOf(kPopupTexto), "Debe marcar todas las casillas de verificación");
    EXPECT_EQ(RequestsTo("addUsuario"), 0);
    U().Click(kPopupDerecho);
    // Only the missing box is clicked. The two earlier ticks have to survive the refusal, or the
    // next press would be refused again and no addUsuario request would go out.
    U().Click("canvas_login/panel_camera/confir_privacidad");
    U().Click("canvas_login/panel_camera/btn_Registrarse");
    EXPECT_EQ(U().TextOf("canvas_msg_login/panel_msg_login/cargando/txt_gif"), "Registrando...");
    EXPECT_EQ(RequestsTo("addUsuario"), 1);
}

TEST_F(OnboardingScreensTest, CancellingTheRegistrationKeepsTheUserIdOnlyWhenRemembered) {
    for (bool recordar : {false, true}) {
        SCOPED_TRACE(recordar ? "remembered" : "not remembered");
        Open(1080, 1920, [&] { engine::PlayerPrefs::SetString("recordarUsuario", recordar ? "ana" : ""); });
        auto* usuario = U().GetComponent<engine::ui::InputField>("canvas_login/panel_login/input_usuario");
        EXPECT_EQ(login->recordar_usu->isOn(), recordar);
        EXPECT_EQ(usuario->text(), recordar ? "ana" : "");
        // Puts "ana" in the field in both runs, so that cancelling has something to clear when the
        // user id is not remembered.
        usuario->SetText("ana");
        login->PanelRegistrarse("abrir");
        login->PanelRegistrarse("cancelarRegistro");
        EXPECT_EQ(usuario->text(), recordar ? "ana" : "");
        EXPECT_TRUE(U().IsActiveSelf("canvas_login/panel_login"));
        EXPECT_FALSE(U().IsActiveSelf("canvas_login/panel_registrar"));
    }
}

TEST_F(OnboardingScreensTest, DiallingCodesListEveryCountryAndStartOnParaguay) {
    Open();
    auto* codigos = U().GetComponent<engine::ui::Dropdown>("canvas_login/panel_registrar/phoneNumberCountry");
    ASSERT_EQ(codigos->options().size(), 9u);
    // The value is a zero-based index, so 6 is the seventh entry. Adding or moving a country ahead
    // of it changes this number even though "595" stays selected.
    EXPECT_EQ(codigos->value(), 6);
    EXPECT_EQ(codigos->selectedText(), "595");
}

TEST_F(OnboardingScreensTest, SoundSwitchMutesAndRestoresTheMaster) {
    Open();
    ShowLogin();
    // Three things must change together on each press: the mixer level (-80 muted, 0 restored),
    // the flag kept in Dont_Destroy_datos, and the icon on the button.
    auto& mezclador = engine::audio::AudioMixer::Main();
    U().Click("canvas_login/btn_sonido");
    EXPECT_FLOAT_EQ(mezclador.Level("master"), -80);
    EXPECT_FALSE(Dont_Destroy_datos::instance->estadoSonido);
    EXPECT_EQ(login->soundImage->sprite.name, "sonido_apagado");
    U().Click("canvas_login/btn_sonido");
    EXPECT_FLOAT_EQ(mezclador.Level("master"), 0);
    EXPECT_TRUE(Dont_Destroy_datos::instance->estadoSonido);
    EXPECT_EQ(login->soundImage->sprite.name, "sonido_encendido");
}

TEST_F(OnboardingScreensTest, WithoutADeviceCodeTheRequestsOfTheScreensFailInTheirPopup) {
    engine::test::ExpectErrorLog("no device code");
    Open();
    Config::idAndroid.reset();  // the device code could not be read
    struct Case {
        const char* name;
        std::function<void()> press;
        const char* popup;
    };
    const std::vector<Case> cases = {
        {"machine registration", [&] { alta->Maquina_virtual(); }, kPopup},
        {"occasional player", [&] { pre->Jugador_ocasional(); }, "canvas_pre_registrado/panel_msg_pr_regis"},
    };
    U().Get("canvas_pre_registrado")->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        const std::string popup = c.popup;
        EXPECT_TRUE(U().IsActive(popup + "/mensaje"));
        EXPECT_FALSE(U().IsActiveSelf(popup + "/cargando"));
        EXPECT_EQ(U().TextOf(popup + "/mensaje/btn_left_msg"), "Atras");
        EXPECT_EQ(U().TextOf(popup + "/mensaje/btn_right_msg"), "Reintentar");
        U().Click(popup + "/mensaje/btn_left_msg");
        EXPECT_FALSE(U().IsActiveSelf(popup));
    }
    EXPECT_EQ(RequestsTo("addMaquinas") + RequestsTo("loginUser"), 0);
}

// Goes from the login screen to the pre-registration screen and back by their own buttons,
// checking after each click that one canvas is shown and the other is hidden.
TEST_F(OnboardingScreensTest, FirstScreenGoesToTheLoginScreen) {
    Open();
    ShowLogin();
    U().Click("canvas_login/panel_login/btn_jugador_ocasional");
    EXPECT_TRUE(U().IsActive("canvas_pre_registrado"));
    EXPECT_FALSE(U().IsActiveSelf("canvas_login"));
    U().Click("canvas_pre_registrado/btn_registrarse");
    EXPECT_TRUE(U().IsActive("canvas_login"));
    EXPECT_FALSE(U().IsActiveSelf("canvas_pre_registrado"));
}

TEST_F(OnboardingScreensTest, PanelOperationsLogAnUnknownEventWordAndChangeNothing) {
    Open();
    ASSERT_TRUE(alta && login);
    struct Case {
        const char* operation;
        std::function<void(const std::string&)> call;
    };
    const Case cases[] = {
        {"ElegirMoneda", [&](const std::string& w) { alta->ElegirMoneda(w); }},
        {"Panel_confirmacion", [&](const std::string& w) { alta->Panel_confirmacion(w); }},
        {"Panel_Actualizar", [&](const std::string& w) { alta->Panel_Actualizar(w); }},
        {"PanelRegistrarse", [&](const std::string& w) { login->PanelRegistrarse(w); }},
    };
    for (const std::string palabra : {"Abrir", "guaranies "}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + " " + palabra);
            const std::string antes = engine::test::SceneState(U());
            U().ClearLogs();
            c.call(palabra);
            const auto logs = engine::test::WarningsAndErrors(U());
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_EQ(logs[0].level, engine::LogLevel::Warning);
            EXPECT_EQ(logs[0].text,
                      "\"scripts\": " + std::string(c.operation) + " of unknown event \"" + palabra + "\"");
            EXPECT_EQ(engine::test::StateDifference(antes, engine::test::SceneState(U())), "");
        }
    }
}

}  // namespace
}  // namespace karuvel::test
