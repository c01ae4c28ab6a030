#pragma once
// The wallet screen of the machine scene: one component on the controller object "scripts_y_otros".
// It holds the machine scene's message popup (every request of the scene and several game components
// report through it), opens and closes the wallet panel, asks the balance, takes the amounts typed on
// its keypads and moves money between the wallet on the server and the machine's credits.
//
// The code is split by concern, each file in the order its flow reads:
//   Monedero_class.cpp            creation, first frame, panel, message popup, sound, slides
//   Monedero_class_Amounts.cpp    amount fields, keypads and the thousands formatting
//   Monedero_class_Transfers.cpp  the transfer popup, the take-out panel, free credit, bonus toggle
//   Monedero_class_Account.cpp    the account state shown from the balance
//   Monedero_class_Options.cpp    contact texts of the load and withdrawal panels
//   Monedero_class_Operators.cpp  loads and withdrawals through the payment operators
//   Monedero_class_SelfExclusion.cpp  responsible gaming, the self-exclusion request and its lock
//   Monedero_class_Movements.cpp  the movements of a month and the currency exchange
//   Monedero_class_SavedPlays.cpp the saved-plays viewer and the pruning of old screenshots

#include "core/Estado.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"
#include "wallet/OperacionEmpresa.h"
#include "platform/ui/Texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
namespace fx {
class Animator;
}
namespace ui {
class Button;
class Dropdown;
class EventTrigger;
class Image;
class InputField;
class RawImage;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Bono_Cocos;
class Camera_Device;
class Club_veralto;
class Config;
class Jackpot;
class Management_game;
class Servidor_Slim;
class creditoPremio;
class multiplicador;

// An amount field: the digits are the amount, the field only shows them (plain or with thousands
// separators). Reading the amount back never goes through the shown text, so neither the culture nor
// the server's format can change it.
struct CampoMonto {
    engine::Ref<engine::ui::InputField> campo;
    std::string digitos;  // culture-invariant number text; empty while the field is empty

    bool Vacio() const { return digitos.empty(); }
    double Valor() const;  // 0 when empty
    // Keeps `numero` and shows it in the text form `forma`.
    void Escribir(std::string numero, Estado forma);
    void Vaciar();
};

class Monedero_class : public engine::Component {
public:
    using Accion = std::function<void()>;

    enum class DireccionAnimacionPanel { Derecha = 0, Izquierda = 1 };

    Monedero_class();

    // --- shell (set in the scene unless said otherwise) -------------------------------------------
    engine::Ref<Servidor_Slim> servidor;
    engine::Ref<karuvel::creditoPremio> creditoPremio;
    engine::Ref<Management_game> management;
    engine::Ref<Jackpot> jackpot;                        // sibling, fetched when created
    engine::Ref<Config> ref_config;                      // on "dontDestroy", fetched when created
    engine::Ref<Camera_Device> cameraDevice;             // sibling, fetched when created
    engine::Ref<Bono_Cocos> bonoCocos;                   // sibling, fetched when created
    engine::Ref<karuvel::multiplicador> multiplicador;   // sibling, fetched when created
    engine::Ref<karuvel::Club_veralto> clubVeralto;      // sibling, fetched when created
    engine::Ref<engine::GameObject> Monedero;            // the wallet button's object
    engine::Ref<engine::ui::EventTrigger> btn_monedero;  // its control, fetched when created
    engine::Ref<engine::GameObject> panel_monedero;
    engine::Ref<engine::GameObject> panel_opciones;
    engine::Ref<engine::GameObject> panelTerminosCondiciones;
    // The message popup: child 0 the message view, child 1 the loading view.
    engine::Ref<engine::GameObject> panel_msg_monedero;
    engine::Ref<engine::ui::Text> txtMensajePopupMonedero;
    engine::Ref<engine::GameObject> btn_left_msg;
    engine::Ref<engine::GameObject> btn_right_msg;
    engine::Ref<engine::ui::Text> txt_gif;
    engine::Ref<engine::ui::RawImage> img_gif;
    engine::Routine gif_ie;  // the one loading animation held
    engine::Ref<engine::ui::Button> btnCobrarCredito;
    engine::Ref<engine::ui::Image> soundImage;
    std::array<engine::ui::Sprite, 2> soundState;  // 0 shown after muting, 1 after unmuting
    // Sound is on; class-wide, so a later machine scene starts from what the previous one left.
    static inline bool isPlaySoundGame{true};
    std::map<int, std::string> keyEstadoUsuario;
    std::map<int, engine::ui::Color> keyEstadoUsuarioColor;
    engine::Ref<engine::ui::Dropdown> temaMensaje;
    engine::Ref<engine::ui::Dropdown> phoneNumberCountry;
    engine::Ref<engine::ui::Text> txtTipoMoneda;
    std::int32_t contador_jugada{1};
    int estadoBoton{-1};  // the last state the wallet button was switched to

