// The lamp show on the small machine: the attract show's patterns, bounces and blinks with their
// timeline and stop, and the win animations (blinks, chases, the help animation, the coconut blink,
// bursts) on a manual clock.

#include "Management_gameFixture.h"
#include "machine/coloresGGG.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace karuvel::test {
namespace {

// Adds to the fixture what the show writes to: eight bet displays, the two four-lamp rows of the
// double-up and the references between the components. Tests restart the show with Reiniciar and
// then move along its timeline with Hasta, whose times all count from t0.
class LampShowTest : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        // Each display is stored twice, in the multiplier for the code under test and in displays
        // for the checks, so both see the same object.
        for (int n = 0; n < 8; ++n) {
            auto* texto = engine::GameObject::Create("display" + std::to_string(n))->AddComponent<engine::ui::Text>();
            texto->text = "0";
            displays.push_back(texto);
            mult->textsApuestas[static_cast<std::size_t>(n)] = texto;
        }
        for (auto* fila : {&mayorMenor->panelDoblar, &animacion->ledMayorMenorDown}) {
            for (int n = 0; n < 4; ++n) {
                auto* lampara = engine::GameObject::Create("lampara");
                lampara->SetActive(false);
                fila->emplace_back(lampara);
            }
        }
        animacion->ref_multiplicador = mult;
        animacion->refMayorMenor = mayorMenor;
        animacion->refBono = pots;
        animacion->refCreditoPremio = cp;
        animacion->ref_monedero = monedero;
        animacion->ref_club_Veralto = club;
        // With frames of 0.01 s, checks placed 0.02 s after a due time leave the step a frame or
        // two to happen.
        driver.SetFrameStep(0.01);
    }

    // Restarts the show from a stop at a known time: everything below is timed from here.
    void Reiniciar(int patron) {
        // The offset is set before the start because the show draws its pattern from it 0.1 s
        // later. The lamps are cleared after the stop, not before, since the stop itself lights
        // the idle panel 7.
        randomOffset = patron;
        animacion->pararAnimacion();
        for (auto* l : lamps) l->SetActive(false);
        t0 = engine::Time::timeUs();
        animacion->inicio();
    }
    // Frames until `s` seconds after the restart.
    void Hasta(double s) {
        // The target is absolute, counted from t0, not a duration. The clock advances in whole
        // frames, so it may pass the target by up to one frame.
        const std::int64_t fin = t0 + engine::SecondsToUs(s);
        while (engine::Time::timeUs() < fin) driver.Step();
    }
    static int Encendida(const std::vector<engine::Ref<engine::GameObject>>& fila) {
        return LucesRebote::Encendida(fila);
    }
    std::set<int> Panels() const {
        auto v = Lit();
        return {v.begin(), v.end()};
    }
    // A disabled display reads as an empty string, so a blank in the expected values stands for
    // the dark half of a blink.
    std::vector<std::string> Displays() const {
        std::vector<std::string> v;
        for (auto* t : displays) v.push_back(t->enabled() ? t->text : "");
        return v;
    }

    std::vector<engine::ui::Text*> displays;
    std::int64_t t0{0};
};

// The attract order: from panel 15 alternately on either side, ending at panels 2 and 3.
constexpr int kOrden[24] = {15, 14, 16, 13, 17, 12, 18, 11, 19, 10, 20, 9, 21, 8, 22, 7, 23, 6, 0, 5, 1, 4, 2, 3};

// n must lie between 0 and 24. For example, n = 13 gives panels 9 to 21, the arc centred on 15.
std::set<int> PrimerosDelOrden(int n) { return {kOrden, kOrden + n}; }

