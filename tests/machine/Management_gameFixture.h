/*
 * Builds a playable machine in a test scene and gives tests short ways to stake, play and observe
 * it. SetUp loads the scene, which runs Compose to create and wire the objects, and then fills in
 * the values that have to be written after that load. A test sets the credit, calls Stake and then
 * Play, and steps the driver for whatever follows the stop of the board. Draws holds the results
 * of one play and becomes the reply that Play hands to the controller. Delays run on the driver's
 * clock, so a wait of seconds costs only simulated frames.
 */
#pragma once
// A machine small enough to read: the play controller with its sibling controllers on
// "scripts_y_otros", the 24 board panels with their tags, the lamps and the bet buttons, driven on a
// manual clock without a game server (the test hands the draws in as the reply would).

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Bono_Cocos.h"
#include "machine/BotonPasar.h"
#include "machine/FrutasBtn.h"
#include "machine/Jackpot.h"
#include "machine/LucesRebote.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/TablaPagos.h"
#include "machine/ValorLed.h"
#include "machine/ValorPaneles.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/db.h"
#include "machine/logica.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/json/JsonText.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "platform/threads/Workers.h"
#include "platform/ui/EventTrigger.h"
#include "scenes/DontDestroyPrefab.h"
#include "server/Servidor_Slim.h"
#include "support/UiDriver.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wheel/ManageLuckyWheel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace karuvel::test {

using Json = engine::json::Json;

// The tag and fruit name of each board panel.
inline std::pair<std::string, std::string> EtiquetaDe(int panel) {
    // Nine panels get a fixed tag and an empty fruit name. Panel 22 is among them: it pays the
    // cherry stake, yet it is told apart by its tag GC alone.
    switch (panel) {
        case 3:
            return {"CB1", ""};
        case 9:
            return {"CB2", ""};
        case 13:
            return {"CB3", ""};
        case 17:
            return {"CB4", ""};
        case 21:
            return {"CB5", ""};
        case 15:
            return {"CBG", ""};
        case 14:
            return {"KAR1", ""};
        case 16:
            return {"KAR2", ""};
        case 22:
            return {"GC", ""};
        default:
            break;
    }
    // The remaining tags come from the panel's name, cut at its first underscore: a suffix of
    // exactly "C" gives the tag C, any other suffix gives G, and the part before it is the fruit.
    // The index is not checked, so the panel has to be one the name table holds. A name without an
    // underscore would come back whole as the fruit, because npos + 1 wraps to 0.
    const std::string& n = TablaPagos::NombresPaneles()[static_cast<std::size_t>(panel)];
    const auto guion = n.find('_');
    const std::string fruta = n.substr(0, guion);
    const bool chica = n.substr(guion + 1) == "C";
    return {chica ? "C" : "G", fruta};
}

// The draws as the server sends them: every value as text.
struct Draws {
    // Panel the board stops on, 0 to 23. Nothing here checks the range, so a test can send 24 and
    // watch the controller refuse the reply.
    int stop{0};
    // Lamp indexes for the multiplier groups A and B, 0 to 2 because Compose gives each group
    // three lamps.
    int a{0}, b{0};
    // Switches sent as numbers: 1 turns the Karuvel double or the mystery bounce on, 0 leaves it
    // off.
    int doble{0}, rebote{0};
    int ayuda{0};
    // Panels paid in addition to the stop panel. A mystery bounce ends on the first one.
    std::array<int, 3> cr{0, 0, 0};
    int tipo{0};

    Json ToJson() const {
        auto t = [](int v) { return std::to_string(v); };
        // These two lists carry no keys, so position is their meaning: A comes before B, and the
        // panels in cr keep their order.
        return Json{{"sorteos",
                     {{"valores_multiplicadores", Json::array({t(a), t(b)})},
                      {"duplicado_karuvel", t(doble)},
                      {"rebote_misterioso", t(rebote)},
                      {"ayuda_doblar", t(ayuda)},
                      {"sorteo_final_sr", t(stop)},
                      {"sorteo_final_cr", Json::array({t(cr[0]), t(cr[1]), t(cr[2])})},
                      {"random_tipo_rebote", t(tipo)}}}};
    }
};

class MachineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Get().Set("device-code", "0123456789abcdef");
        // Static members outlive a test, so a play left open by the test before would otherwise
        // still count as running here.
        Management_game::isFinished = true;
        Servidor_Slim::stateConnection = false;
        // Makes random choices predictable: each one yields its lower bound plus randomOffset, and
        // the upper bound is ignored. The offset is read at the time of the call, so a test can
        // change it between plays but has to keep it inside the range being drawn from.
        engine::Random::SetIntSource([this](int lo, int) { return lo + randomOffset; });
        engine::Screen::SetResolution(108, 192, false);  // a small blank screen keeps the screenshots quick
        driver.RegisterScene(7, "maquina_prueba", [this](engine::Scene&) { Compose(); });
        // Compose has run by the time this returns; the lines below already use datos, which it
        // sets.
        driver.LoadScene(7);
        // High enough that collecting a prize is not refused, unless a test lowers the limit
        // itself.
        engine::Find("dontDestroy")->GetComponent<Config>()->limite_pago = 10000000;
        datos->User.ciUsu = "77";  // after its Awake, which clears the user record
        // The play's id ends the screenshot's file name: the first saved play of user 77 becomes
        // 177_9.png.
        datos->idJugada = 9;
        driver.Step();
    }

    void TearDown() override {
        // Screenshots are written by workers, so their work is finished before the fixture's
        // members are destroyed.
        engine::WaitForWorkers();
        // The random source captured this fixture and must not stay installed after it is gone.
        engine::Random::SetIntSource(nullptr);
    }

    void Compose() {
        auto* dd = CreateDontDestroy();
        datos = dd->GetComponent<Dont_Destroy_datos>();

        auto* tablero = engine::GameObject::Create("tablero");
        // Creation order is panel order, so the index into lamps is the panel number, here and in
        // every check of lit panels. The lamp is a separate child of the panel: switching it off
        // leaves the panel and its tag active.
        for (int p = 0; p < 24; ++p) {
            auto* panel = engine::GameObject::Create("panel_" + std::to_string(p), tablero);
            auto* valor = panel->AddComponent<ValorPaneles>();
            std::tie(valor->etiqueta, valor->nombre) = EtiquetaDe(p);
            auto* lamp = engine::GameObject::Create(TablaPagos::NombresPaneles()[static_cast<std::size_t>(p)], panel);
            lamp->SetActive(false);
            lamps.push_back(lamp);
        }
        // Builds a row of dark lamps and appends them to out. The number sits on the holder, the
        // lamp's parent, and starts at 2: the four help lamps carry 2, 3, 4 and 5, which is why
        // help draw 3 gives the factor 5.
        auto lampRow = [](const std::string& name, int n, std::vector<engine::Ref<engine::GameObject>>& out) {
            auto* row = engine::GameObject::Create(name);
            for (int k = 0; k < n; ++k) {
                auto* holder = engine::GameObject::Create(name + std::to_string(k), row);
                holder->AddComponent<ValorLed>()->LatestNumber = std::to_string(k + 2);
                auto* lamp = engine::GameObject::Create("led", holder);
                lamp->SetActive(false);
                out.push_back(lamp);
            }
        };
        std::vector<engine::Ref<engine::GameObject>> ledsA, ledsB, ayuda;
        lampRow("grupoA", 3, ledsA);
        lampRow("grupoB", 3, ledsB);
        lampRow("ayuda", 4, ayuda);

        auto* botonJugar = engine::GameObject::Create("btn_jugar");
        auto* trigger = botonJugar->AddComponent<engine::ui::EventTrigger>();
        // The press has to be added first: EntryAt(0) gets the play callback below, and the tests
        // read the play control's state from that same entry.
        trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
        trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);

        auto* botones = engine::GameObject::Create("botones");
        std::array<engine::GameObject*, 8> bets{};
        for (int k = 0; k < 8; ++k) {
            bets[static_cast<std::size_t>(k)] = engine::GameObject::Create("bet" + std::to_string(k), botones);
            bets[static_cast<std::size_t>(k)]->AddComponent<FrutasBtn>();
        }

        auto* scripts = engine::GameObject::Create("scripts_y_otros");
        juego = scripts->AddComponent<Management_game>();
        mult = scripts->AddComponent<multiplicador>();
        cp = scripts->AddComponent<creditoPremio>();
        base = scripts->AddComponent<db>();
        mayorMenor = scripts->AddComponent<MayorMenor>();
        animacion = scripts->AddComponent<animacionInicial>();
        pots = scripts->AddComponent<bono>();
        cocos = scripts->AddComponent<Bono_Cocos>();
        pasar = scripts->AddComponent<BotonPasar>();
        scripts->AddComponent<logica>();
        jackpot = scripts->AddComponent<Jackpot>();
        monedero = scripts->AddComponent<Monedero_class>();
        club = scripts->AddComponent<Club_veralto>();
        rueda = scripts->AddComponent<ManageLuckyWheel>();

        // The references are set only once all siblings exist, since they form cycles: juego
        // points to cp, cp to mult and juego, and mult back to both.
        juego->scriptsObject = scripts;
        juego->refCreditoPremio = cp;
        juego->refDb = base;
        for (auto* l : lamps) juego->figuras_frutas.emplace_back(l);
        juego->ledsGrupoA = ledsA;
        juego->ledsGrupoB = ledsB;
        juego->figAyudaDoblar = ayuda;
        juego->boton_Jugar = trigger;
        trigger->EntryAt(0)->callback.AddPersistentListener("ComenzarJuego", juego, &Management_game::ComenzarJuego);
        // Loops over the addresses of the fixture's own pointers, so each coconut lands in its
        // member as well as in the scene. All of them start unlit.
        for (auto** coco : {&cocoAmarillo, &cocoVerde, &cocoRojo, &cocoNaranja, &cocoAzul}) {
            *coco = engine::GameObject::Create("coco");
            (*coco)->SetActive(false);
        }
        juego->cocoAmarillo = cocoAmarillo;
        juego->cocoVerde = cocoVerde;
        juego->cocoRojo = cocoRojo;
        juego->cocoNaranja = cocoNaranja;
        juego->cocoAzul = cocoAzul;
        auto sound = [](const std::string& name) {
            auto* s = engine::GameObject::Create(name)->AddComponent<engine::audio::AudioSource>();
            s->clip = engine::audio::AudioClip{name, 1.0f};
            return s;
        };
        juego->pierdeSound = sound("pierde");
        juego->sonidoGana = sound("gana");
        juego->sonidoGana2 = sound("gana2");
        juego->sonidoInicial1 = sound("inicial");
        juego->doblado_karuvel = sound("doblado_karuvel");
        juego->sonidoRM = sound("rm");
        juego->sonidoRM_explota = sound("rm_explota");
        karuvelArt = engine::GameObject::Create("karuvel_art");
        karuvelLuz = engine::GameObject::Create("karuvel_luz");
        karuvelLuz->SetActive(false);
        pots->karuvelLuz = karuvelLuz;
        animacion->karuvel = karuvelArt;

        mult->refPremioCredito = cp;
        mult->refmanagement_game = juego;
        // Same order as the stakes array of Stake: index 0 is the cherry and index 7 the Karuvel.
        mult->cerezaBtn = bets[0];
        mult->pinaBtn = bets[1];
        mult->limonBtn = bets[2];
        mult->manzanaBtn = bets[3];
        mult->peraBtn = bets[4];
        mult->uvaBtn = bets[5];
        mult->sandiaBtn = bets[6];
        mult->karuvelBtn = bets[7];
        cp->refMultiplicador = mult;
        cp->refManagement_game = juego;
        cp->refAnimacion = animacion;
    }

    // The lit board panels.
    std::vector<int> Lit() const {
        // Panels are collected in ascending order, so a test can compare the result directly with
        // a list such as {14}.
        std::vector<int> lit;
        for (int p = 0; p < 24; ++p)
            if (lamps[static_cast<std::size_t>(p)]->activeSelf()) lit.push_back(p);
        return lit;
    }

    // Stakes, in bet-panel order: cherry, pineapple, lemon, apple, pear, grape, watermelon, Karuvel.
    void Stake(const std::array<int, 8>& stakes) {
        static constexpr const char* kNames[8] = {"Cereza", "Pina", "Limon",  "Manzana",
                                                  "Pera",   "Uva",  "Sandia", "Karuvel"};
        // As on a real machine, a frame with credit and nothing staked ends the attract show first.
        driver.Step();
        // A zero stake is passed on too, so all eight bets are named on every call.
        for (int k = 0; k < 8; ++k) mult->Invok_Apuesta(kNames[k], stakes[static_cast<std::size_t>(k)]);
    }

    // Presses play, hands in the reply after `replyAfter` seconds and runs until the board stops;
    // returns the most laps seen.
    int Play(const Draws& draws, double replyAfter = 0.3) {
        driver.Step();  // the counters enable the play control
        juego->ComenzarJuego();
        // The press must have opened a play. A failure here is recorded but does not stop the
        // helper.
        EXPECT_FALSE(Management_game::isFinished);
        int laps = 0;
        // The division is cut to whole frames, so the reply arrives at replyAfter or less than one
        // frame before it.
        const int frames = static_cast<int>(replyAfter / driver.frameStep());
        for (int f = 0; f < frames; ++f) {
            driver.Step();
            laps = std::max(laps, juego->countClass);
        }
        juego->EjecutarSorteos(draws.ToJson());
        // Ends with the board run, not with the play. Lamps, controls, doubles, bounces and
        // screenshots may still be under way, and a test has to advance the clock for them.
        driver.RunUntil(
            [&] {
                laps = std::max(laps, juego->countClass);
                return juego->corrutinaRecorrer.IsDone();
            },
            30.0, "board stops");
        return laps;
    }

    // The clock, in seconds.
    double Ahora() { return static_cast<double>(driver.clock().NowUs()) / 1e6; }

    // Runs frames until `hasta` holds, reading `muestra` after every frame (and once before the first);
    // returns each value that differs from the one before it, with the time of its frame.
    template <typename T>
    std::vector<std::pair<double, T>> Registrar(const std::function<T()>& muestra, const std::function<bool()>& hasta,
                                                double limite, const char* que) {
        // The first entry is the value before any frame, so the list is never empty and back() is
        // valid. If muestra is a lambda, T has to be named in the call, since it can't be deduced
        // through std::function.
        std::vector<std::pair<double, T>> cambios{{Ahora(), muestra()}};
        driver.RunUntil(
            [&] {
                T v = muestra();
                // Recorded before hasta is asked, so a change in the very last frame is still in
                // the result.
                if (!(v == cambios.back().second)) cambios.emplace_back(Ahora(), std::move(v));
                return hasta();
            },
            limite, que);
        return cambios;
    }

    // One credit on the cherry from 10 credits, won: 9 credits and a prize of 5 pending, controls on.
    void WinFiveOnTheCherry() {
        // Panel 22 pays 5 per credit on the cherry: 10 - 1 = 9 credits and 1 x 5 = 5 to collect.
        // The credit is set outright, so a test may call this more than once.
        cp->creditoVirtual = 10;
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = 22;
        Play(d);
        driver.AdvanceSeconds(1.6);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(cp->premioGanado, 5);
    }

    engine::test::UiDriver driver;
    // Added to the lower bound of every random draw; 0 picks the lowest value.
    int randomOffset{0};
    Dont_Destroy_datos* datos{nullptr};
    // Indexed by panel number. This and the pointers below are set by Compose and refer to objects
    // of the scene; the fixture does not delete them.
    std::vector<engine::GameObject*> lamps;
    engine::GameObject *cocoAmarillo{}, *cocoVerde{}, *cocoRojo{}, *cocoNaranja{}, *cocoAzul{};
    engine::GameObject* karuvelArt{nullptr};
    engine::GameObject* karuvelLuz{nullptr};
    Management_game* juego{nullptr};
    multiplicador* mult{nullptr};
    creditoPremio* cp{nullptr};
    db* base{nullptr};
    MayorMenor* mayorMenor{nullptr};
    animacionInicial* animacion{nullptr};
    bono* pots{nullptr};
    Bono_Cocos* cocos{nullptr};
    BotonPasar* pasar{nullptr};
    Jackpot* jackpot{nullptr};
    Monedero_class* monedero{nullptr};
    Club_veralto* club{nullptr};
    ManageLuckyWheel* rueda{nullptr};
};

}  // namespace karuvel::test
