// The pending-wheel registry in the composed machine scene: wheels granted by the realtime command,
// the commands it drops, play-count progress with its rows, deadlines and the button fill, time
// wheels, the cues on the wheel button, and the segment list and colours read from a wheel's JSON.

#include "RuletaDePrueba.h"
#include "core/WebsocketSharp.h"
#include "platform/engine/LocalTime.h"
#include "platform/fx/Animator.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

// No test here starts a server. Commands reach the code straight through the socket's callback, so
// a test depends only on what it sends.
constexpr const char* kSinServidor = "http://127.0.0.1:1";
using Estado = PanelLuckyWheel::EstadoLuckyWheel;

// Each test gets its own scene in m and the wheel's parts in r. Tests send commands as text, press
// the wheel button, and then read the registry, the UI and the scene's logs.
class PanelLuckyWheelTest : public ::testing::Test {
protected:
    // PartesRuleta is built on *m, so the scene must exist first.
    void SetUp() override {
        m = std::make_unique<MaquinaDePrueba>(kSinServidor);
        r = std::make_unique<PartesRuleta>(*m);
        // This comes before any test body because Recibir asserts that the socket's captureCommand
        // callback is set.
        r->manage->EventosWebSocket();
        // Deadlines are judged against this fixed moment: 09:05:06 on this day has passed,
        // 09:10:00 has not. With the system clock the deadline test would change its result with
        // the day it runs.
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
    }
    // The fixed clock is process-wide, so it is released here or later tests would run under it.
    // The parts go before the scene they were built on.
    void TearDown() override {
        engine::LocalTime::UseSystemTime();
        r.reset();
        m.reset();
    }

    // ASSERT_TRUE returns from this helper only. With no callback set, the failure is recorded and
    // nothing is delivered, but the calling test runs on.
    void Recibir(const std::string& texto) {
        ASSERT_TRUE(WebsocketSharp::instanceWebSocket && WebsocketSharp::instanceWebSocket->captureCommand);
        WebsocketSharp::instanceWebSocket->captureCommand(texto);
    }
    // The wheel is wrapped in its command and turned into text, so it takes the same parsing path
    // as a raw message.
    void Recibir(const Json& ruleta) { Recibir(Comando(ruleta).dump()); }

    // Counts active children only: a row that was hidden but still hangs under the list does not
    // count.
    int FilasVisibles() const {
        int n = 0;
        engine::GameObject* filas = m->ui.Get(kFilas);
        for (int i = 0; i < filas->childCount(); ++i) n += filas->GetChild(i)->activeSelf() ? 1 : 0;
        return n;
    }
    // The count is a running total for the scene, not the number since the last call, so tests
    // expect figures such as 2, 3, 6 and 8 in turn.
    int Disparos(const char* evento) const { return m->ui.AnimatorLog(kBotonRuleta).Count(evento); }

    // Declared before r so that r is also destroyed first if the members go without TearDown.
    std::unique_ptr<MaquinaDePrueba> m;
    std::unique_ptr<PartesRuleta> r;
};

// Each text fails at a different point: no JSON, no command, another command, no data, no wheel
// kind, an id in words, a deadline that is no date, a 30 February, and a count with a decimal
// comma.
TEST_F(PanelLuckyWheelTest, CommandsThatCannotBeReadLeaveTheRegistryAsItWas) {
    Json sinClase = Ruleta({});
    sinClase.erase("por_jugada");
    Json sinId = Ruleta({});
    sinId["id_asignacion_ruleta"] = "cuarenta";
    const std::vector<std::string> textos{
        "no es json",
        R"({"data":{}})",
        Json{{"command", "otraCosa"}, {"data", Ruleta({})}}.dump(),
        R"({"command":"ruletaPorTiempo"})",
        Comando(sinClase).dump(),
        Comando(sinId).dump(),
        Comando(Ruleta({.porJugada = true, .tope = "mañana"})).dump(),
        Comando(Ruleta({.porJugada = true, .tope = "2030-02-30 10:00:00"})).dump(),
        Comando(Ruleta({.porJugada = true, .cantidad = "1,5"})).dump(),
    };
    // All nine go into one registry before anything is checked, so a failure below says that some
    // text left a trace, not which one.
    for (const std::string& texto : textos) Recibir(texto);
    EXPECT_TRUE(r->registro->itemLuckyWheels.empty());
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);
    EXPECT_EQ(FilasVisibles(), 0);
    // Stored wheels are kept under keys that end in the wheel's id, with one prefix for each kind.
    // Both prefixes are checked because a dropped command must leave nothing under either.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ruletaJugadaElementos40"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ruletaTiempoElementos40"));
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 0);
}

