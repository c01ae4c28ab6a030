/*
 * Composes the onboarding scene in code: three canvases for machine registration, first choice and
 * login, a fourth above them for the shared popup, and one object that carries the screens'
 * scripts. ComposeOnboardingScene creates canvases and components first, then passes them to one
 * composer per screen, which builds the controls, binds the clicks and stores the controls in the
 * component's members. Links that cross screens, the sounds and the server's pointers to the
 * components are set at the end. Clicks hold engine::Ref handles and test them first, so a click
 * whose target is gone does nothing.
 */
#include "scenes/OnboardingScene.h"

#include "core/WebsocketSharp.h"
#include "machine/db.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Codigo_qr.h"
#include "onboarding/Geolocation.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/Layout.h"
#include "scenes/MessagePopupPrefab.h"
#include "server/Servidor_Slim.h"
#include "wallet/Camera_Device.h"

#include <functional>
#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;

constexpr float kAncho = Layout::kReferenceWidth;
constexpr float kMargen = 90;
// The same margin stays free on both sides: with a reference width of 1080 a control is 1080 - 2 *
// 90 = 900 wide.
constexpr float kAnchoControl = kAncho - 2 * kMargen;
constexpr float kAltoControl = 130;

const Color kFondo = Color::FromBytes(18, 52, 38);
const Color kBoton = Color::FromBytes(222, 170, 40);
const Color kCampo = Color::FromBytes(245, 245, 240);

// Makes a canvas at the top of the scene, with no parent. A higher `orden` is drawn above a lower
// one, and a canvas passed with `activo` false is built in full but stays hidden until some code
// activates it.
GameObject* RootCanvas(std::string name, int orden, bool activo) {
    auto* canvas = GameObject::Create(std::move(name));
    canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = orden;
    canvas->AddComponent<engine::ui::CanvasScaler>();
    Layout::Rect(canvas);
    canvas->SetActive(activo);
    return canvas;
}

// Covers its whole parent with one colour. Siblings made later lie over earlier ones, so a
// background has to be created before the controls it carries.
GameObject* Panel(std::string name, GameObject* padre, bool activo, Color color = kFondo) {
    auto* panel = GameObject::Create(std::move(name), padre);
    Layout::Stretch(panel);
    panel->AddComponent<engine::ui::Image>()->color = color;
    panel->SetActive(activo);
    return panel;
}