TEST_F(LampShowTest, TheFillPatternFillsTheRingOutwardsFromPanel15AndEmptiesItBack) {
    Reiniciar(0);
    // Drawn 0.1 s after the start, its first step 0.3 s later, then one every 0.05 s.
    Hasta(0.39);
    EXPECT_TRUE(Panels().empty());
    struct Paso {
        int paso;
        std::set<int> lit;
    };
    std::set<int> todos;
    for (int n = 0; n < 24; ++n) todos.insert(n);
    std::set<int> sin23y2 = todos;  // the first emptying step takes panels 3 and 2
    sin23y2.erase(3);
    sin23y2.erase(2);
    // Step n falls at 0.4 + 0.05 x (n - 1) s. The fill takes 23 steps because the first one lights
    // two panels; the emptying takes another 23, so step 46 leaves the ring dark and step 47
    // begins the next cycle.
    const Paso pasos[] = {{1, {15, 14}}, {2, {15, 14, 16}}, {12, PrimerosDelOrden(13)}, {23, todos}, {24, sin23y2},
                          {46, {}},      {47, {15, 14}}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.paso);
        Hasta(0.4 + 0.05 * (p.paso - 1) + 0.02);
        EXPECT_EQ(Panels(), p.lit);
    }
}

TEST_F(LampShowTest, EveryStepOfTheFillAndTheEmptyingFollowsTheOrder) {
    // Twice through: the fill lights the first n + 1 panels of the order in its step n, the emptying
    // leaves the first 23 - n in its step n; every prefix of the order shows once.
    Reiniciar(0);
    for (int paso = 1; paso <= 92; ++paso) {
        SCOPED_TRACE(paso);
        Hasta(0.4 + 0.05 * (paso - 1) + 0.02);
        // A cycle has 46 steps. Step 24 is the first of the emptying and leaves 46 - 24 = 22
        // panels, step 46 leaves none, and step 47 counts as step 1 again and lights 2.
        const int enCiclo = (paso - 1) % 46 + 1;
        EXPECT_EQ(Panels(), PrimerosDelOrden(enCiclo <= 23 ? enCiclo + 1 : 46 - enCiclo));
    }
}

