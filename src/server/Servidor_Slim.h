#pragma once
// The game-server client of a scene: one component in the onboarding scene and one in the machine
// scene. Screens ask it for every server operation; each operation runs a step routine that fills a
// form, runs a RequestServer and applies the reply to the session store, the settings and the
// screens, or reports a failure through the popup of the screen it serves.
//
// The request pattern every operation follows:
//
//     engine::Routine Servidor_Slim::PostGetSaldo(std::string accion) {
//         auto popup = popups::Nuevo("Atras", "Reintentar", [] { /* close */ }, [this] { /* again */ });
//         engine::net::HttpForm form;
//         form.AddField("...", ...);
//         auto peticion = CrearPeticion("saldoCuentaUsuario", std::move(form));
//         peticion->isSuccessful = [this](const Json& data) { /* apply */ };
//         AsignarFallos(*peticion, popup, PopupMonedero());
//         co_await peticion->InitPost();
//     }
//
// The popups and the failure handlers come from one kit, Servidor_Slim_Popups.h.

#include "core/MessagesDisplay.h"
#include "core/RequestServer.h"
#include "platform/engine/Component.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"
#include "platform/net/HttpForm.h"
#include "platform/ui/Texture.h"
#include "wallet/OperacionEmpresa.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Alta_maquina;
class Bono_Cocos;
class Camera_Device;
class Club_veralto;
class Codigo_qr;
class Config;
class Geolocation;
class Jackpot;
class Login;
class ManageLuckyWheel;
class Management_game;
class MayorMenor;
class Monedero_class;
class PanelLuckyWheel;
class Pre_registro;
struct Item;
class Table_Group;
class creditoPremio;
class db;
class multiplicador;

class Servidor_Slim : public engine::Component {
public:
    using Json = engine::json::Json;
    using Accion = std::function<void()>;
    // The popup call shape shared by every message popup: show flag, message, the two captions, the two
    // button actions, the two button-shown flags, loading flag. A hidden popup (show false) reads
    // nothing else; a loading popup reads only the message.
    using PopupRestriction =
        std::function<void(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                           const std::vector<Accion>& btn_event, const std::vector<bool>& show_button, bool gif)>;

    // The popup state of one request, kept from its start to its last callback.
    struct PopupPeticion {
        std::string msg;
        std::vector<std::string> t_btn{"", ""};
        std::vector<Accion> btn_event{Accion(), Accion()};
        std::vector<bool> show_button{true, true};
        bool show_panel{true};
        bool gif{false};

        void Mostrar(const PopupRestriction& popup) const;
    };

    // --- scene references (a reference of the other scene stays empty) -------------------------------
    engine::Ref<Alta_maquina> altaMaquina;
    engine::Ref<Codigo_qr> codigoQr;
    engine::Ref<Login> login;
    engine::Ref<Pre_registro> preRegistro;
    engine::Ref<Geolocation> geolocation;
    engine::Ref<Management_game> managementGame;
    engine::Ref<karuvel::multiplicador> multiplicador;
    engine::Ref<karuvel::creditoPremio> creditoPremio;
    engine::Ref<karuvel::db> db;
    engine::Ref<MayorMenor> mayorMenor;
    engine::Ref<Bono_Cocos> bonoCoco;
    engine::Ref<Jackpot> jackPot;
    engine::Ref<Monedero_class> monedero;
    engine::Ref<Camera_Device> cameraDevice;
    engine::Ref<Club_veralto> clubVeralto;
    engine::Ref<Table_Group> tablaGrupo;
    engine::Ref<ManageLuckyWheel> manageLuckyWheel;
    engine::Ref<PanelLuckyWheel> panelLuckyWheel;
    std::vector<engine::ui::TextureHandle> list_gift;  // the frames of the loading animation
    engine::Ref<engine::GameObject> panel_test_internet;
    engine::Ref<engine::ui::Text> texto_error_juego_principal;
    engine::Ref<engine::ui::RawImage> rawImage;

    // --- own fields -----------------------------------------------------------------------------------
    engine::Ref<Config> config;
    std::optional<MessagesDisplay> messages;
    engine::Routine IeaddJugada;
    engine::Routine IeaddJugadaDoblado;
    engine::Ref<engine::ui::Button> reintentar_boton;