// A grant the wheel could never show, or whose count no counter holds, is refused as it arrives: it is
// neither held, counted ready, stored nor drawn.
TEST_F(PanelLuckyWheelTest, GrantsThatCannotBeShownOrCountedAreRefusedAsTheyArrive) {
    struct Caso {
        const char* nombre;
        Json ruleta;
    };
    // Takes the wheel by value, so the change is made to a copy and each case starts from a whole
    // wheel with one thing wrong.
    auto cambiado = [](Json ruleta, auto cambio) {
        cambio(ruleta);
        return ruleta;
    };
    std::vector<Caso> casos;
    // Both kinds are tried because they are registered differently: a time wheel counts as ready
    // on arrival, so a bad one let in would show in the counter at once.
    for (bool porJugada : {false, true}) {
        casos.push_back({"a segment without its name",
                         cambiado(Ruleta({.porJugada = porJugada}), [](Json& j) { j["ruleta"][3].erase("nombre"); })});
        casos.push_back({"a segment id that is no integer", cambiado(Ruleta({.porJugada = porJugada}), [](Json& j) {
                             j["ruleta"][0]["id_ruleta_det"] = "x";
                         })});
        casos.push_back(
            {"no segments", cambiado(Ruleta({.porJugada = porJugada}), [](Json& j) { j["ruleta"] = Json::array(); })});
        casos.push_back(
            {"segments not a list", cambiado(Ruleta({.porJugada = porJugada}), [](Json& j) { j["ruleta"] = "6"; })});
        casos.push_back({"no title", cambiado(Ruleta({.porJugada = porJugada}), [](Json& j) { j.erase("titulo"); })});
        // 360 degrees over 361 segments is just under one degree each. 360 segments give exactly
        // one degree, and that wheel is accepted at the end of this test.
        casos.push_back({"361 segments, narrower than a degree", Ruleta({.segmentos = 361, .porJugada = porJugada})});
    }
    // Progress is held as a float. 1e39 is beyond its range, and 16777217 (2^24 + 1) is the first
    // whole number it cannot represent, so a count of plays could never equal it. The others are
    // fractional, negative, not a number or empty.
    for (const char* cantidad : {"1e39", "16777217", "2.5", "-1", "NaN", ""})
        casos.push_back({cantidad, Ruleta({.porJugada = true, .cantidad = cantidad})});
    // The registry is checked after each grant, and the trace names the case that got in. It is
    // not emptied between cases, so one leak also fails the cases after it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Recibir(c.ruleta);
        EXPECT_TRUE(r->registro->itemLuckyWheels.empty());
        EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);
        EXPECT_EQ(m->ui.TextOf(kCantidad), "0");
    }
    EXPECT_EQ(FilasVisibles(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ruletaJugadaElementos40"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ruletaTiempoElementos40"));
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 0);
    EXPECT_FALSE(m->ui.AnimatorLog(kBotonRuleta).Contains("bool completadaRuleta true"));

    // The largest wheel and the largest counts there are still come in.
    Recibir(Ruleta({.id = 1, .segmentos = 360}));
    Recibir(Ruleta({.id = 2, .porJugada = true, .cantidad = "16777216"}));
    // "12.0" is accepted where "2.5" was refused: the value has to be whole, not its spelling.
    Recibir(Ruleta({.id = 3, .porJugada = true, .cantidad = "12.0"}));
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 3u);
    EXPECT_FLOAT_EQ(r->registro->itemLuckyWheels[1].progresoTotal, 16777216.0f);
    EXPECT_FLOAT_EQ(r->registro->itemLuckyWheels[2].progresoTotal, 12);
    // Only the time wheel is ready. The two play-count wheels have no plays yet.
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 1);
}