    // --- amounts -------------------------------------------------------------------------------------
    CampoMonto input_monto_transferir_cre;              // credits typed on the transfer keypad
    CampoMonto input_monto_transferir_gs;               // those credits as money
    CampoMonto input_monto_bille_e_b;                   // withdrawal amount
    CampoMonto input_saldo_bille_e_b;                   // what the withdrawal leaves in the wallet
    CampoMonto inputMontoBille_c_b;                     // load amount
    CampoMonto inputCargaRefTransaccion;                // transfer reference of a manual load
    CampoMonto input_credito_billetera;                 // the wallet balance shown in the wallet
    CampoMonto inputCreditBonus;                        // promotional credits the player puts in play
    engine::Ref<engine::ui::Text> input_credito_juego;  // machine credits shown in the wallet

    // --- transfers -----------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> pop_up_transferir;
    engine::Ref<engine::ui::Text> Texto_ingresar_monto;  // its title, which also tells the direction
    engine::Ref<engine::ui::Text> Texto_input_tran_cre;
    engine::Ref<engine::ui::Text> Texto_input_tran_gs;
    engine::Ref<engine::GameObject> panelMontoRetirar;
    engine::Ref<engine::ui::Button> btnCreditoBono;
    std::array<engine::ui::Sprite, 2> btnPredeterminado;  // 0 machine credits, 1 promotional credit
    float speedSliderBonus{1};

    // --- account and options -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> panelEstadoCuenta;
    engine::Ref<engine::ui::InputField> inputEstadoCuenta;
    engine::Ref<engine::ui::Button> btnActivarCuenta;
    engine::Ref<engine::ui::Text> contactos_text_c_b;
    engine::Ref<engine::ui::Text> contactos_text_e_b;
    engine::Ref<engine::ui::Toggle> toggleTerminosCondiciones;
    engine::Ref<engine::ui::Toggle> togglePoliticaPrivacidad;

    // --- shell (Monedero_class.cpp) --------------------------------------------------------------------
    // The popup call shape of every message popup: hidden, a message with up to two buttons (each
    // action replaces the button's run-time listeners), or the loading view.
    void PanelMsjMonedero(bool showPanel, const std::string& msg, const std::vector<std::string>& tBtn,
                          const std::vector<Accion>& btnEvent, const std::vector<bool>& showButton, bool gif);
    // "abrir" opens the wallet (not within a second of the last bet) and asks the balance; "cerrar".
    void Panel_monedero(const std::string& cerrar_abrir);
    // "actualizar_valores" shows "Cargando..." and asks the balance; "cerrar" only sets the text.
    void Panel_actualizar_val_credi(const std::string& evento, const std::string& accion);
    // State of the first scene-bound listener of the wallet button's press entry: 0 off, 2 on.
    void Evento_btn_monedero(int state);
    void CambiarPanelAnimacion(const std::vector<engine::Ref<engine::fx::Animator>>& animator,
                               DireccionAnimacionPanel direccion, const std::vector<int>& index);
    void ConfSonido();
    engine::Routine Gif_cargando();
    // Prunes the user's screenshot folder to the newest ten play screenshots, at every play start.
    void Delete();

    // --- amounts (Monedero_class_Amounts.cpp) --------------------------------------------------------
    std::string SeparadorMiles(const std::string& value, Estado estado) const;
    static std::string SeparadorMiles(const std::string& value, Estado estado, int tipoMoneda);
    // One key on an amount field: a digit 0-9, -1 deletes the last digit, -2 clears.
    double PanelNumerico(float number, CampoMonto& inputNumber, Estado separadorMiles);
    void Panel_Numerico(const std::string& numero);      // transfer popup
    void Panel_Numerico_e_b(const std::string& numero);  // withdrawal
    void Panel_Numerico_c_b(int numero);                 // load amount
    void PanelNumericoReferencia(int numero);            // transfer reference

