#pragma once
// The play controller of the machine scene: starts a play when the play control is pressed, runs the
// lamp ring of 24 panels and the multiplier lamps while the play request is out, settles the play
// from the server's draws and the pay table, plays out the stop panel (plain win, loss, Karuvel
// double, mystery bounce, coconut or bonus hand-over), saves each finished play with a screenshot,
// and switches the controls back on.

#include "core/Estado.h"
#include "machine/JugadaPrincipal.h"
#include "machine/SorteosJugada.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class EventTrigger;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Bono_Cocos;
class BotonPasar;
class Club_veralto;
class Config;
class Dont_Destroy_datos;
class Jackpot;
class ManageLuckyWheel;
class MayorMenor;
class Monedero_class;
class Servidor_Slim;
class animacionInicial;
class bono;
class creditoPremio;
class db;
class logica;
class multiplicador;

// The winning symbols of a play, as bits of `figGanadora`.
enum FlagFiguras : std::int32_t {
    Cereza = 1,
    Pina = 2,
    Limon = 4,
    Manzana = 8,
    Pera = 16,
    Uva = 32,
    Sandia = 64,
    Karuvel = 128,
    None = 256,
};

class Management_game : public engine::Component {
public:
    enum class Direction { Derecha = 0, Izquierda = 1 };
    static constexpr int kPaneles = 24;

    Management_game();

    // --- class-wide ------------------------------------------------------------------------------------
    static inline bool isFinished{true};  // no play in progress
    // The running win-digit routines and panel animations, so that every stop operation can end them.
    static inline std::vector<engine::Routine> numeros_digitales = std::vector<engine::Routine>(3);
    static inline std::vector<engine::Routine> figura_animaciones = std::vector<engine::Routine>(3);
    static inline bool isRun{false};  // a coconut run is going (cleared by the coconut bonus)
    // Loads scene `escena` in the background, showing its progress on the bar and as a percentage on
    // the text (either may be null); the screen that asks for the load runs the routine.
    static engine::Routine LoadAsyncScene(int escena, engine::Ref<engine::ui::Slider> barra,
                                          engine::Ref<engine::ui::Text> texto);

    // --- scene wiring ----------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> scriptsObject;  // carries the sibling controllers
    engine::Ref<Servidor_Slim> servidorSlim;
    engine::Ref<karuvel::creditoPremio> refCreditoPremio;
    engine::Ref<karuvel::db> refDb;
    std::vector<engine::Ref<engine::GameObject>> figuras_frutas;          // the 24 board lamps, board order
    std::vector<engine::Ref<engine::GameObject>> ledsGrupoA, ledsGrupoB;  // 3 multiplier lamps each
    std::vector<engine::Ref<engine::GameObject>> figAyudaDoblar;          // 4 help lamps (parent: ValorLed)
    engine::Ref<engine::ui::EventTrigger> boton_Jugar;                    // entry 0: press -> ComenzarJuego
    engine::Ref<engine::GameObject> btn_jugar_obj;
    engine::Ref<engine::GameObject> cocoAmarillo, cocoVerde, cocoRojo, cocoNaranja, cocoAzul;
    std::vector<engine::ui::Sprite> spritesAcrilico;   // 8, game types 1 to 8
    std::vector<engine::ui::Sprite> spritesTipoJuego;  // 5
    engine::Ref<engine::ui::Image> acrilicoKaruvel;
    engine::Ref<engine::GameObject> tipoJuegoKaruvel;  // every Image under it shows the game type
    engine::Ref<engine::audio::AudioSource> sonidoInicial1, sonidoGana, sonidoGana2, pierdeSound;
    engine::Ref<engine::audio::AudioSource> sonidoRM, sonidoRM_explota, doblado_karuvel, sonidoP1;