TEST_F(LampShowTest, RunningPatternsStartAfreshEachTimeTheyAreDrawn) {
    struct Caso {
        int patron;
        double periodo;
        std::vector<std::pair<int, std::set<int>>> pasos;  // after step n, the lit panels
    };
    // Positions wrap around the ring of 24. Pattern 1 lights 15 + (n - 1) in step n, so step 10
    // reaches 24, which is panel 0. Pattern 2 adds a second light running the other way, 15 - (n -
    // 1), so step 17 shows 7 and 23. Pattern 3 runs two lights 12 panels apart.
    const Caso casos[] = {
        {1, 0.08, {{1, {15}}, {2, {16}}, {9, {23}}, {10, {0}}, {11, {1}}}},
        {2, 0.05, {{1, {15}}, {2, {16, 14}}, {9, {23, 7}}, {10, {0, 6}}, {16, {6, 0}}, {17, {7, 23}}, {18, {8, 22}}}},
        {3, 0.05, {{1, {15, 3}}, {2, {16, 4}}, {9, {23, 11}}, {10, {0, 12}}, {21, {11, 23}}, {22, {12, 0}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.patron);
        Reiniciar(c.patron);
        lamps[5]->SetActive(true);  // drawing a running pattern clears the board
        // The pattern is drawn at 0.1 s and its first light comes one full period later, so just
        // before that the board must be dark, including the lamp lit by hand.
        Hasta(0.1 + c.periodo - 0.02);
        EXPECT_TRUE(Panels().empty()) << "the first step only waits";
        for (const auto& [paso, lit] : c.pasos) {
            SCOPED_TRACE(paso);
            Hasta(0.1 + c.periodo * paso + 0.02);
            EXPECT_EQ(Panels(), lit);
        }
    }
}

TEST_F(LampShowTest, TheFillPatternKeepsItsPlaceAndTheLampsOfThePatternBefore) {
    Reiniciar(0);
    Hasta(0.4 + 0.05 * 4 + 0.02);  // five steps: ten panels
    // Step n brings the fill to n + 1 panels, so five steps give the first six of the order.
    ASSERT_EQ(Panels(), PrimerosDelOrden(6));
    randomOffset = 1;
    // Called directly, this draws a new pattern at once, without waiting for the running one to
    // finish. After three steps of 0.08 s the single light has moved 15, 16, 17.
    animacion->Bucle_infinito();  // a running light from panel 15
    Hasta(0.4 + 0.05 * 4 + 0.02 + 0.08 * 3 + 0.01);
    ASSERT_EQ(Panels(), (std::set<int>{17}));
    randomOffset = 0;
    animacion->Bucle_infinito();
    const double t = 0.4 + 0.05 * 4 + 0.02 + 0.08 * 3 + 0.01;
    Hasta(t + 0.29);
    EXPECT_EQ(Panels(), (std::set<int>{17})) << "pattern 0 leaves the board as it is and waits 0.3 s";
    Hasta(t + 0.31);
    // Each fill step lights two neighbours of the order, the sixth 12 and 18. In an unbroken run
    // 12 would already be lit; here the running light had cleared the board, so both appear beside
    // the 17 it left.
    const std::set<int> esperado = {17, 12, 18};  // the sixth step lights the sixth and seventh of the order
    EXPECT_EQ(Panels(), esperado) << "it goes on from its sixth step";
}

TEST_F(LampShowTest, TheBouncesRunUpAndDownAndResumeWhereTheyStopped) {
    Reiniciar(0);
    // The end lamps are not repeated, so four lamps make a cycle of 6 steps and five coconuts one
    // of 8. Both bounces step together, first at 0.3 s and then every 0.08 s.
    const std::vector<int> ayuda = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
    const std::vector<int> cocos = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1};
    for (std::size_t n = 0; n < ayuda.size(); ++n) {
        SCOPED_TRACE(n);
        Hasta(0.3 + 0.08 * static_cast<double>(n) + 0.02);
        EXPECT_EQ(Encendida(juego->figAyudaDoblar), ayuda[n]);
        EXPECT_EQ(Encendida(juego->cocoArray), cocos[n]);
    }
    // Stopped after the light stood on help lamp 3 (position 4, falling next).
    animacion->pararAnimacion();
    EXPECT_EQ(animacion->latestCount, 4);
    // Clearing the row makes sure that the lamp found after the restart was lit by the new run.
    // The first step shows lamp 2 and not 0, so the place survives both the stop and the start.
    for (auto& lampara : juego->figAyudaDoblar) lampara->SetActive(false);
    t0 = engine::Time::timeUs();
    animacion->inicio();
    Hasta(0.32);
    EXPECT_EQ(Encendida(juego->figAyudaDoblar), 2) << "the bounce goes on falling";
}

TEST_F(LampShowTest, LedsAndKaruvelBlinkAgainstTheBetDisplaysAndTheStopShowsZero) {
    const std::vector<std::string> treinta(8, "30"), vacios(8, "");
    // The very first call of the blink only advances its phase.
    animacion->l = 0;
    animacion->activar = false;
    animacion->m = 0;
    Reiniciar(0);
    // Lit by hand after the restart, so the first change at 0.45 s is seen as a switch to dark.
    for (const auto* grupo : {&juego->ledsGrupoA, &juego->ledsGrupoB})
        for (const auto& led : *grupo) led->SetActive(true);
    karuvelArt->SetActive(true);
    struct Momento {
        double t;
        bool leds;
        std::vector<std::string> displays;
    };
    const std::vector<std::string> ceros(8, "0");
    // The blink is called every 0.15 s from 0.3 s and changes state on every second call. LEDs and
    // displays work in opposite phase: the LEDs are dark while the displays show 30, and lit while
    // the displays are blank.
    const Momento momentos[] = {{0.32, true, ceros},  {0.47, false, treinta}, {0.62, false, treinta},
                                {0.77, true, vacios}, {0.92, true, vacios},   {1.07, false, treinta}};
    for (const Momento& m : momentos) {
        SCOPED_TRACE(m.t);
        Hasta(m.t);
        for (const auto* grupo : {&juego->ledsGrupoA, &juego->ledsGrupoB})
            for (const auto& led : *grupo) EXPECT_EQ(led->activeSelf(), m.leds);
        EXPECT_EQ(karuvelArt->activeSelf(), m.leds);
        EXPECT_EQ(Displays(), m.displays);
    }
    animacion->pararAnimacion();
    EXPECT_EQ(Displays(), ceros);
    EXPECT_EQ(Panels(), (std::set<int>{7})) << "the board's idle reset";
    // A timer missed by the stop would go on changing lamps or displays, so each name in the list
    // is checked, and the run up to 2 s confirms that the displays stay at zero.
    for (const char* timer : animacionInicial::kTimers) EXPECT_FALSE(animacion->IsInvoking(timer)) << timer;
    Hasta(2.0);
    EXPECT_EQ(Displays(), ceros) << "nothing blinks after the stop";
}

TEST_F(LampShowTest, AStartWhileTheShowRunsDoesNotDoubleItsTimers) {
    Reiniciar(0);
    Hasta(0.05);
    animacion->inicio();  // now due: Bucle at 0.15, the fill from 0.45
    Hasta(0.45 + 0.02);
    EXPECT_EQ(Panels(), (std::set<int>{15, 14}));
    // The second start replaces the first, so the tenth step falls at 0.45 + 9 x 0.05 = 0.9 s and
    // leaves 11 panels lit. With two sets of timers the fill would be about twice as far.
    Hasta(0.45 + 0.05 * 9 + 0.02);
    EXPECT_EQ(Panels(), PrimerosDelOrden(11)) << "ten steps, not twenty";
    Hasta(0.35 + 0.08 * 5 + 0.02);
    EXPECT_EQ(Encendida(juego->figAyudaDoblar), 1) << "the bounce steps once every 0.08 s";
}

TEST_F(LampShowTest, TheBonusPotMarqueeAlternatesEvenAndOddLamps) {
    std::vector<engine::Ref<engine::GameObject>> contorno;
    for (int n = 0; n < 6; ++n) contorno.emplace_back(engine::GameObject::Create("contorno"));
    t0 = engine::Time::timeUs();
    animacion->StartRoutine(animacion->LucesGirando(contorno));
    auto pares = [&] {
        std::vector<bool> v;
        for (auto& lampara : contorno) v.push_back(lampara->activeSelf());
        return v;
    };
    // The lamps are created lit and keep that state until 0.25 s. From then on the even and the
    // odd ones swap every 0.25 s.
    const std::vector<bool> todas(6, true), a{true, false, true, false, true, false},
        b{false, true, false, true, false, true};
    Hasta(0.24);
    EXPECT_EQ(pares(), todas) << "the first step only waits";
    Hasta(0.27);
    EXPECT_EQ(pares(), a);
    Hasta(0.52);
    EXPECT_EQ(pares(), b);
    Hasta(0.77);
    EXPECT_EQ(pares(), a);
}

TEST_F(LampShowTest, LampColours) {
    using C = coloresGGG::coloresPredeterminados;
    struct Caso {
        C color;
        std::uint8_t r, g, b;
    };
    // The last row casts a number outside the named colours and expects black, so an unknown value
    // does not keep the previous colour.
    const Caso casos[] = {{C::Amarillo, 0xFB, 0xB5, 0x10}, {C::Naranja, 0xDB, 0x65, 0x28},
                          {C::Rojo, 0xD4, 0x22, 0x28},     {C::Celeste, 0x00, 0xA2, 0xE3},
                          {C::Lila, 0xAA, 0x1E, 0x8E},     {C::Morado, 0x7F, 0x32, 0x92},
                          {C::Verde, 0x00, 0x9F, 0x51},    {static_cast<C>(9), 0, 0, 0}};
    for (const Caso& c : casos) {
        auto* lampara = engine::GameObject::Create("lampara");
        // The image sits on a child while the colour component goes on the parent, and one frame
        // is needed before the colour is applied.
        auto* imagen = engine::GameObject::Create("sprite", lampara)->AddComponent<engine::ui::Image>();
        lampara->AddComponent<coloresGGG>()->coloresLuces = c.color;
        driver.Step();
        EXPECT_EQ(imagen->color, engine::ui::Color::FromBytes(c.r, c.g, c.b)) << static_cast<int>(c.color);
    }
}

// --- win animations ----------------------------------------------------------------------------------

TEST_F(LampShowTest, APanelBlinkEndsLitAndABetBlinkStoppedDarkStaysBlank) {
    animacion->pararAnimacion();
    for (auto* l : lamps) l->SetActive(false);
    t0 = engine::Time::timeUs();
    // The routines are kept in the static lists because Parar_animacion_panel takes no arguments
    // and has to find them there. Building them does not run them; each is started separately.
    Management_game::figura_animaciones = animacion->Animaciones_Panel({5, 9});
    Management_game::numeros_digitales = animacion->Animacion_Numero({4}, {Figuras::Limon});
    for (auto* rutinas : {&Management_game::figura_animaciones, &Management_game::numeros_digitales})
        for (auto& r : *rutinas) animacion->StartRoutine(r);
    EXPECT_EQ(animacionInicial::paneles_animacion, (std::vector<std::int32_t>{5, 9}));
    struct Momento {
        double t;
        bool panel;
        std::string limon;
    };
    // Both blinks change every 0.08 s but begin differently: the display shows its prize at 0.08
    // s, while the panel first lights at 0.16 s. The lemon is the third display, hence index 2.
    const Momento momentos[] = {
        {0.05, false, "0"}, {0.1, false, "4"}, {0.17, true, ""}, {0.25, false, "4"}, {0.33, true, ""}};
    for (const Momento& m : momentos) {
        SCOPED_TRACE(m.t);
        Hasta(m.t);
        EXPECT_EQ(lamps[5]->activeSelf(), m.panel);
        EXPECT_EQ(lamps[9]->activeSelf(), m.panel);
        EXPECT_EQ(Displays()[2], m.limon);
    }
    // Stopping in the dark half is the telling case: at 0.40 s the panels have gone off, so the
    // lamps found lit later were relit by the stop and not left on by the blink.
    Hasta(0.42);  // the panel in its dark half
    ASSERT_FALSE(lamps[5]->activeSelf());
    animacion->Parar_animacion_panel();
    Hasta(1.0);
    EXPECT_TRUE(lamps[5]->activeSelf());
    EXPECT_TRUE(lamps[9]->activeSelf());
    EXPECT_TRUE(animacionInicial::paneles_animacion.empty());

    // The same stop treats displays differently. The prize appears at 0.08 s and is blanked at
    // 0.16 s; stopping then does not bring the text back.
    t0 = engine::Time::timeUs();
    Management_game::numeros_digitales = animacion->Animacion_Numero({4}, {Figuras::Limon});
    animacion->StartRoutine(Management_game::numeros_digitales[0]);
    Hasta(0.18);  // the display in its dark half
    ASSERT_EQ(Displays()[2], "");
    animacion->Parar_animacion_panel();
    Hasta(1.0);
    EXPECT_EQ(Displays()[2], "") << "stays blank until something writes it";
}

// With too many winners every slot comes back empty, and with fewer than three the unused slots
// are empty, so a slot has to be checked with valid() before it is relied on.
TEST_F(LampShowTest, MoreThanThreeWinnersGiveNoBlink) {
    for (auto& r : animacion->Animaciones_Panel({1, 2, 3, 4})) EXPECT_FALSE(r.valid());
    for (auto& r :
         animacion->Animacion_Numero({1, 1, 1, 1}, {Figuras::Cereza, Figuras::Pina, Figuras::Uva, Figuras::Pera}))
        EXPECT_FALSE(r.valid());
    auto uno = animacion->Animaciones_Panel({1});
    EXPECT_TRUE(uno[0].valid());
    EXPECT_FALSE(uno[1].valid());
}

TEST_F(LampShowTest, TheDoubleUpChaseBouncesOverItsLampsAndContinuesWhereItStopped) {
    animacion->p = 0;
    animacion->contador4 = 0;
    t0 = engine::Time::timeUs();
    animacion->ledAnimacion(Estado::Encendido);
    // The chase steps every 0.033 s, which frames of 0.01 s could only hit roughly; over eight
    // steps the error could reach the neighbouring lamp.
    driver.SetFrameStep(0.001);
    const std::vector<int> luz = {0, 1, 2, 3, 2, 1, 0, 1};
    for (std::size_t n = 0; n < luz.size(); ++n) {
        Hasta(0.033 * static_cast<double>(n + 1) + 0.01);
        EXPECT_EQ(Encendida(mayorMenor->panelDoblar), luz[n]) << n;
    }
    animacion->ledAnimacion(Estado::Apagado);
    Hasta(0.5);
    EXPECT_EQ(Encendida(mayorMenor->panelDoblar), 1) << "stopped";
    // The stop left the light on lamp 1, moving up. The new chase takes its first step after 0.033
    // s and must show lamp 2; starting from scratch would show lamp 0.
    t0 = engine::Time::timeUs();
    animacion->ledAnimacion(Estado::Encendido);
    Hasta(0.043);
    EXPECT_EQ(Encendida(mayorMenor->panelDoblar), 2) << "a fresh chase goes on from the component's place";
}

TEST_F(LampShowTest, TheHelpAnimationBlinksTheHelpLampThenProposesASide) {
    animacion->pararAnimacion();
    for (auto& lampara : juego->figAyudaDoblar) lampara->SetActive(false);
    mayorMenor->lugarPara2 = 2;
    mayorMenor->RandomDoblado = 3;  // the high side: panel lamps 2 and 3
    mayorMenor->vecesGanado = 3;
    mayorMenor->mayor = engine::GameObject::Create("mayor");
    mayorMenor->menor = engine::GameObject::Create("menor");
    mayorMenor->mayor->SetActive(false);
    mayorMenor->menor->SetActive(false);
    // The count runs one ahead of the stop panel, so 11 here makes panel 10 the one that blinks at
    // the end.
    juego->count = 11;  // stop panel 10
    const int guardadas = juego->cont_cap_pantall;
    // Both controls are put in state 0 first, so the 2 found after the animation can only have
    // been set by it.
    juego->EventoBtnJugar(0);
    monedero->Evento_btn_monedero(0);

    auto ayuda = [&] { return juego->figAyudaDoblar[2]->activeSelf(); };
    // Checks one run whose first toggle falls at primera: five toggles 0.5 s apart, the first
    // leaving the lamp dark, then a final step at primera + 2.5 s. The two side buttons must stay
    // hidden until that final step.
    auto corrida = [&](double primera) {
        const bool esperado[] = {false, true, false, true, false};
        for (int n = 0; n < 5; ++n) {
            Hasta(primera + 0.5 * n + 0.02);
            EXPECT_EQ(ayuda(), esperado[n]) << "toggle " << n;
            EXPECT_FALSE(mayorMenor->mayor->activeSelf());
        }
        Hasta(primera + 2.5 + 0.02);
    };
    t0 = engine::Time::timeUs();
    animacion->startAnimacionAyuda();
    animacion->startAnimacionAyuda();  // a second start while it runs changes nothing
    Hasta(0.48);
    EXPECT_FALSE(ayuda()) << "the first run waits 0.5 s";
    EXPECT_EQ(animacion->ayudaContFuncion, 0);
    corrida(0.5);
    EXPECT_TRUE(ayuda());
    EXPECT_TRUE(mayorMenor->mayor->activeSelf());
    EXPECT_TRUE(mayorMenor->menor->activeSelf());
    std::vector<bool> panelDoblar;
    for (auto& lampara : mayorMenor->panelDoblar) panelDoblar.push_back(lampara->activeSelf());
    EXPECT_EQ(panelDoblar, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(juego->cont_cap_pantall, guardadas + 1) << "the play is saved";
    EXPECT_TRUE(juego->animacionGanar);
    EXPECT_EQ(animacionInicial::paneles_animacion, (std::vector<std::int32_t>{10})) << "the stop panel blinks";
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 2);
    EXPECT_EQ(monedero->estadoBoton, 2);
    // The counter ends at 6, five toggles plus the final step. Waiting until 6 s, six more
    // periods, shows that the timer has ended: the play would otherwise be saved again.
    Hasta(6.0);
    EXPECT_EQ(animacion->ayudaContFuncion, 6) << "the final step runs once";
    EXPECT_EQ(juego->cont_cap_pantall, guardadas + 1);

    // The player chooses; the next help of the scene starts with its first toggle at once.
    animacion->stopCorrutinaAll();
    animacion->Parar_animacion_panel();
    EXPECT_FALSE(mayorMenor->mayor->activeSelf());
    for (auto& led : animacion->ledMayorMenorDown) EXPECT_TRUE(led->activeSelf());
    // The play is still saved at the end of this run, but above 5 wins the button keeps the 0 set
    // on the next line, unlike the first run, which changed it to 2.
    mayorMenor->vecesGanado = 6;  // above 5: the controls stay as they are
    juego->EventoBtnJugar(0);
    t0 = engine::Time::timeUs();
    animacion->startAnimacionAyuda();
    EXPECT_FALSE(ayuda()) << "toggles at once";
    corrida(0.0);
    EXPECT_EQ(juego->cont_cap_pantall, guardadas + 2);
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 0);
}