    // --- transfers (Monedero_class_Transfers.cpp) ----------------------------------------------------
    void Panel_Transferencia(const std::string& tipo_evento);
    void CargarCreditoGratis();
    void ChangeStateBonus();
    engine::Routine ChangeStateAnimation(engine::Ref<engine::GameObject> panel, float posicionFinal);

    // --- account (Monedero_class_Account.cpp) --------------------------------------------------------
    void VerificarEstadoCuenta();

    // --- options (Monedero_class_Options.cpp) --------------------------------------------------------
    void GenerarContactos(const std::string& data);
    // "terminos_condiciones", "politica_privacidad", "manual" open the pages; "aceptarTerminosCondiciones"
    // stores the accepted versions once both toggles are on; "cancelarTerminosCondiciones" quits.
    void Panel_terminos_Condiciones(const std::string& evento);

    // --- account, options, movements, saved plays and responsible gaming ---------------------------
    // (Monedero_class_Account.cpp, _Options.cpp, _Movements.cpp, _SavedPlays.cpp, _SelfExclusion.cpp)
    engine::Ref<engine::GameObject> panelConfiguracion;
    engine::Ref<engine::GameObject> panelCuenta;
    engine::Ref<engine::GameObject> panel_datos_personales;
    engine::Ref<engine::ui::InputField> inputNickname;
    engine::Ref<engine::ui::InputField> input_telefono_update;
    engine::Ref<engine::ui::InputField> input_email;
    engine::Ref<engine::ui::Toggle> masculino;
    engine::Ref<engine::ui::Toggle> femenino;
    engine::Ref<engine::GameObject> panel_cambiar_contrasena;
    engine::Ref<engine::ui::InputField> input_old_password;
    engine::Ref<engine::ui::InputField> input_new_password;
    engine::Ref<engine::ui::InputField> input_repeat_password;
    engine::Ref<engine::GameObject> panel_camara;
    engine::Ref<engine::ui::Button> btn_panel_camara;

    engine::Ref<engine::GameObject> panelEnlaces;
    engine::Ref<engine::GameObject> panelTablaPago;
    engine::Ref<engine::ui::Image> imgTablaPago;
    engine::Ref<engine::ui::Text> txtHojaTablaPago;
    std::vector<engine::ui::Sprite> tablaPagoSprite;
    int contadorTablaPago{0};
    engine::Ref<engine::GameObject> panelContactarse;
    engine::Ref<engine::ui::InputField> descripcionMensaje;
    engine::Ref<engine::GameObject> panel_cerrar_sesion;
    engine::Ref<engine::ui::Text> Texto_mensaje_reti_juego;

    engine::Ref<engine::GameObject> panel_movimiento;
    engine::Ref<engine::ui::Dropdown> filtroMesMovimientos;
    std::vector<std::string> listaFiltroMovimiento;  // "yyyy-MM-dd" per month option, same order
    engine::Ref<engine::GameObject> panelCambio;
    engine::Ref<engine::ui::Dropdown> dpdElegirMonedaCambio;  // currency given: 0 guaraníes, 1 dollars
    engine::Ref<engine::ui::Dropdown> dpdCambioMoneda;        // currency received: the other one
    engine::Ref<engine::ui::Text> txtCotizacion;
    engine::Ref<engine::ui::Text> txtSaldoCambiar;
    engine::Ref<engine::ui::InputField> inputElegirMonedaCambio;
    engine::Ref<engine::ui::Text> txtIngresarMontoCambio;
    engine::Ref<engine::ui::Text> inputValorARecibirCambio;

    engine::Ref<engine::GameObject> panel_ultimas_jugadas;
    engine::Ref<engine::ui::RawImage> imgJugadas;
    engine::Ref<engine::ui::Text> refJugadaTxt;
    engine::Ref<engine::ui::Text> Texto_hoja_jugada;
    std::vector<engine::ui::TextureHandle> jugadasGuardadas;  // oldest first
    std::vector<std::string> refJugadaGuardada;               // same order

    engine::Ref<engine::GameObject> panelJuegoResponsable;
    engine::Ref<engine::GameObject> panelAutoExclusion;
    engine::Ref<engine::ui::InputField> inputDiasExlusion;
    engine::Ref<engine::GameObject> blockAutoExclusion;
    engine::Ref<engine::ui::Text> infoAutoExclusion;
    engine::ui::Sprite fondoAutoExlusion;
    engine::Ref<engine::GameObject> btnVolverMonedero;