// Past a hundred pending wheels of one kind a grant is dropped, with one line for the whole run; the
// other kind still comes in, and an opened wheel makes room again.
TEST_F(PanelLuckyWheelTest, PendingWheelsOfEachKindAreBoundedAndARunOfDropsIsLoggedOnce) {
    const std::string aviso = "further grants are dropped";
    // The second round shows that the bound and its log line work again after the registry has
    // been emptied. Logs are cleared each round, so the line counts below start from zero.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        m->ui.ClearLogs();
        // The same id may repeat because time wheels are not checked for duplicates. Of 130 grants
        // 100 are held and 30 dropped, with a single line for the 30.
        for (int i = 0; i < 130; ++i) Recibir(Ruleta({.id = 30}));
        EXPECT_EQ(r->registro->itemLuckyWheels.size(), 100u);
        EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 100);
        EXPECT_EQ(m->ui.TextOf(kCantidad), "100");
        EXPECT_EQ(m->ui.LogCount(aviso), 1);

        // Play-count wheels have their own hundred.
        for (int id = 1; id <= 101; ++id) Recibir(Ruleta({.id = id, .porJugada = true, .cantidad = "10"}));
        EXPECT_EQ(r->registro->itemLuckyWheels.size(), 200u);
        EXPECT_EQ(m->ui.LogCount(aviso), 2);

        // The wheel button opens a time wheel: one more may come, then the bound holds again.
        m->ui.Press(kBotonRuleta);
        m->ui.Release(kBotonRuleta);
        m->ui.Step(2);
        EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 99);
        // Opening a wheel left 99 time wheels. Id 31 takes the free place and ends the earlier run
        // of drops, so dropping id 32 starts a new run and logs a third line.
        Recibir(Ruleta({.id = 31}));
        Recibir(Ruleta({.id = 32}));
        EXPECT_EQ(r->registro->itemLuckyWheels.size(), 200u);
        EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 100);
        EXPECT_EQ(m->ui.LogCount(aviso), 3);
        // Each round drops 30 + 1 + 1 = 32 grants. This total is not reset with the registry, so
        // it reads 32 and then 64.
        EXPECT_EQ(r->registro->ruletasDescartadas, (vuelta + 1) * 32u);

        r->manage->CancelarRuleta();
        // Emptying the list directly does not touch the ready counter, so the two are reset
        // together. Otherwise the next round would start with 100 ready wheels and none in the
        // list.
        r->registro->itemLuckyWheels.clear();
        r->registro->cantidadRuletasCompletadas = 0;
    }
}