    // --- class-wide -----------------------------------------------------------------------------------
    // False while a play or double-up awaits its answer; the board run and the double-up lamps come to
    // rest only once it is true again.
    static inline bool stateConnection{false};
    // True once the machine scene's first balance (or the club status) has arrived.
    static inline bool isFullInitiate{false};
    // Diagnostic output of the reply handlers and the reply bodies of the request layer: one switch.
    static inline bool& debugLogState = RequestServer::logReplyBodies;
    static inline bool isOffline{false};
    static inline bool isSynchronizing{false};

    // The server's base address followed by "/server/public/api".
    static std::string urlServidor();

    // --- operations that are not requests ------------------------------------------------------------
    // "actualizar" opens the update page (entry 0 of urls_karuvel) in the browser, "denegar" quits.
    void Panel_Actualizar(const std::string& evento);
    // "terminos_condiciones" opens the terms (entry 1 of urls_karuvel), "politica_privacidad" the
    // privacy policy (entry 2), in the in-app web view.
    void Terminos_Condiciones(const std::string& evento);
    void Salir_Juego();
    static bool JsonDataContainsKey(const Json& value, std::string_view key);
    std::string FromHtmlString(const std::string& html);

    // --- the request pattern --------------------------------------------------------------------------
    // A form POST to the endpoint ("loginApp" for "api/loginApp").
    std::shared_ptr<RequestServer> CrearPeticion(std::string_view endpoint, engine::net::HttpForm form) const;
    // Sets the refusal and client-fault callbacks (through the kit of Servidor_Slim_Popups.h): a refusal
    // shows its "msg" (the code "actualizar" turns the popup into the update prompt, whose right button
    // reads `descargar`), a client fault shows the client text and goes to the diagnostic output.
    // `antes`, when set, runs on either just before the popup shows (the onboarding's error sound).
    void AsignarFallos(RequestServer& peticion, std::shared_ptr<PopupPeticion> popup, PopupRestriction mostrar,
                       Accion antes = {}, std::string descargar = "Descargar");
    // The update prompt's captions and actions: "Cancelar" quits, `descargar` opens the update page.
    void PopupActualizar(PopupPeticion& popup, std::string descargar = "Descargar");

    // The loading animation of a popup: the frames of the client's list_gift shown on `imagen` in
    // turn, one every 0.01 s of real time, from the first frame after the first wait. Started by the
    // screen that shows the popup, on its own component; it ends when either side is gone.
    static engine::Routine AnimacionCarga(engine::Ref<Servidor_Slim> servidor,
                                          engine::Ref<engine::ui::RawImage> imagen);

    // --- onboarding: app, machine and user sessions (Servidor_Slim_Session.cpp) ----------------------
    // "api/loginApp": the bearer token, the game-type buttons and the realtime channel.
    void StartLoginApp();
    // "api/loginMaquina" for the game type; then the kept login, or the login screen waits.
    void StartPost_login_maquina(int idJuego);
    // "api/addMaquinas": registers the device as a machine of the venue `local`.
    void StartPost_regis_alta_maquina(const std::string& codMaquina, const std::string& password,
                                      const std::string& local);
    // "api/datosMaquina": the pot settings, then the machine scene loads on the screen's progress bar.
    void StartPost_login_Datos_juego(const std::string& codMaquina);
    // One location lookup before a login; `afterAction` runs once, with 0 and 0 when there is no fix.
    void Geolocalization(std::function<void(float lat, float lon)> afterAction);
    // "api/loginUser". `metodo_name` names the screen that reports: "loguin" or "jugador_ocasional".
    void StartPost_Login_usu(const std::string& password, const std::string& ci_usu, const std::string& metodo_name,
                             float lat, float lon);
    // "abrir_url" opens the password-recovery page in the in-app web view.
    void Recuperar_password(const std::string& evento);
    // "api/addUsuario" from the login screen's registration panel.
    void StartPost_Registro_usu();
    // Has no effect: the country check by location is not part of the onboarding.
    void RestrictionCountryGeolocalization();
    // "api/validacionTelefono": the code sent by SMS for the registered phone. No flow calls it.
    void StartVerificacionTelefono(const std::string& codigo, const std::string& estado);
    // "api/restriccionAplicacionPorPais": unless the server allows the location's country, a notice
    // that only lets the player quit or visit the server's page. No flow calls it.
    void StartValidateCountry(float lat, float lon);

    // A coordinate as the login form sends it: empty for exactly 0, else up to seven significant
    // digits with "." whatever the culture.
    static std::string TextoCoordenada(float valor);
    // The registration's phone without its dialling code, "+code" or one leading "0".
    static std::string NormalizarTelefono(std::string telefono, const std::string& codigo);