    // Account: menus, state, personal data, password, verification with the identity photo.
    void PanelCuenta(const std::string& evento);
    void PanelEstadoCuenta(const std::string& evento);
    void Panel_Datos_personales(const std::string& evento);
    void Panel_Cambiar_Contasena(const std::string& evento);
    void ActivarCuenta(const std::string& evento);
    // True for a verified user; otherwise explains the state (or stays silent) and returns false.
    bool Cuenta_Verificada();
    void AbrirCamara(Accion followUp);
    void Volver_Menu();
    void ObtenerDinero(const std::string& evento);
    // The dialling code of the country selected in the personal-data form ("" when none matches).
    std::string CodigoPaisSeleccionado() const;

    // Options, links, pay table, support, log-out.
    void PanelConfiguracion(const std::string& evento);
    void CambiarValorApuesta();
    void PanelEnlaces(const std::string& evento);
    void PanelNuestraWeb();
    void Club_veralto(const std::string& evento);
    void TablaPago(const std::string& evento);
    void InformeUsuario(const std::string& evento);
    void Panel_Cerrar_Sesion(const std::string& evento);
    void Salir_cargando();

    // Movements and currency exchange.
    void Panel_Movimientos(const std::string& cerrar_abrir);
    // Upper-case Spanish month name (ENERO..DICIEMBRE), "Desconocido" outside 1..12. Switches what the
    // player reads to the "es-ES" culture.
    std::string ObtenerNombreMesNumero(int numeroMes);
    void PanelCambio(const std::string& evento);
    void IngresarNumeroElegido(const std::string& valor);
    void OnChangeDpdCambioMoneda(int value);

    // Saved plays.
    void Panel_Ultimas_jugadas(const std::string& cerrar_abrir);
    void CargarJugadas(const std::string& id_usuario);
    void ObtenerJugadas(int numero);
    // The folder of the user's play screenshots.
    static std::string CarpetaJugadas(const std::string& ciUsu);
    // Whether a file name of that folder is one of the play screenshots (the rest is left alone).
    static bool EsCapturaDeJugada(std::string_view nombre);

    // Responsible gaming and self-exclusion.
    void Juego_responsable(const std::string& evento);
    // The day count of a self-exclusion: a whole number, blanks around it and a sign allowed;
    // nothing for anything else (overflow included).
    static std::optional<long long> DiasExclusion(const std::string& texto);

    // --- loads and withdrawals through the payment operators (Monedero_class_Operators.cpp) ----------
    using OperacionEmpresa = karuvel::OperacionEmpresa;
    using Animadores = std::vector<engine::Ref<engine::fx::Animator>>;

    // The load stack, by index: 0 menu, 1 club, 2 Tigo Money question, 3 agents, 4 unused, 5 Personal
    // send, 6 Claro send, 7 Tigo send, 8 AquiPago, 9 PagoExpress, 10 reference, 11 amount.
    std::vector<engine::Ref<engine::GameObject>> paneles_cargar_bille;
    Animadores ani_cargar_billetera;  // one per panel, set up on the first frame
    engine::Ref<engine::GameObject> panel_cargar;
    engine::Ref<engine::ui::Button> btn_volver_c_b;  // holds exactly one run-time action
    Accion atrasPanelCarga;
    engine::Ref<engine::ui::Button> btnPanelNumericoCb;
    engine::Ref<engine::ui::Text> txtTelConsultasCarga;
    engine::Ref<engine::ui::Button> btnTmCarga, btnBpCarga, btnClaroCarga, btnClubVeraltoCarga, btnAquiPagoCarga,
        btnPagoExpressCarga, btnListaAgentesCarga, btnSigTmRef, btnSigBpRef, btnSigClaroRef, btnEnviarRef;
    // Fetched from the panels by child position.
    engine::Ref<engine::ui::Text> tx_ins_tm_c_b, infoPersonalCarga, txtTelPersonal, infoClaroCarga, txtTelClaro,
        infoTigoCarga, txtTelTigo, txtTelAquiPago, txtTelPagoExpress;
    engine::Ref<engine::ui::Button> validacionTieneBilleTmCarga, validacionNoTieneBilleTmCarga;