// A wheel in the registry whose segments cannot be read (stored by an older version, say) is set aside
// when the button reaches it, and the next ready wheel opens in the same press.
TEST_F(PanelLuckyWheelTest, AReadyWheelThatCannotBeReadIsSetAsideAndTheNextOneOpens) {
    // All three are ready on arrival: the time wheel by its kind, the others because they need no
    // plays.
    Recibir(Ruleta({.id = 20}));
    Recibir(Ruleta({.id = 21, .porJugada = true, .cantidad = "0"}));
    Recibir(Ruleta({.id = 22, .porJugada = true, .cantidad = "0"}));
    ASSERT_EQ(r->registro->cantidadRuletasCompletadas, 3);
    // The time wheel and the first play-count wheel lose their segments.
    r->registro->itemLuckyWheels[0].jsonData["ruleta"] = Json::array();
    // The damage is done inside the registry because a grant in this state would be refused on
    // arrival and never reach the button.
    r->registro->itemLuckyWheels[1].jsonData["ruleta"][0].erase("nombre");
    // Taken before the press, because the entry that refers to this row is gone from the registry
    // afterwards.
    engine::GameObject* filaRota = r->registro->itemLuckyWheels[1].objLuckyWheel.Get();

    m->ui.Press(kBotonRuleta);
    m->ui.Release(kBotonRuleta);
    m->ui.Step(2);
    EXPECT_TRUE(m->ui.IsActive(kPanelRuleta));
    ASSERT_TRUE(r->registro->RuletaAbierta());
    // The opened wheel has left the list and is held apart as the open one. The ready counter
    // falls from 3 to 0: two wheels set aside and one opened.
    EXPECT_EQ(r->registro->RuletaAbierta()->idRuleta, 22);
    EXPECT_EQ(r->spin->items->front().id, 22);
    EXPECT_TRUE(r->registro->itemLuckyWheels.empty());
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);
    EXPECT_EQ(m->ui.TextOf(kCantidad), "0");
    EXPECT_FALSE(filaRota->activeSelf());
    EXPECT_EQ(m->ui.LogCount("cannot be read; set aside"), 2);
    EXPECT_TRUE(m->ui.AnimatorLog(kBotonRuleta).Contains("bool completadaRuleta false"));
}

// Of two ready time wheels, opening the first leaves the ready cue on; opening the last stops it.
TEST_F(PanelLuckyWheelTest, OpeningTheLastReadyTimeWheelStopsTheReadyCue) {
    Recibir(Ruleta({.id = 30}));
    Recibir(Ruleta({.id = 31}));
    ASSERT_EQ(r->registro->cantidadRuletasCompletadas, 2);
    // GetBool gives the cue's present state, while the animator log used below keeps its whole
    // history.
    auto* cue = r->eventos->btnLuckyWheelAni.Get();
    ASSERT_TRUE(cue->GetBool("completadaRuleta"));
    struct Paso {
        int id;
        const char* cantidad;
        bool cueOn;
    };
    // Wheels open in the order they came. After 30 one is still ready and the cue stays on; after
    // 31 none is.
    for (const Paso& paso : {Paso{30, "1", true}, Paso{31, "0", false}}) {
        SCOPED_TRACE(paso.id);
        m->ui.Press(kBotonRuleta);
        m->ui.Release(kBotonRuleta);
        m->ui.Step(2);
        ASSERT_TRUE(r->registro->RuletaAbierta());
        // The id is read from the segments because a time wheel's own idRuleta is 0.
        EXPECT_EQ(r->spin->items->front().id, paso.id);
        EXPECT_TRUE(m->ui.IsActive(kPanelRuleta));
        EXPECT_EQ(m->ui.TextOf(kCantidad), paso.cantidad);
        EXPECT_EQ(cue->GetBool("completadaRuleta"), paso.cueOn);
        // Since the log keeps history, this also catches a cue that was switched off and on again
        // during the first opening.
        EXPECT_EQ(m->ui.AnimatorLog(kBotonRuleta).Contains("bool completadaRuleta false"), !paso.cueOn);
        r->manage->ClosePanel();
        EXPECT_FALSE(m->ui.IsActive(kPanelRuleta));
    }
}