    // --- play request and reply (Servidor_Slim_Play.cpp) ---------------------------------------------
    // The eight stakes of a play as decimal texts, in the order Karuvel, watermelon, grape, pear, apple,
    // lemon, pineapple, cherry.
    using ApuestasJugada = std::array<std::string, 8>;
    // "api/addJugada": the stakes, their sum and the help proposal (0 to 3); the reply's draws settle
    // the play. Kept in IeaddJugada.
    void StartAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda);
    // "api/confirmPremioPromo" for the promotion in Dont_Destroy_datos.idPp.
    void StartConfirmacionPremPromocion();
    // "api/verificacionJugadaPrincipal" with the stored play reference: did the server record the play
    // whose answer was lost? Found, its stored reply is applied as if it had just arrived; not found,
    // the reference is cleared and the play is sent again under a new one.
    void StartVerificacionJugadaPrincipal(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda);
    // --- double-up request and lost double-up check (Servidor_Slim_Play.cpp) --------------------------
    // The two stakes of a double-up choice as decimal texts: low, high ("1" for the side chosen).
    using ApuestaDoblado = std::array<std::string, 2>;
    // "api/addJugadaDoblado": the choice, the credits at stake, the help draw, the help factor and the
    // chance number; the reply's draws settle the turn. Kept in IeaddJugadaDoblado.
    void StartPostAddDoblado(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                             std::int32_t ayuda, std::int32_t oportunidad);
    // "api/verificacionJugadaDoblado" with the stored double-up reference, as for a main play.
    void StartVerificacionJugadaDoblado(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                        std::int32_t ayuda, std::int32_t oportunidad);
    // What a double-up went out with, kept beside its reference: one that an ended app left unanswered
    // is settled on its own prize and choice, not on the next press's.
    struct DobladoEnviado {
        ApuestaDoblado apuesta;
        std::int32_t credito{0};  // the prize staked
        std::int32_t ayudaDoblado{0}, ayuda{0}, oportunidad{0};
        std::int32_t idJugada{0};      // the won play it doubles
        std::int64_t creditoLocal{0};  // the machine's credit as the request reported it
        std::int32_t vecesGanado{1};   // the win count before it
    };
    // A play reference: the local time as "HHmmssyyyyMMdd".
    static std::string ReferenciaJugada();

    // --- loyalty club (Servidor_Slim_Club.cpp) --------------------------------------------------------
    // "api/fidelidad": the player's points, level and points records, with the pot settings, the
    // promotion texts and the address lists. Sent after a recovered main play and when the club panel
    // opens.
    void StartPostClubVeralto();
    // "api/loginClubVeraltoApp": a signed-in address of the club's site for `targetUrl` ("" the main
    // page, "promociones", "pasarela-pagos"), opened in the in-app web view.
    void StartLoginClubVeraltoApp(const std::string& targetUrl);

    // --- balance and wallet-machine transfers (Servidor_Slim_Billetera.cpp) ---------------------------
    // "api/saldoCuentaUsuario". `evento` "iniciar_juego" is the machine scene's first balance, whose
    // success also starts the scene's services; empty is a refresh.
    void StartPost_Saldo(const std::string& evento);
    // "api/tranBilleteraMaquina": `monto` money from the wallet into machine credits.
    void StartPost_Transferencia_bille_juego(double monto, const std::string& ci_usu, const std::string& billetera,
                                             const std::string& evento);
    // "api/tranMaquinaBilletera": `monto` money of machine credits back to the wallet.
    void StartPost_Transferencia_juego_bille(double monto, const std::string& ci_usu, const std::string& billetera,
                                             const std::string& evento);
    // A take-out from the machine to the wallet moves credit the machine holds, so a play or double-up
    // still waiting for its answer is looked up and settled first, as the next press would settle it;
    // `seguir` runs once nothing is left unsettled. When its look-up fails and the player cancels it,
    // `seguir` never runs: the take-out is not done.
    void LiquidarAntesDeRetirar(Accion seguir);
    // "api/tranBilleteraMaquinaFree": a free credit load.
    void StartCargaCreditos();
    // Opens the wallet on the take-out panel, to move the pending prize to the wallet.
    void Premiar_transaccion();

    // --- lucky wheel (Servidor_Slim_Ruleta.cpp) ------------------------------------------------------
    // "api/addJugadaRuleta": the draw of an assigned wheel. Origin 0 when the wheel becomes ready (its
    // reply is not used), 1 when the player opens it (the reply names the segment to spin onto).
    void StartAddJugadaRuleta(std::int32_t idAsignacionRuleta, std::int32_t origen);
    // "api/confirmarRuleta": the wheel has turned.
    void StartConfirmacion(std::int32_t idAsignacionRuleta);
    // "api/getImage/<name>" for each image segment still without its image, one at a time, in segment
    // order; then `descargaFinalizada`. A segment whose image fails keeps none.
    void StartDescargarImagenElementos(std::shared_ptr<std::vector<Item>> items,
                                       std::function<void()> descargaFinalizada);

    // --- account requests, movements, exchange, support, self-exclusion (Servidor_Slim_Cuenta.cpp) ---
    // "api/verificarDatos": the identity photo of the camera, for the account's verification.
    void StartVerificacionDatos();
    // "api/cambiarContrasena". The caller shows the wait.
    void StartPost_cam_contra(const std::string& password_viejo, const std::string& password_nuevo);
    // "api/cambiarDatosPersonales" with the phone (dialling code first), e-mail and nickname.
    void StartPost_cambiar_datos_per(const std::string& telefono, const std::string& email,
                                     const std::string& nickname);
    // "api/movimientosUsuario" for the month of `mes` ("yyyy-MM-dd").
    void StartPost_Movimientos(const std::string& mes);
    // "api/obtenerCotizacion": the exchange rates and both balances.
    void StartObtenerCotizacion();
    // "api/cambioBilletera": `monto` of the currency `tipoOperacion` (0 guaraníes, 1 dollars).
    void StartCambiarMoneda(double monto, int tipoOperacion);
    // "api/soporte".
    void StartEnvioSugerenciasErrores(const std::string& tema, const std::string& descripcion);
    // "api/autoExclusion" for `dias` days from now.
    void StartAutoExlusion(const std::string& dias);
    // The end of a break of `dias` days from `ahora` as the server reads it ("yyyy-MM-dd HH:mm:ss");
    // a count that is not a whole number counts as 0, one that ends past the year 9999 gives nothing.
    static std::optional<std::string> FechaFinExclusion(const std::string& dias, const engine::DateTime& ahora);

    // --- operator loads and withdrawals (Servidor_Slim_Operadoras.cpp) ---------------------------------
    // "api/cargaBotonPago": a load through the operator's payment button; the reply opens its page.
    void StartBotonPago(const std::string& operadora, std::int64_t monto, const std::string& telCliente,
                        const std::string& email, std::int32_t idCliente);
    // "api/peticionTransferenciaCarga": a load the player sent to the operator's number, by reference.
    void StartCargaBilleRef(std::int64_t monto, OperacionEmpresa operadora, const std::string& referencia);
    // "api/pagarTigo" to the player's Tigo Money wallet; `monto` is the amount's digits.
    void Start_Extraer_Billetera(const std::string& monto);
    // "api/pagarTigo" through another operator.
    void StartExtraccionBillePeticion(std::int64_t monto, OperacionEmpresa operadora);
    // The phone as the Tigo Money withdrawal sends it: national, with its leading "0".
    static std::string TelefonoNacional(const std::string& telefono);
    // Fills the payment-address template: "{0}", "{1}" and "{2}" become the three values, every other
    // text (other braces included) stays as it is.
    static std::string LlenarPlantilla(const std::string& plantilla, const std::array<std::string, 3>& valores);