TEST_F(LampShowTest, TheCoconutBlinkTogglesOnlyTheLitCoconutsAndEndsLit) {
    animacion->pararAnimacion();
    cocoAmarillo->SetActive(true);
    cocoRojo->SetActive(true);
    cocoVerde->SetActive(false);
    t0 = engine::Time::timeUs();
    auto rutina = animacion->StartRoutine(animacion->ParpadeoCocosActivos());
    // Twelve changes of 0.15 s begin with the coconuts going dark, so the odd steps are lit and
    // the last one, step 11, leaves them on. The routine itself ends one interval later, at 1.8 s.
    for (int paso = 0; paso < 12; ++paso) {
        Hasta(0.15 * paso + 0.02);
        const bool encendido = paso % 2 == 1;
        EXPECT_EQ(cocoAmarillo->activeSelf(), encendido) << paso;
        EXPECT_EQ(cocoRojo->activeSelf(), encendido) << paso;
        // The green coconut was dark at the start and must never light, even though the others are
        // also inactive during their dark halves: the blink remembers which ones it began with.
        EXPECT_FALSE(cocoVerde->activeSelf()) << paso;
    }
    EXPECT_FALSE(rutina.IsDone());
    Hasta(0.15 * 12 + 0.02);
    EXPECT_TRUE(rutina.IsDone());
    EXPECT_TRUE(cocoAmarillo->activeSelf());
}