TEST_F(PanelLuckyWheelTest, OnlyUnreadableWheelsLeaveTheListShownAndNothingPendingAtTheNextPress) {
    Recibir(Ruleta({.id = 20}));
    // One unreadable segment is enough to make the whole wheel unreadable.
    r->registro->itemLuckyWheels[0].jsonData["ruleta"][1]["tipo_premio"] = "tres";
    // The first press sets the wheel aside and the second finds nothing pending. Both show the
    // list, and the log still holds one line at the end.
    for (int press = 0; press < 2; ++press) {
        m->ui.Press(kBotonRuleta);
        m->ui.Release(kBotonRuleta);
        EXPECT_TRUE(m->ui.IsActive(kListaRuletas)) << press;
        EXPECT_FALSE(m->ui.IsActive(kPanelRuleta)) << press;
        // Hidden by hand so that the next press has to show the list itself.
        m->ui.Get(kListaRuletas)->SetActive(false);
    }
    EXPECT_TRUE(r->registro->itemLuckyWheels.empty());
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);
    EXPECT_EQ(m->ui.LogCount("cannot be read; set aside"), 1);
}

TEST_F(PanelLuckyWheelTest, APlayCountWheelIsHeldOnceWithItsRowAndOneNewWheelCue) {
    Recibir(Ruleta({.id = 7, .porJugada = true, .cantidad = "10"}));
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 1u);
    // This refers into the vector, which may move its elements when wheel 8 is added, so it is
    // read only before that.
    const auto& item = r->registro->itemLuckyWheels[0];
    EXPECT_EQ(item.idRuleta, 7);
    EXPECT_EQ(item.tipoRuleta, PanelLuckyWheel::TipoRuleta::Jugada);
    EXPECT_EQ(item.estadoLuckyWheel, Estado::Habilitado);
    EXPECT_EQ(item.fechaTope, (engine::DateTime{2030, 1, 1, 0, 0, 0, 0, 2}));
    EXPECT_FLOAT_EQ(item.progresoTotal, 10);
    EXPECT_EQ(FilasVisibles(), 1);
    EXPECT_EQ(item.progresoTexto->text, "0/10");
    EXPECT_FLOAT_EQ(item.progresoSlider->value(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("ruletaJugadaElementos7"), Ruleta({.id = 7, .porJugada = true}).dump());
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);
    EXPECT_EQ(m->ui.AudioLog("scripts_y_otros/sonidos_ruleta/sonido_boton_ruleta").Count("one shot nueva_ruleta"), 1);

    // The cue pulses at 0, 0, 1.5, 3, 4.5 and 6 s; the same wheel again, or another one, meanwhile
    // gets neither a second entry nor a cue of its own.
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 2);
    // A play-count wheel is recognised by its id. The repeat is logged and dropped, and the row
    // and the running cue stay as they were.
    Recibir(Ruleta({.id = 7, .porJugada = true, .cantidad = "10"}));
    EXPECT_TRUE(m->ui.LogContains("Id Existente"));
    EXPECT_EQ(r->registro->itemLuckyWheels.size(), 1u);
    EXPECT_EQ(FilasVisibles(), 1);
    m->ui.AdvanceSeconds(1.4);
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 2);
    m->ui.AdvanceSeconds(0.2);
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 3);
    Recibir(Ruleta({.id = 8, .porJugada = true, .cantidad = "5"}));
    EXPECT_EQ(r->registro->itemLuckyWheels.size(), 2u);
    // 1.4 + 0.2 + 4.6 = 6.2 s, so the pulses at 3, 4.5 and 6 s have been added to the three
    // before. Wheel 8 came at 1.6 s and added none.
    m->ui.AdvanceSeconds(4.6);  // 6.2 s
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 6);
    EXPECT_TRUE(r->eventos->estadoAnimacionNuevaRuleta);
    m->ui.AdvanceSeconds(1.4);  // 7.6 s: the cue is over and may run again
    EXPECT_FALSE(r->eventos->estadoAnimacionNuevaRuleta);
    Recibir(Ruleta({.id = 9, .porJugada = true}));
    // A new cue fires twice at once, as the first did: 6 + 2 = 8.
    EXPECT_EQ(Disparos("trigger nuevaRuleta"), 8);
}