protected:
    void Awake() override;
    void Start() override;

private:
    // --- lucky wheel (Servidor_Slim_Ruleta.cpp) ------------------------------------------------------
    engine::Routine PostAddJugadaRuleta(std::int32_t idAsignacionRuleta, std::int32_t origen);
    engine::Routine PostConfirmacion(std::int32_t idAsignacionRuleta);
    engine::Routine DescargarImagenElementos(std::shared_ptr<std::vector<Item>> items,
                                             std::function<void()> descargaFinalizada);
    engine::net::HttpForm FormularioRuleta(std::int32_t idAsignacionRuleta) const;
    void AplicarSorteoRuleta(const Json& data, std::int32_t idAsignacionRuleta);
    void SiguienteSorteoDeFondo();
    std::shared_ptr<int> m_sorteosDeFondo{std::make_shared<int>(0)};  // origin-0 draws under way
    std::vector<std::int32_t> m_sorteosEnEspera;                      // origin-0 draws waiting their turn
    bool m_avisoSorteos{false};

    bool EnEscenaMaquina() const;
    void PedirPermisosAlmacenamiento();

    // --- onboarding (Servidor_Slim_Session.cpp) ------------------------------------------------------
    engine::Routine PostLoginApp();
    engine::Routine PostLoginMaquina(int idJuego);
    engine::Routine PostAltaMaquina(std::string codMaquina, std::string password, std::string local);
    engine::Routine PostDatosJuego(std::string codMaquina);
    engine::Routine PostLoginUsu(std::string password, std::string ci_usu, std::string metodo_name, float lat,
                                 float lon);
    engine::Routine PostRegistroUsu();
    engine::Routine PostVerificacionTelefono(std::string codigo, std::string estado);
    engine::Routine PostValidateCountry(float lat, float lon);
    void AplicarLoginApp(const Json& data);
    void AplicarLoginMaquina(Json& data);
    void AplicarLoginUsu(Json& data, const std::string& ci_usu, const std::string& password);
    void IniciarSesionGuardada();
    PopupRestriction PopupAltaMaquina();
    PopupRestriction PopupLogin();
    PopupRestriction PopupPreRegistro();
    // The popup of one screen, shown through that screen's own popup operation; once the screen is
    // gone the message is only logged, naming `cual`.
    template <class Pantalla, class Mostrar>
    static PopupRestriction PopupDe(engine::Ref<Pantalla> pantalla, Mostrar mostrar, const char* cual) {
        return [pantalla, mostrar, cual](bool show, const std::string& msg, const std::vector<std::string>& t_btn,
                                         const std::vector<Accion>& btn_event, const std::vector<bool>& show_button,
                                         bool gif) {
            if (pantalla) (pantalla.Get()->*mostrar)(show, msg, t_btn, btn_event, show_button, gif);
            else engine::LogWarning("Servidor_Slim: no {} for \"{}\"", cual, msg);
        };
    }
    void SonidoError();
    // The error sound as an action run before a popup shows.
    Accion SonarError();
    // The form of an onboarding request, filled by `llenar`. A form that cannot be built (no device
    // code, no session store) is a client fault before anything is sent: the popup shows it, with the
    // error sound, instead of staying in its loading view, and there is no form.
    std::optional<engine::net::HttpForm> Formulario(PopupPeticion& popup, const PopupRestriction& mostrar,
                                                    const std::function<void(engine::net::HttpForm&)>& llenar);
    void FondoPopupAltaMaquina(float alpha);
    // The game type each game-type button logs in with, by button position; a button gets its one
    // listener the first time an app login lists its position, and later logins only change the id.
    std::vector<std::optional<int>> idsBotonesTiposJuegos;

    // --- play request and reply (Servidor_Slim_Play.cpp) ---------------------------------------------
    engine::Routine PostAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda);
    // A press that meets a lost play with other stakes: its own stakes are given back and the lost
    // play's placed and charged in their place.
    void JugarApuestasGuardadas(const ApuestasJugada& apuestas, std::int32_t totalPulsado);
    engine::Routine ConfirmacionPremPromocion();
    engine::Routine VerificacionJugadaPrincipal(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda);
    void AplicarJugada(const Json& data);
    // The double-up of the round on the table: the press's arguments and what the round holds now.
    DobladoEnviado DobladoDeLaRonda(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                    std::int32_t ayuda, std::int32_t oportunidad) const;
    void EnviarDobladoDeLaRonda(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                std::int32_t ayuda, std::int32_t oportunidad);
    // `aplicar` settles its reply; `reintentar` is the failure popup's "Reintentar"; `pausar` (may be
    // empty) holds what runs while the popup is up.
    engine::Routine PostAddDoblado(DobladoEnviado doblado, std::function<void(const Json&)> aplicar, Accion reintentar,
                                   std::function<void(bool)> pausar);
    // Holds (true) or resumes the double-up light, for the popups of a double-up press.
    std::function<void(bool)> PausaLuzDoblado();
    // A double-up that an earlier run left unanswered: looked up and settled on what it went out with
    // (sent again with it when the server never got it); then `continuar`. `pausar` as for PostAddDoblado:
    // the light of the press that meets it.
    // `cancelar`: the look-up popup's "Cancelar" puts the press aside (SuspenderJugadaPulsada or
    // SuspenderDobladoPulsado).
    void StartDobladoAnterior(DobladoEnviado doblado, Accion continuar, std::function<void(bool)> pausar,
                              Accion cancelar);
    // Whether a stored double-up is the one of the round on the table, sent by this run (and put aside
    // at its check's "Cancelar"), rather than one an ended app left.
    bool EsDobladoDeLaRonda(const std::string& referencia, const DobladoEnviado& doblado) const;
    // What a lost-play check's "Cancelar" does to the press that met it: a play press's play, or a
    // double-up press's double-up, is put aside and the controls come back.
    Accion SuspenderJugadaPulsada();
    Accion SuspenderDobladoPulsado();
    void LiquidarDobladoAnterior(const Json& data, const DobladoEnviado& doblado);
    // At the machine scene's start, once its first balance is in: what an earlier run left unanswered
    // is settled before anything else of the machine or the wallet runs.
    void LiquidarJugadasAnteriores();
    // A play stored with its stakes goes again as a press would send it (the press's road looks it up
    // and settles it); false when none is stored that way.
    bool JugarJugadaGuardada();
    // Waits for the play of `referencia`, pressed again for a take-out, to come to rest: settled, then
    // `seguir`; its look-up cancelled, nothing.
    engine::Routine EsperarJugadaParaRetirar(std::string referencia, Accion seguir);
    std::string m_ultimaReferenciaDoblado;  // the last double-up reference this run made
    engine::Routine VerificacionJugadaDoblado(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                              std::int32_t ayuda, std::int32_t oportunidad);
    void AplicarDoblado(const Json& data, const ApuestaDoblado& apuesta);
    void AplicarJugadaRecuperada(const Json& data);
    // The lost-play check of either kind: `aplicar` applies a stored reply, `reenviar` sends the lost
    // request again, `pausar` (may be empty) holds what runs while the popup is up, `cancelar` runs on
    // the popup's "Cancelar".
    engine::Routine Verificacion(std::string endpoint, std::string referencia, std::function<void(const Json&)> aplicar,
                                 Accion reenviar, std::function<void(bool)> pausar, Accion cancelar);
    void ArmarPromocion(const Json& promocion);
    PopupRestriction PopupMonedero();
    void OcultarPopupMonedero();

    // --- loyalty club (Servidor_Slim_Club.cpp) --------------------------------------------------------
    engine::Routine PostClubVeralto();
    engine::Routine PostLoginClubVeraltoApp(std::string targetUrl);
    void AplicarClubVeralto(Json& data, PopupPeticion& popup);

    // --- balance and wallet-machine transfers (Servidor_Slim_Billetera.cpp) ---------------------------
    engine::Routine PostSaldo(std::string evento);
    engine::Routine PostTransferenciaBilleJuego(double monto, std::string ci_usu, std::string billetera,
                                                std::string evento);
    engine::Routine PostTransferenciaJuegoBille(double monto, std::string ci_usu, std::string billetera,
                                                std::string evento);
    engine::Routine PostCargaCreditos();
    void AplicarSaldo(const Json& data, const std::string& evento, PopupPeticion& popup);
    void IniciarServiciosEscena();
    void AplicarCreditosCargados(const Json& data);
    void RechazoTransferencia(PopupPeticion& popup, const std::string& error);
    // The scene's services start with its first successful balance, also after a failed first one.
    bool serviciosPendientes{false};

    // --- account requests, movements, exchange, support, self-exclusion (Servidor_Slim_Cuenta.cpp) ---
    engine::Routine PostVerificacionDatos();
    engine::Routine PostCamContra(std::string password_viejo, std::string password_nuevo);
    engine::Routine PostCambiarDatosPer(std::string telefono, std::string email, std::string nickname);
    engine::Routine PostMovimientos(std::string mes);
    engine::Routine PostObtenerCotizacion();
    engine::Routine PostCambiarMoneda(double monto, int tipoOperacion);
    engine::Routine PostEnvioSugerenciasErrores(std::string tema, std::string descripcion);
    engine::Routine PostAutoExlusion(std::string dias);
    void AplicarMovimientos(const Json& data);
    void AplicarCotizacion(const Json& data);
    // --- operator loads and withdrawals (Servidor_Slim_Operadoras.cpp) ---------------------------------
    engine::Routine CargaBotonPago(std::string operadora, std::int64_t monto, std::string telCliente, std::string email,
                                   std::int32_t idCliente);
    engine::Routine CargaBilleRef(std::int64_t monto, OperacionEmpresa operadora, std::string referencia);
    engine::Routine ExtraccionTm(std::string monto);
    engine::Routine ExtraccionBillePeticion(std::int64_t monto, OperacionEmpresa operadora);
    void AplicarBotonPago(const Json& data, const std::string& operadora, const std::string& telCliente,
                          PopupPeticion& popup);
};

}  // namespace karuvel