    // --- taken from scriptsObject and "dontDestroy" when created -------------------------------------
    engine::Ref<MayorMenor> mayorMenor;
    engine::Ref<karuvel::animacionInicial> animacion;
    engine::Ref<karuvel::multiplicador> refMultiplicador;
    engine::Ref<karuvel::bono> refBono;
    engine::Ref<Monedero_class> monedero;
    engine::Ref<BotonPasar> botonPasar;
    engine::Ref<karuvel::Bono_Cocos> bonoCocos;
    engine::Ref<karuvel::logica> refLogica;
    engine::Ref<karuvel::Jackpot> jackpot;
    engine::Ref<Club_veralto> clubVeralto;
    engine::Ref<ManageLuckyWheel> manageLuckyWheel;
    engine::Ref<Dont_Destroy_datos> dontDestroy;
    engine::Ref<karuvel::Config> config;
    std::vector<engine::Ref<engine::GameObject>> cocoArray;  // yellow, green, red, orange, blue

    // --- play cycle ------------------------------------------------------------------------------------
    bool habilitar{false};
    bool desabilitar{false};
    bool transferencia_block{false};
    std::int32_t ultimoCredito{0};
    std::int32_t ultimoGanado{0};
    bool animacionGanar{false};  // the win-animation flag
    std::int32_t cont_cap_pantall{0};
    std::map<int, engine::ui::Sprite> juegoSpriteAcrilico, tipojuegoSprite;

    // --- draws and result ------------------------------------------------------------------------------
    std::int32_t posSorteadaMultiplA{0}, posSorteadaMultiplB{0};
    std::int32_t resDobladoKaruvel{0}, resSortRebMisterioso{0};
    std::int32_t posicionSorteadaJp{0};
    std::array<std::int32_t, 3> sorteoFinalCr{0, 0, 0};  // the three further panels
    std::int32_t figGanadora{0};
    std::vector<std::int32_t> montosPremios;
    bool cocoAmarilloBool{false}, cocoVerdeBool{false}, cocoRojoBool{false}, cocoNaranjaBool{false},
        cocoAzulBool{false};
    JugadaPrincipal jugadaPrincipal;
    std::array<std::string, 5> combinacion_cocos_sorteo{"0", "0", "0", "0", "0"};

    // --- board run -------------------------------------------------------------------------------------
    std::int32_t count{7};
    std::int32_t countClass{0}, countPanel2{0}, startWorm{0}, countPanel{0};
    bool frenoEncendido{false}, desacBool{false};
    float tempoPaneles{0.25f};
    float tiempo_paneles{0.02f};
    float deltaT{0.07f};
    std::array<std::int32_t, kPaneles> arrayRandomCount{};
    std::int32_t ultimoCoco{0};
    engine::Routine corrutinaRecorrer;
    bool isOnKaruvel{false};

    // --- multiplier and help lamps ---------------------------------------------------------------------
    std::int32_t lastCountLedA{0}, lastFlagLedA{0}, lastCountLedB{0}, lastFlagLedB{0};
    bool startDesacLed{false};
    bool startDesacLed2{false};
    bool startDesacAyuda2{false};

    // --- stop-panel outcome ----------------------------------------------------------------------------
    bool validacionCocos{false}, validacionBonoAzul{false};
    bool valiToExplote{false}, valiToExplote2{false};
    std::int32_t ultimoContador{0}, contador2A{0}, flagCount{0};
    std::int32_t sub_RandomExplota2{0};
    std::int32_t reward1{0}, reward2{0};
    std::int32_t countFuncioPlus{0}, countFuncioPlus2{0};
    bool coroutineEstado{false};
    engine::Routine corrutinaExplota;

    // --- operations ------------------------------------------------------------------------------------
    void ComenzarJuego();
    bool TerminarJugada();
    bool LimiteGanancia();
    void Guardar_Jugada();
    void Conf_juego_principal();
    void habilitarBoton_gana();
    void habilitarBoton_pierde();
    void perderReiniciar();
    void reiniciarVariablesPerder();
    void VariablesApuestas();
    void EventoBtnJugar(int state);
    void postAnimacion();
    void CombinacionCocosOn(int tipo);
    void CambiarSonidoJPrincipal(float db);
    void CambiarSonidoJDoblado(float db);
    void CambiarSonidoSFX(float db);
    void CambiarSonidoMaster(float db);
    // The debug automatic play's loop, started by a wallet-to-machine transfer with "juego_bucle".
    void Juego_Bucleado();
    void Parar_Jugada(Estado estado);
    // A play whose answer is still unknown, put aside when the player cancels its lost-play check: the
    // runs hold, no play counts as running and the controls come back as before the press. The stakes
    // stay on the panel (charged), so the next press sends them and asks the server again.
    void SuspenderJugada();
    // Every control off, and back as after a play that ended: while the machine scene's start settles
    // what an earlier run left unanswered, nothing of the machine or the wallet may move credit.
    void ApagarControles();
    // A take-out to the wallet has the pending prize collected into the credits and the play ended;
    // the block keeps the win-limit refusal out of that.
    void CobrarParaRetirar();
    void DevolverControles();
    void Parar_animacion_panel();
    void JuegosRestart();