TEST_F(PanelLuckyWheelTest, PlaysCompleteAWheelWhenTheyReachOrPassWhatItNeeds) {
    // Progress is written before the grants because a wheel picks up its stored plays as it
    // arrives.
    engine::PlayerPrefs::SetFloat("ruletaJugadaProgreso7", 8);
    engine::PlayerPrefs::SetFloat("ruletaJugadaProgreso8", 10);
    Recibir(Ruleta({.id = 7, .porJugada = true, .cantidad = "10"}));
    EXPECT_EQ(r->registro->itemLuckyWheels[0].progresoTexto->text, "8/10");
    EXPECT_FLOAT_EQ(r->registro->itemLuckyWheels[0].progresoSlider->value(), 0.8f);
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 0);

    // Already counted when it arrives: ready at once.
    Recibir(Ruleta({.id = 8, .porJugada = true, .cantidad = "10"}));
    EXPECT_EQ(r->registro->itemLuckyWheels[1].estadoLuckyWheel, Estado::Completado);
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 1);
    EXPECT_EQ(m->ui.TextOf(kCantidad), "1");
    EXPECT_TRUE(m->ui.AnimatorLog(kBotonRuleta).Contains("bool completadaRuleta true"));
    // A wheel that needs no plays is ready as well.
    Recibir(Ruleta({.id = 9, .porJugada = true, .cantidad = "0"}));
    EXPECT_EQ(r->registro->itemLuckyWheels[2].estadoLuckyWheel, Estado::Completado);
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 2);
    // Counted past what it needs (a wheel granted again with fewer plays): ready, shown full.
    engine::PlayerPrefs::SetFloat("ruletaJugadaProgreso10", 12);
    Recibir(Ruleta({.id = 10, .porJugada = true, .cantidad = "10"}));
    EXPECT_EQ(r->registro->itemLuckyWheels[3].estadoLuckyWheel, Estado::Completado);
    EXPECT_EQ(r->registro->itemLuckyWheels[3].progresoTexto->text, "10/10");
    // Wheel 10 is taken out by hand and the counter put back from 3 to 2, so the totals below
    // concern wheels 7, 8 and 9 only.
    r->registro->itemLuckyWheels.pop_back();
    r->registro->cantidadRuletasCompletadas = 2;

    // Three more plays on 8 of 10: 10, not 11.
    r->registro->AddProgresoJugada(3);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ruletaJugadaProgreso7"), 10);
    EXPECT_FLOAT_EQ(r->registro->itemLuckyWheels[0].progresoActual, 10);
    EXPECT_EQ(r->registro->itemLuckyWheels[0].estadoLuckyWheel, Estado::Completado);
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 3);
    EXPECT_EQ(m->ui.TextOf(kCantidad), "3");
    // Completed wheels count no more plays.
    r->registro->AddProgresoJugada(1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("ruletaJugadaProgreso8"), 10);
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 3);
    // The ready cue's sound comes half a second after each call.
    const auto& sonido = m->ui.AudioLog("scripts_y_otros/sonidos_ruleta/sonido_boton_ruleta");
    // The four calls are wheels 8, 9 and 10 on arrival and wheel 7 on completion. Removing wheel
    // 10 does not take back its line, and the last play completes nothing.
    EXPECT_EQ(sonido.Count("play delayed ruleta_completada 0.5"), 4);
}

TEST_F(PanelLuckyWheelTest, TimeWheelsAreReadyAtOnceEachTimeTheyCome) {
    Recibir(Ruleta({.id = 30}));
    Recibir(Ruleta({.id = 30}));
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 2u);
    for (const auto& item : r->registro->itemLuckyWheels) {
        // Time wheels have no id of their own in the registry, which is why the same grant can be
        // held twice. The id it came with is kept in idAsignacionCompletado.
        EXPECT_EQ(item.idRuleta, 0);
        EXPECT_EQ(item.tipoRuleta, PanelLuckyWheel::TipoRuleta::Tiempo);
        // The state stays Habilitado even though the wheel is ready. For time wheels readiness
        // shows in the ready counter, not in the state.
        EXPECT_EQ(item.estadoLuckyWheel, Estado::Habilitado);
        EXPECT_FALSE(item.objLuckyWheel);
    }
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 2);
    EXPECT_EQ(m->ui.TextOf(kCantidad), "2");
    EXPECT_EQ(r->registro->idAsignacionCompletado, 30);
    EXPECT_FLOAT_EQ(m->ui.GetComponent<engine::ui::Image>("Canvas/btn_ruleta/progreso")->fillAmount(), 1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("ruletaTiempoElementos30"));
    EXPECT_EQ(FilasVisibles(), 0);
}

