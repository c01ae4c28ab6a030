#pragma once
// The bet panel: the player's stakes on the eight bettable symbols. Each accepted press stakes one
// credit on one symbol, debits it at once and shows the symbol's stake; holding a button repeats the
// press on a schedule that speeds up. The panel keeps the stakes of the play for the pay table and the
// play request, and the stakes of the last play so that the play controller can place them again.
//
// Panel order of every per-symbol list: cherry, pineapple, lemon, apple, pear, grape, watermelon,
// Karuvel.

#include "machine/creditoPremio.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class Text;
}
}  // namespace engine

namespace karuvel {

class Config;
class FrutasBtn;
class Management_game;

enum class Figuras { Cereza = 0, Pina = 1, Limon = 2, Manzana = 4, Pera = 8, Uva = 16, Sandia = 32, Karuvel = 64 };

class multiplicador : public engine::Component {
public:
    static constexpr int kSimbolos = 8;

    multiplicador();

    engine::Ref<creditoPremio> refPremioCredito;
    engine::Ref<Management_game> refmanagement_game;
    engine::Ref<Config> config;

    engine::audio::AudioClip cereza_clip, pina_clip, limon_clip, manzana_clip, pera_clip, uva_clip, sandia_clip,
        karuvel_clip;
    engine::Ref<engine::audio::AudioSource> cerezaSound, pinaSound, limonSound, manzanaSound, peraSound, uvaSound,
        sandiaSound, karuvelSound;

    // The hold-to-repeat schedule: first gap, how much each later gap shrinks, extra repeats at the
    // first gap and the step by which they count down.
    float tApuestaInicial{0.4f};
    float valDecremTApuest{0.015f};
    std::int32_t retarInidApuesta{2};
    std::int32_t valDecremRApuest{1};

    // The bet being built: the base from which each press rebuilds playSave.
    std::int32_t cerSave{0}, pinSave{0}, limSave{0}, manSave{0}, perSave{0}, uvaSave{0}, sandSave{0}, karuSave{0};
    // The stakes of the current play or, until the next press, of the last one.
    std::array<std::int32_t, kSimbolos> playSave{};
    std::int32_t sumaArray{0};
    // The stakes as the pay table and the play request read them.
    std::int32_t cerSave_BP{0}, pinSave_BP{0}, limSave_BP{0}, manSave_BP{0}, perSave_BP{0}, uvaSave_BP{0},
        sandSave_BP{0}, karuSave_BP{0};
    // The stakes shown on the panel.
    std::int32_t cerezaCount{0}, pinaCount{0}, limonCount{0}, manzanaCount{0}, peraCount{0}, uvaCount{0},
        sandiaCount{0}, karuvelCount{0};
    std::int32_t totalapuesta{0};          // sum of the eight counts, every frame
    std::int32_t apuestaJugada{0};         // credits staked in the play being built
    engine::DateTime ultimaApuestaTiempo;  // last debited press; the creation time before the first
    std::int64_t ultimaApuestaUs{0};       // the same moment on the monotonic clock (the wallet's wait)

    static inline const std::array<Figuras, kSimbolos> figuras{Figuras::Cereza,  Figuras::Pina,   Figuras::Limon,
                                                               Figuras::Manzana, Figuras::Pera,   Figuras::Uva,
                                                               Figuras::Sandia,  Figuras::Karuvel};
    std::array<engine::Ref<engine::ui::Text>, kSimbolos> textsApuestas;
    engine::Ref<engine::GameObject> cerezaBtn, pinaBtn, limonBtn, manzanaBtn, peraBtn, uvaBtn, sandiaBtn, karuvelBtn;

    bool isActive{false};  // a press was accepted since the play controller last cleared it
    bool noRepeatBool{false};
    std::int32_t noRepeatInt{0};

    engine::Routine cerezaIenum, pinaIenum, limonIenum, manzaIenum, peraIenum, sandiaIenum, uvaIenum, karuvIenum;

    // One bet press on a symbol.
    void Cereza();
    void Pina();
    void Limon();
    void Manzana();
    void Pera();
    void Uva();
    void Sandia();
    void Karuvel();

    // Bound to the press entry (0) of each bet button: start the symbol's repeat routine once the
    // first balance has arrived.
    void StartCerezaApuesta();
    void StartPinaApuesta();
    void StartLimonApuesta();
    void StartManzanaApuesta();
    void StartPeraApuesta();
    void StartUvaApuesta();
    void StartSandiaApuesta();
    void StartKaruvelApuesta();
    // Bound to the release entry (1): stop it.
    void StopCerezaApuesta();
    void StopPinaApuesta();
    void StopLimonApuesta();
    void StopManzanaApuesta();
    void StopPeraApuesta();
    void StopUvaApuesta();
    void StopSandiaApuesta();
    void StopKaruvelApuesta();

    void Cancelar_Invoke_ap();
    // Both trigger entries of the eight buttons: 0 off, 1 and 2 on. Switching off also ends any held
    // repeat, whose release would otherwise reach a switched-off listener and never stop it.
    void EventoBtnApuesta(int state);
    void SonidoApagar(bool silencio);
    void cargarJugada();
    // Places `apuestas` (panel order) as that many presses on each symbol, each one charged.
    void ApostarJugada(std::array<std::int32_t, kSimbolos> apuestas);
    // Takes every stake off the panel without giving its credit back: the caller settles the credit.
    void QuitarApuestas();
    // `cantidad` presses of the symbol named "Cereza", "Pina", ... "Karuvel"; another name does nothing.
    void Invok_Apuesta(std::string_view nombre, int cantidad);
    void SetNumberDigital(std::int32_t numero, Figuras figura, Estado estado);
    void TotalApostado();
    bool IsValidBet() const;
    void ClickDown() {}
    void ClickUp() {}
    void Click() {}

    // The eight buttons' FrutasBtn in panel order (null where a button is missing).
    std::array<FrutasBtn*, kSimbolos> Botones() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apostar(int simbolo);
    void GuardarJugada();
    void RestaCredito();
    engine::Routine Corrutina(int simbolo);
    void IniciarRepeticion(int simbolo);
    void DetenerRepeticion(int simbolo);
};

}  // namespace karuvel