engine::ui::Text* Texto(std::string name, GameObject* padre, const std::string& texto, float y, float alto = 120,
                        int tamano = 52) {
    auto* objeto = GameObject::Create(std::move(name), padre);
    Layout::PlaceFromTop(objeto, kMargen, y, kAnchoControl, alto);
    auto* text = objeto->AddComponent<engine::ui::Text>();
    text->text = texto;
    text->fontSize = tamano;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

// A button with one caption text, placed from the top; `accion` is its scene-bound click.
engine::ui::Button* Boton(std::string name, GameObject* padre, const std::string& caption, float y,
                          std::function<void()> accion, float x = kMargen, float ancho = kAnchoControl) {
    // `name` is copied here and not moved, because it is needed again below as the listener's
    // name.
    auto* objeto = GameObject::Create(name, padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, kAltoControl);
    objeto->AddComponent<engine::ui::Image>()->color = kBoton;
    auto* boton = objeto->AddComponent<engine::ui::Button>();
    auto* etiqueta = GameObject::Create("Text", objeto);
    Layout::Stretch(etiqueta);
    auto* text = etiqueta->AddComponent<engine::ui::Text>();
    text->text = caption;
    text->fontSize = 48;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    // An empty `accion` registers no listener, which leaves the button ready for a click attached
    // later.
    if (accion) boton->onClick.AddPersistentListener(name, std::move(accion));
    return boton;
}

engine::ui::InputField* Campo(std::string name, GameObject* padre, float y,
                              engine::ui::InputField::ContentType tipo = engine::ui::InputField::ContentType::Standard,
                              float x = kMargen, float ancho = kAnchoControl) {
    auto* objeto = GameObject::Create(std::move(name), padre);
    Layout::PlaceFromTop(objeto, x, y, ancho, kAltoControl);
    objeto->AddComponent<engine::ui::Image>()->color = kCampo;
    auto* campo = objeto->AddComponent<engine::ui::InputField>();
    campo->contentType = tipo;
    return campo;
}

engine::ui::Toggle* Casilla(std::string name, GameObject* padre, const std::string& etiqueta, float y) {
    auto* objeto = GameObject::Create(std::move(name), padre);
    Layout::PlaceFromTop(objeto, kMargen, y, kAnchoControl, 100);
    objeto->AddComponent<engine::ui::Image>()->color = kCampo;
    auto* toggle = objeto->AddComponent<engine::ui::Toggle>();
    auto* texto = GameObject::Create("Label", objeto);
    Layout::Stretch(texto, 120, 0, 0, 0);
    auto* text = texto->AddComponent<engine::ui::Text>();
    text->text = etiqueta;
    text->fontSize = 40;
    text->color = Color::FromBytes(30, 30, 30);
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
    return toggle;
}

// Makes a child object with its own source, holding a clip of the given name and length. With
// playOnAwake off it stays silent until code plays it. The name is copied for the object first and
// only then moved into the clip.
engine::audio::AudioSource* Sonido(GameObject* padre, std::string name, double duracion) {
    auto* fuente = GameObject::Create(name, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{std::move(name), duracion};
    fuente->playOnAwake = false;
    return fuente;
}

engine::ui::Button* BotonDe(GameObject* objeto) { return objeto->GetComponent<engine::ui::Button>(); }
// The popup's progress object is read by child position: child 0 carries the slider and child 1
// the percentage text. Reordering them where the popup is made breaks this and PorcentajeDe.
engine::ui::Slider* BarraDe(const MessagePopup& popup) {
    return popup.progreso->GetChild(0)->GetComponent<engine::ui::Slider>();
}
engine::ui::Text* PorcentajeDe(const MessagePopup& popup) {
    return popup.progreso->GetChild(1)->GetComponent<engine::ui::Text>();
}

// The game types of each currency: the button of game type n is entry n - 1 of the screen's list.
constexpr int kTiposGuaranies = 2;
// Types are numbered on across the currencies: 1 and 2 are guaraníes, 3 and 4 dollars.
constexpr int kTiposDolares = 2;

// Builds the steps of machine registration as panels on one canvas and stores them in `alta`. The
// clicks pass a word to its methods, such as "guaranies" or "abrir", to say which step is meant.
// `qr` gets only the image on the registration panel.
void ComponerAltaMaquina(Alta_maquina& alta, Codigo_qr& qr, GameObject* canvas) {
    engine::Ref<Alta_maquina> a(&alta);
    Panel("fondo", canvas, true);

    GameObject* moneda = Panel("panelElegirMoneda", canvas, false);
    Texto("titulo", moneda, "Elija la moneda", 420);
    Boton("btn_guaranies", moneda, "Guaraníes", 700, [a] {
        if (a) a->ElegirMoneda("guaranies");
    });
    Boton("btn_dolares", moneda, "Dólares", 900, [a] {
        if (a) a->ElegirMoneda("dolares");
    });

    // Of the step panels this one alone starts active, so as built the canvas shows the guaraní
    // games and not the choice of currency.
    GameObject* guaranies = Panel("panelTiposJuegosGuaranies", canvas, true);
    Texto("titulo", guaranies, "Elija el juego (Gs.)", 420);
    GameObject* dolares = Panel("panelTiposJuegosDolares", canvas, false);
    Texto("titulo", dolares, "Elija el juego (USD)", 420);
    // The buttons' clicks come with the app login's reply.
    for (int n = 1; n <= kTiposGuaranies + kTiposDolares; ++n) {
        const bool enGuaranies = n <= kTiposGuaranies;
        // The row restarts at 0 for each currency. Type 2 gets row 1 and y = 900; type 3 gets 3 -
        // 1 - 2 = row 0 and y = 700 on the dollar panel.
        const int fila = enGuaranies ? n - 1 : n - 1 - kTiposGuaranies;
        alta.btnTiposJuegos.emplace_back(Boton("btn_tipo_juego_" + std::to_string(n), enGuaranies ? guaranies : dolares,
                                               "Juego " + std::to_string(n), 700 + 200 * static_cast<float>(fila), {}));
    }
    Boton("btn_otra_moneda", guaranies, "Otra moneda", 1500, [a] {
        if (a) a->ElegirMoneda("atrasGuaranies");
    });
    Boton("btn_otra_moneda", dolares, "Otra moneda", 1500, [a] {
        if (a) a->ElegirMoneda("atrasDolares");
    });

    GameObject* registro = Panel("panelAltaMaquina", canvas, false);
    Texto("titulo", registro, "Registrar esta máquina", 200);
    Texto("instruccion", registro, "Escanee el código QR del local", 330, 100, 40);
    auto* camara = GameObject::Create("camara_qr", registro);
    Layout::PlaceFromTop(camara, 240, 460, 600, 600);
    qr.Image = camara->AddComponent<engine::ui::RawImage>();
    qr.Image->color = Color{0, 0, 0, 1};
    Boton("btn_maquina_virtual", registro, "Máquina virtual", 1200, [a] {
        if (a) a->Panel_confirmacion("abrir");
    });

    // A veil of black at 200 / 255, about 78 percent, so the registration panel still shows
    // through. It is made after that panel on the same canvas, so it lies over it.
    GameObject* confirmacion = Panel("panel_confir_maquina", canvas, false, Color{0, 0, 0, 200.0f / 255.0f});
    Texto("texto", confirmacion, "¿Registrar este dispositivo como máquina virtual?", 600, 300);
    Boton("btn_confirmar", confirmacion, "Aceptar", 1000, [a] {
        if (!a) return;
        a->Panel_confirmacion("cerrar");
        a->Maquina_virtual();
    });
    Boton("btn_cancelar", confirmacion, "Cancelar", 1200, [a] {
        if (a) a->Panel_confirmacion("cerrar");
    });

    // Placed on the canvas itself after all the panels, so it stays on top and usable at each
    // step, the confirmation included.
    Boton("btn_salir", canvas, "Salir", 1720, [a] {
        if (a) a->Cancelar();
    });

    alta.canvas_alta_maquina = canvas;
    alta.panelElegirMoneda = moneda;
    alta.panelTiposJuegosGuaranies = guaranies;
    alta.panelTiposJuegosDolares = dolares;
    alta.panelAltaMaquina = registro;
    alta.panel_confir_maquina = confirmacion;
}

// Builds the first choice between an occasional player and a login. This screen has its own popup,
// created after the buttons so that it covers them, and `pre` receives its parts one by one.
void ComponerPreRegistro(Pre_registro& pre, GameObject* canvas) {
    engine::Ref<Pre_registro> p(&pre);
    Panel("fondo", canvas, true);
    Texto("titulo", canvas, "Bienvenido", 420, 160, 72);
    Boton("btn_jugador_ocasional", canvas, "Jugador ocasional", 900, [p] {
        if (p) p->Jugador_ocasional();
    });
    Boton("btn_registrarse", canvas, "Iniciar sesión", 1100, [p] {
        if (p) p->Registrarse();
    });

    const MessagePopup popup = CreateMessagePopup(canvas, "panel_msg_pr_regis", true);
    LayOutMessagePopup(popup, true, kFondo, kBoton);
    pre.canvas_pre_registrado = canvas;
    pre.panel_msg_pr_regis = popup.panel;
    pre.texto_msg_pre_regist = popup.mensaje;
    pre.txt_gif = popup.txtGif;
    pre.img_gif = popup.imgGif;
    pre.btn_left_msg = BotonDe(popup.btnLeft);
    pre.btn_right_msg = BotonDe(popup.btnRight);
    pre.progresoBarra = BarraDe(popup);
    pre.txtProgresoActual = PorcentajeDe(popup);
}

// Builds the login screen and the registration steps behind it. `canvasPre` is needed only for the
// step back to the first choice, and `servidor` only for the two buttons that show the legal
// texts.
void ComponerLogin(Login& login, GameObject* canvas, GameObject* canvasPre, Servidor_Slim& servidor) {
    using Tipo = engine::ui::InputField::ContentType;
    engine::Ref<Login> l(&login);
    engine::Ref<Servidor_Slim> s(&servidor);
    engine::Ref<GameObject> cLogin(canvas);
    engine::Ref<GameObject> cPre(canvasPre);
    Panel("fondo", canvas, true);

    // While a field is edited the panel rises by Login::kAlturaPanelEscribiendo; the user id field
    // starts low enough that, risen, it still sits below the back and sound buttons of the top row.
    GameObject* panelLogin = GameObject::Create("panel_login", canvas);
    // This panel has no image of its own: the background is a separate sibling, so it stays still
    // while the panel rises.
    Layout::Stretch(panelLogin);
    Texto("titulo", panelLogin, "Iniciar sesión", 300, 140, 64);
    Texto("etiqueta_usuario", panelLogin, "Usuario", 620, 80, 40);
    // The top row ends at 60 + 130 = 190 and this field starts at 700, so the rise has to stay
    // below 510.
    login.input_usuario = Campo("input_usuario", panelLogin, 700);
    Texto("etiqueta_password", panelLogin, "Contraseña", 860, 80, 40);
    login.input_password_login = Campo("input_password_login", panelLogin, 940, Tipo::Password);
    login.recordar_usu = Casilla("recordar_usu", panelLogin, "Recordar usuario", 1100);
    login.tglMantenerSesionInicada = Casilla("tglMantenerSesionInicada", panelLogin, "Mantener sesión iniciada", 1220);
    Boton("btn_ingresar", panelLogin, "Ingresar", 1370, [l] {
        if (l) l->Ingresar();
    });
    Boton("btn_registrarse", panelLogin, "Registrarse", 1530, [l] {
        if (l) l->PanelRegistrarse("abrir");
    });
    // The first screen, with the occasional player, is one step back.
    Boton("btn_jugador_ocasional", panelLogin, "Jugador ocasional", 1690, [cLogin, cPre] {
        // The first screen comes on before this one goes off, so there is no point at which
        // neither is active.
        if (cPre) cPre->SetActive(true);
        if (cLogin) cLogin->SetActive(false);
    });
    login.input_usuario->onSelect.AddPersistentListener("Start_value_ci", &login, &Login::Start_value_ci);
    login.input_usuario->onEndEdit.AddPersistentListener("End_value_usuario", &login, &Login::End_value_usuario);
    login.input_password_login->onSelect.AddPersistentListener("Start_value_password", &login,
                                                               &Login::Start_value_password);
    login.input_password_login->onEndEdit.AddPersistentListener("End_value_password", &login,
                                                                &Login::End_value_password);

    GameObject* registrar = Panel("panel_registrar", canvas, false);
    Texto("titulo", registrar, "Registrarse", 160, 140, 64);
    Texto("etiqueta_nickname", registrar, "Nombre de usuario", 320, 70, 38);
    // Each entry takes 220: a label of 70, its field of 130 directly below and a gap of 20. Here
    // that is 320, 390 and the next label at 540.
    login.inputNickname = Campo("inputNickname", registrar, 390);
    Texto("etiqueta_telefono", registrar, "Teléfono", 540, 70, 38);
    {
        auto* objeto = GameObject::Create("phoneNumberCountry", registrar);
        Layout::PlaceFromTop(objeto, kMargen, 610, 220, kAltoControl);
        objeto->AddComponent<engine::ui::Image>()->color = kCampo;
        auto* caption = GameObject::Create("Label", objeto);
        Layout::Stretch(caption);
        auto* text = caption->AddComponent<engine::ui::Text>();
        text->fontSize = 44;
        text->color = Color::FromBytes(30, 30, 30);
        login.phoneNumberCountry = objeto->AddComponent<engine::ui::Dropdown>();
        login.phoneNumberCountry->captionText = text;
    }
    // The country list takes 220 and a gap of 20 follows, so the number starts 240 in and is 240
    // narrower; it ends at the same right edge as the other fields.
    login.inputTelefono =
        Campo("inputTelefono", registrar, 610, Tipo::IntegerNumber, kMargen + 240, kAnchoControl - 240);
    Texto("etiqueta_pass", registrar, "Contraseña", 760, 70, 38);
    login.inputPass = Campo("inputPass", registrar, 830, Tipo::Password);
    Texto("etiqueta_pass_repetir", registrar, "Repetir contraseña", 980, 70, 38);
    login.inputPassRepeat = Campo("inputPassRepeat", registrar, 1050, Tipo::Password);
    Texto("etiqueta_correo", registrar, "Correo electrónico", 1200, 70, 38);
    login.inputCorreoElectronico = Campo("inputCorreoElectronico", registrar, 1270, Tipo::EmailAddress);
    Boton("btn_siguiente", registrar, "Siguiente", 1480, [l] {
        if (l) l->PanelRegistrarse("validarDatos");
    });
    Boton("btn_cancelar", registrar, "Cancelar", 1640, [l] {
        if (l) l->PanelRegistrarse("cancelarRegistro");
    });

    // Named for a camera, this panel holds the consent step: three boxes, the legal texts and the
    // final button.
    GameObject* consentimiento = Panel("panel_camera", canvas, false);
    Texto("titulo", consentimiento, "Confirmar registro", 200, 140, 64);
    login.confir_mayor_edad = Casilla("confir_mayor_edad", consentimiento, "Soy mayor de edad", 480);
    login.confir_terminos = Casilla("confir_terminos", consentimiento, "Acepto los términos y condiciones", 620);
    login.confir_privacidad = Casilla("confir_privacidad", consentimiento, "Acepto la política de privacidad", 760);
    // Two halves with 40 between them: for a control width of 900 each is 430 wide, the first from
    // 90 to 520, the second from 560 to 990.
    Boton(
        "btn_ver_terminos", consentimiento, "Ver términos", 900,
        [s] {
            if (s) s->Terminos_Condiciones("terminos_condiciones");
        },
        kMargen, kAnchoControl / 2 - 20);
    Boton(
        "btn_ver_privacidad", consentimiento, "Ver privacidad", 900,
        [s] {
            if (s) s->Terminos_Condiciones("politica_privacidad");
        },
        kMargen + kAnchoControl / 2 + 20, kAnchoControl / 2 - 20);
    // Its click comes with the data step.
    login.btn_Registrarse = Boton("btn_Registrarse", consentimiento, "Registrarse", 1300, {});
    login.txt_registrarse_btn = login.btn_Registrarse->Caption();
    login.btn_obj_atras_camera = Boton("btn_obj_atras_camera", consentimiento, "Atrás", 1460, [l] {
                                     if (l) l->Atras_registro();
                                 })->gameObject();

    GameObject* verificar = Panel("panelVerifTelefono", canvas, false);
    Texto("titulo", verificar, "Verificar teléfono", 260, 140, 64);
    login.textDescripcionVerifTelefono = Texto("textDescripcionVerifTelefono", verificar, "", 480, 200, 44);
    // The field is not stored in `login` here, so it can be reached only through its name or its
    // place on this panel.
    Campo("inputCodigoVerificacion", verificar, 760, Tipo::IntegerNumber);
    Boton("btn_enviar_codigo", verificar, "Verificar", 1000, [l] {
        if (l) l->EnviarCodigoVerifTelefono();
    });
    Boton("btn_reenviar_codigo", verificar, "Reenviar código", 1160, [l] {
        if (l) l->ReenviarCodigo();
    });
    Boton("btn_cancelar_verificacion", verificar, "Cancelar", 1320, [l] {
        if (l) l->CancelarVerifTelefono();
    });

    login.panel_verificacion = Panel("panel_verificacion", canvas, false);

    // The sound and back buttons come after the panels, directly on the canvas, so they lie over
    // all of them. This one ends 220 - 130 = 90 from the right edge.
    auto* sonido = Boton(
        "btn_sonido", canvas, "", 60,
        [l] {
            if (l) l->ConfSonido();
        },
        kAncho - 220, 130);
    // This is the button's own background, so changing its sprite changes the whole button.
    login.soundImage = sonido->gameObject()->GetComponent<engine::ui::Image>();
    // The button says what the sound is, as a player reads it.
    login.soundState = {engine::ui::Sprite{"sonido_apagado", Color::FromBytes(120, 120, 120), "Sin sonido"},
                        engine::ui::Sprite{"sonido_encendido", kBoton, "Sonido"}};
    // Entry 0 is off and entry 1 is on. The flag is static, so the button starts with the setting
    // in force and not with a fixed one.
    login.soundImage->sprite = Login::isPlaySoundGame ? login.soundState[1] : login.soundState[0];
    Boton(
        "btn_atras_login", canvas, "Atrás", 60,
        [l] {
            if (l) l->BtnAtrasLogin();
        },
        90, 260);

    login.canvas_login = canvas;
    login.panel_login = panelLogin;
    login.panel_registrar = registrar;
    login.panel_camera = consentimiento;
    login.panelVerifTelefono = verificar;
    login.audioMixerMaster = &engine::audio::AudioMixer::Main();
}

}  // namespace

void ComposeOnboardingScene(engine::Scene& scene) {
    (void)scene;
    CreateDontDestroy();
    GameObject::Create("WebsocketSharp")->AddComponent<WebsocketSharp>();
    // Keeps which control is selected: keys reach the selected field, and selecting another control
    // ends the field's edit.
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

    // The three screens share order 0 and are meant to be shown one at a time; only machine
    // registration starts active.
    GameObject* canvasAlta = RootCanvas("canvas_alta_maquina", 0, true);
    GameObject* canvasLogin = RootCanvas("canvas_login", 0, false);
    GameObject* canvasPre = RootCanvas("canvas_pre_registrado", 0, false);
    // The login screen's popup serves the machine-registration screen as well, so it sits above every
    // screen on its own canvas.
    GameObject* canvasMensajes = RootCanvas("canvas_msg_login", 10, true);
    const MessagePopup popupLogin = CreateMessagePopup(canvasMensajes, "panel_msg_login", true);
    LayOutMessagePopup(popupLogin, false, kFondo, kBoton);

    // The screens' scripts live on one object outside the canvases, so hiding a canvas does not
    // deactivate them.
    GameObject* scripts = GameObject::Create("scripts");
    auto* servidor = scripts->AddComponent<Servidor_Slim>();
    servidor->list_gift = LoadingFrames();
    auto* alta = scripts->AddComponent<Alta_maquina>();
    auto* login = scripts->AddComponent<Login>();
    auto* pre = scripts->AddComponent<Pre_registro>();
    auto* geolocation = scripts->AddComponent<Geolocation>();
    auto* qr = scripts->AddComponent<Codigo_qr>();
    auto* camara = scripts->AddComponent<Camera_Device>();
    scripts->AddComponent<karuvel::db>();

    // Each composer fills the members of its component, so the components must already exist, and
    // the login also needs the first screen's canvas.
    ComponerAltaMaquina(*alta, *qr, canvasAlta);
    ComponerPreRegistro(*pre, canvasPre);
    ComponerLogin(*login, canvasLogin, canvasPre, *servidor);

    // References from one screen to another, which the composers leave unset. The shared popup
    // goes to Alta_maquina as a panel only, while Login also gets its texts, image, buttons and
    // progress bar.
    alta->canvas_login = canvasLogin;
    alta->canvas_pre_registrado = canvasPre;
    alta->panel_msg_alt_maq = popupLogin.panel;
    pre->canvas_login = canvasLogin;
    login->panel_msg_login = popupLogin.panel;
    login->texto_msg_login = popupLogin.mensaje;
    login->txt_gif = popupLogin.txtGif;
    login->img_gif = popupLogin.imgGif;
    login->btn_left_msg = BotonDe(popupLogin.btnLeft);
    login->btn_right_msg = BotonDe(popupLogin.btnRight);
    login->progresoBarra = BarraDe(popupLogin);
    login->txtProgresoActual = PorcentajeDe(popupLogin);

    GameObject* audio = GameObject::Create("audio");
    // One source serves the button sound of three components, so they all play through the same
    // object; the QR reader has its own.
    auto* sonidoBoton = Sonido(audio, "sonido_boton", 0.2);
    auto* sonidoError = Sonido(audio, "sonido_error", 0.5);
    qr->Audio = Sonido(audio, "sonido_qr", 0.2);
    alta->sonido_boton = sonidoBoton;
    login->sonido_boton = sonidoBoton;
    login->sonido_error = sonidoError;
    pre->sonido_boton = sonidoBoton;

    servidor->altaMaquina = alta;
    servidor->login = login;
    servidor->preRegistro = pre;
    servidor->geolocation = geolocation;
    servidor->codigoQr = qr;
    servidor->cameraDevice = camara;
}

}  // namespace karuvel