TEST_F(PanelLuckyWheelTest, TheWheelButtonDropsWheelsPastTheirDeadlineAndShowsTheRest) {
    // The three deadlines lie one second before the fixed clock, exactly on it and about five
    // minutes after. A deadline equal to the present counts as passed, so only wheel 3 remains.
    Recibir(Ruleta({.id = 1, .porJugada = true, .tope = "2026-12-27 09:05:06"}));
    Recibir(Ruleta({.id = 2, .porJugada = true, .tope = "2026-12-27 09:05:07"}));  // now, to the second
    Recibir(Ruleta({.id = 3, .porJugada = true, .tope = "2026-12-27 09:10:00"}));
    ASSERT_EQ(FilasVisibles(), 3);
    m->ui.Press(kBotonRuleta);
    m->ui.Release(kBotonRuleta);
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 1u);
    EXPECT_EQ(r->registro->itemLuckyWheels[0].idRuleta, 3);
    EXPECT_EQ(FilasVisibles(), 1);
    EXPECT_TRUE(m->ui.IsActive(kListaRuletas));
    EXPECT_EQ(m->ui.LogCount("FechaTopeLlegada"), 2);

    // While a play runs the button does nothing.
    m->ui.Get(kListaRuletas)->SetActive(false);
    Management_game::isFinished = false;
    m->ui.Press(kBotonRuleta);
    EXPECT_FALSE(m->ui.IsActive(kListaRuletas));
    // isFinished is static and outlives this scene, so it is put back or the wheel button would
    // stay dead in later tests.
    Management_game::isFinished = true;
}

TEST_F(PanelLuckyWheelTest, TheButtonFillRisesInStepsAndANewerFillTakesOver) {
    // 3 of 10 plays makes the fill's target 0.3.
    engine::PlayerPrefs::SetFloat("ruletaJugadaProgreso7", 3);
    auto* relleno = m->ui.GetComponent<engine::ui::Image>("Canvas/btn_ruleta/progreso");
    Recibir(Ruleta({.id = 7, .porJugada = true, .cantidad = "10"}));
    std::vector<float> pasos{relleno->fillAmount()};
    for (int i = 0; i < 6; ++i) {
        m->ui.AdvanceSeconds(0.1);
        pasos.push_back(relleno->fillAmount());
    }
    // The first step of 0.05 comes with the grant and one more every 0.1 s, so 0.3 is reached
    // after 0.5 s. The repeated last value shows that the fill stops there.
    const std::vector<float> esperados{0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.3f};
    for (std::size_t i = 0; i < esperados.size(); ++i) EXPECT_NEAR(pasos[i], esperados[i], 1e-4) << i;

    // Rising towards 0.9, then a fill to 0.3 comes: 0.3 it stays.
    r->registro->itemLuckyWheels[0].progresoActual = 9;
    relleno->SetFillAmount(0);
    r->manage->MostrarProgresoRuleta(0);
    m->ui.AdvanceSeconds(0.25);
    r->registro->itemLuckyWheels[0].progresoActual = 3;
    r->manage->MostrarProgresoRuleta(0);
    // Rising to 0.9 takes 18 steps, about 1.7 s. Two seconds are enough for an old fill that was
    // still running to carry the button past 0.3.
    m->ui.AdvanceSeconds(2);
    EXPECT_NEAR(relleno->fillAmount(), 0.3f, 1e-4);
}