    // The withdrawal stack: 0 menu, 1 Tigo Money phone check, 2 club, 3 amount, 4 agents.
    std::vector<engine::Ref<engine::GameObject>> paneles_extraer_bille;
    Animadores ani_extraer_billetera;
    engine::Ref<engine::GameObject> panel_extraer;
    engine::Ref<engine::ui::Button> btn_volver_e_b;
    Accion atrasPanelExtraccion;
    engine::Ref<engine::ui::Button> confirMontoExtraccion;
    engine::Ref<engine::ui::Text> txtTelConsultasExtraer;
    engine::Ref<engine::ui::Button> btnTmExtraccion, btnClaroExtraccion, btnBillPersonalExtraccion, btnPaypalExtraccion,
        btnClubVeraltoExtraccion, btnListaAgenExtraccion;
    engine::Ref<engine::ui::Text> tx_ins_tm_e_b;
    engine::Ref<engine::ui::Button> validacionTieneBilleTmExtrac, validacionNoTieneBilleTmExtrac;

    std::map<OperacionEmpresa, std::string> keyOperadora;

    // "m_cargar_billetera" opens the load menu (the web gateway for dollar games), "m_principal" goes
    // back to the options, "confirmartransferencia" sends the Tigo Money payment, "cancelar_msg".
    void Cargar_billetera(const std::string& evento);
    void ConfiguracionPanelCarga();
    void AbrirPasarela();
    // "m_extraer_billetera", "m_principal", "aceptar_monto", "cancelar_msg", "confirmar_transferencia".
    void Extraer_Credito(const std::string& evento);
    void ConfiguracionPanelExtraccion();
    // The operator's code for the server; empty for None or before the first frame.
    std::string CodigoOperadora(OperacionEmpresa operadora) const;
    // The operator of a code, None when no operator has it.
    OperacionEmpresa OperadoraDeCodigo(const std::string& codigo) const;
    static const char* NombreOperadora(OperacionEmpresa operadora);
    // The phone as the payment buttons send it: "595" and the national number without its "0".
    static std::string TelefonoInternacional(const std::string& telefono);
    // Puts the transfer reference back to its placeholder "0" (no reference typed).
    void ReiniciarReferencia();

    // --- later flows, called from the first frame ---------------------------------------------------
    void AutoExclusionActivada();

    // The message popup in its loading view with `msg`, or hidden.
    void MostrarCargando(const std::string& msg);
    void OcultarMensaje();

protected:
    void Awake() override;
    void Start() override;

private:
    void LlenarEstadosUsuario();
    void RevisarTerminos();
    // A message with only the right button, "Aceptar", which closes the message popup.
    void Aviso(const std::string& msg);
    void Confirmar(const std::string& msg, const std::string& izquierda, const std::string& derecha, Accion accion);
    bool EsJugadorOcasional() const;
    double MonedaMaquina() const;
    // Sends `monto` money to the wallet (true) or into the machine (false).
    void Transferir(bool haciaBilletera, double monto);
    // Takes `monto` money (none: all the machine holds) out to the wallet, once nothing is unsettled.
    void Retirar(std::optional<double> monto);

    void PasoCamara(bool ocultarConfiguracion);
    void PaginaJugadas(int pagina);
    // Counts the saved-plays readings; a reading's result is applied only while it is the latest one
    // and the viewer is still open.
    std::uint64_t lecturaJugadas{0};

    // --- operator flows (Monedero_class_Operators.cpp) ------------------------------------------------
    // An action on this wallet that does nothing once it is gone.
    Accion EnMi(std::function<void(Monedero_class&)> paso);
    std::function<void(std::int64_t)> EnMiMonto(std::function<void(Monedero_class&, std::int64_t)> paso);
    void AtrasCarga(Accion accion);
    void AtrasExtraccion(Accion accion);
    void VolverMenuCarga(int desde);
    void VolverDeEnvio(int desde);
    void IngresarMontoCargar();
    void DefinirEventoCarga(engine::ui::Button* boton, std::function<void(std::int64_t)> accion);
    void EnvioTigoManual();
    void PanelEnviarReferencia(int lastindex, OperacionEmpresa operadora);
    void EnviarReferenciaDefault(OperacionEmpresa operadora);
    void PagarConBoton(const std::string& codigo, std::int64_t monto);
    void IngresarMontoExtraccion(std::function<void(std::int64_t)> confirmar);
    void GenerarPeticionExtraccion(std::int64_t monto, OperacionEmpresa operadora,
                                   std::function<void(std::int64_t, OperacionEmpresa)> accion);
    void PedirExtraccion(std::int64_t monto, OperacionEmpresa operadora);
    void ConfirmarTelefonoTigoMoney(std::int64_t monto);
};

}  // namespace karuvel