TEST_F(LampShowTest, BurstsGoOffOneASecondWithOneShakeEachAndTheirCopiesGo) {
    auto* camara = engine::GameObject::Create("camara")->AddComponent<engine::fx::CameraShake>();
    auto* plantilla = engine::GameObject::Create("explosion");
    auto* sistema = plantilla->AddComponent<engine::fx::ParticleSystem>();
    // Emission and particle life of 0.5 s each mean a burst is over within about a second, so the
    // copy from second 1 can be gone by second 2.
    sistema->duration = 0.5f;
    sistema->startLifetime = 0.5f;
    plantilla->SetActive(false);
    auto* fuente = engine::GameObject::Create("as_explota")->AddComponent<engine::audio::AudioSource>();
    animacion->as_explota = fuente;
    animacion->explota_particula = {"explota", 0.4};
    randomOffset = 0;  // x -3, y 3
    t0 = engine::Time::timeUs();
    auto rutina = animacion->StartRoutine(animacion->ExplosionParticula(3, plantilla));
    auto* primera = engine::Find("explosion");  // the copy is active only once it plays
    EXPECT_EQ(primera, nullptr);
    Hasta(0.98);
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 0);
    Hasta(1.02);
    primera = engine::Find("explosion");
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->transform().position(), (engine::Vector3{-3, 3, -4.4f}));
    EXPECT_TRUE(primera->GetComponent<engine::fx::ParticleSystem>()->isPlaying());
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 1);
    EXPECT_EQ(fuente->Log().Count("one shot explota"), 1);
    // The raw pointer would dangle once the copy is destroyed, while this reference turns false.
    // Searching by name would not do, because the second burst's copy is already active under the
    // same name at 2.02 s.
    engine::Ref<engine::GameObject> refPrimera(primera);
    Hasta(2.02);
    EXPECT_FALSE(refPrimera) << "a copy goes once its particles have died";
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 2);
    Hasta(3.02);
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 3);
    EXPECT_TRUE(rutina.IsDone());
    // The routine is done with its third burst, before that copy has died. The extra time lets the
    // last copy disappear and would reveal a fourth shake.
    Hasta(5.0);
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 3);
    EXPECT_EQ(engine::Find("explosion"), nullptr) << "every copy is gone";
    EXPECT_FALSE(sistema->isPlaying()) << "the template never plays";
}

}  // namespace
}  // namespace karuvel::test