// This needs no scene: the segment list is built from the JSON alone by a bare ManageLuckyWheel.
TEST(ListaRuletaTest, SegmentsAreReadInOrderAndAWheelThatCannotBeReadGivesNone) {
    ManageLuckyWheel manage;
    ListaItems lista = manage.AgregarListaRuleta(Ruleta({.id = 12, .segmentos = 3, .cadaImagen = 2}));
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 3u);
    const Item& segundo = (*lista)[1];
    EXPECT_EQ(segundo.id, 12);
    // value is the segment's own id, while id above is the wheel's and is the same for all its
    // segments.
    EXPECT_EQ(segundo.value, 1201);
    EXPECT_EQ(segundo.title, "Ruleta 12");
    EXPECT_EQ(segundo.tipoPremio, 1);
    EXPECT_EQ(segundo.text, "Premio 1");
    EXPECT_EQ(segundo.iconName, "premio 1.png");
    EXPECT_EQ(segundo.textColor, (engine::ui::Color{0, 0, 0, 0}));
    // Only the icon's name is read here; no image is loaded yet. With cadaImagen 2 the first
    // segment has no image name and the second has one.
    EXPECT_FALSE(segundo.icon);
    EXPECT_EQ((*lista)[0].iconName, "");

    Json sinSegmentos = Ruleta({});
    sinSegmentos["ruleta"] = Json::array();
    Json sinLista = Ruleta({});
    sinLista.erase("ruleta");
    Json valorMalo = Ruleta({});
    valorMalo["ruleta"][2]["id_ruleta_det"] = "2.5";
    Json tipoMalo = Ruleta({});
    tipoMalo["ruleta"][0]["tipo_premio"] = "";
    // A single bad field gives no list at all, not a shorter one: valorMalo is wrong only in its
    // third segment and tipoMalo only in its first.
    for (const Json& malo : {sinSegmentos, sinLista, valorMalo, tipoMalo})
        EXPECT_FALSE(manage.AgregarListaRuleta(malo));
}

TEST(ListaRuletaTest, ColoursAreReadAsHtmlColoursAndOthersGiveYellow) {
    using engine::ui::Color;
    // In bytes this yellow is 255, 235, 4.
    const Color amarillo{1, 0.9215686f, 0.01568628f, 1};
    struct Caso {
        const char* texto;
        Color color;
    };
    // Short forms double each digit, so #0f0 is 00 FF 00 and the 8 in #fff8 is an alpha of 0x88.
    // Names are read whatever their case. Five digits, a letter beyond F, a missing # and an empty
    // text all fall back to yellow.
    for (const Caso& c :
         {Caso{"#E53935", Color::FromBytes(0xE5, 0x39, 0x35)}, Caso{"#0f0", {0, 1, 0, 1}},
          Caso{"#00000080", Color::FromBytes(0, 0, 0, 0x80)}, Caso{"#fff8", Color::FromBytes(255, 255, 255, 0x88)},
          Caso{"Red", {1, 0, 0, 1}}, Caso{"#12345", amarillo}, Caso{"#GG0000", amarillo}, Caso{"E53935", amarillo},
          Caso{"", amarillo}}) {
        const Color leido = ManageLuckyWheel::CovertHexToRgb(c.texto);
        // Channels are bytes divided by 255, which floats seldom hold exactly, so each is compared
        // with a small tolerance.
        EXPECT_NEAR(leido.r, c.color.r, 1e-6) << c.texto;
        EXPECT_NEAR(leido.g, c.color.g, 1e-6) << c.texto;
        EXPECT_NEAR(leido.b, c.color.b, 1e-6) << c.texto;
        EXPECT_NEAR(leido.a, c.color.a, 1e-6) << c.texto;
    }
}

}  // namespace
}  // namespace karuvel::test