    // The reply's "sorteos" value: checked whole, then applied and settled. Throws std::runtime_error
    // (nothing changed) when the draws are not valid.
    void EjecutarSorteos(const engine::json::Json& sorteos);
    std::int32_t Tabla_sorteo(const std::string& panel, const std::string& modo);
    std::int32_t ResultadoSorteo(std::int32_t posicion);
    void Jugada_Datos();
    void ResetearContenedoresBP();

    // Board run and lamps.
    engine::Routine Recorrer();
    engine::Routine MultiplicadorLed(std::vector<engine::Ref<engine::GameObject>> leds, std::int32_t* lastCount,
                                     std::int32_t* lastFlag, Direction direccion, int indiceSorteo);
    void sonidoPorPanel();
    static std::int32_t LugarParaLedFrutas(std::int32_t sorteo);

    // Stop-panel outcome.
    void switchRecorrerFiguras();
    void cocosOnVerificador();
    void startCorrutinaExplota();
    engine::Routine CorrutinaExplota();
    void arrayNumeroDigital();
    void arrayNumeroDigital2();
    void Animacion_panel();
    void animaExploter();
    void KaruvelPlusAnima();

    // Screenshot of a saved play.
    engine::Routine CapturaPantalla(std::string contador, std::string ciUsu);
    std::filesystem::path PathScreenShot(const std::string& contador, const std::string& ciUsu) const;
    static std::string NombreCaptura(const std::string& contador, const std::string& ciUsu, std::int32_t idJugada);

    // The fixed name of each board panel, used by the pay rules.
    static const std::array<std::string, kPaneles>& NombresPaneles();
    // The credit that bets draw from: the promotional credit unless the bets draw from the machine
    // credits.
    std::int32_t CreditoApuestas() const;

    // --- debug automatic play (only with the "debug" setting) -------------------------------------------
    engine::Ref<engine::GameObject> mode_debug_obj;                                       // the debug entry
    std::array<engine::Ref<engine::ui::InputField>, 8> ap_fig_dg_desde, ap_fig_dg_hasta;  // bet-panel order
    engine::Ref<engine::ui::InputField> inp_cant_jugadas, inp_rang_jugadas, inp_credit_debug;
    engine::Ref<engine::GameObject> panel_debug;
    engine::Ref<engine::ui::Text> cantidad_jugada_txt;
    engine::Ref<engine::ui::Toggle> random_ap_tg;
    std::vector<std::int32_t> apuesta_desde, apuesta_hasta;
    engine::Ref<engine::GameObject> btn_aplica_dg, btn_bucle_dg;
    // "abrir_panel", "cerrar", "aplicar" or "bucle"; another word does nothing.
    void Eventos_Debug(const std::string& evento);
    void Comenzar_bucle();
    void ApuestaRandom();
    void Guardar_cambios();
    void Sumar_Jugada();
    void Rm_Apuesta(bool editable);
    std::int32_t cantidad_jugada() const { return m_cantidadJugada; }
    std::int32_t rango_jugada() const { return m_rangoJugada; }
    bool estado_bucle() const { return m_estadoBucle; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PrepararDebug();
    std::int32_t m_cantidadJugada{0}, m_rangoJugada{0};
    bool m_estadoBucle{false};

    engine::Routine m_corrutinaLedA, m_corrutinaLedB;
    std::string EtiquetaPanel(int panel) const;
    void Encender(int panel, bool encendido);
    void ActualizarLuzKaruvel(int cabeza);
    void DetenerRecorrido();
    void CombinacionCocosResultado();
    void FinPerdida(float retardoPierde, bool conVariablesApuestas);
};

}  // namespace karuvel
