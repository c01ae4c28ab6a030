// The tester's automatic play: shown and run only with the "debug" setting; the panel's inputs as
// applied; the loop's schedule after a play outcome, with and without machine credit.

#include "Management_gameFixture.h"
#include "MaquinaDePrueba.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

// Drives the tester's panel through Eventos_Debug, where "aplicar" turns the typed inputs into
// bets and "bucle" switches the loop on or off. The tests call Juego_Bucleado by hand in place of
// a play's outcome, then read the pending invokes, the bets, the credit and
// Management_game::isFinished. The first test uses the composed scene, the others the small
// machine of MachineFixture with inputs made here. Checks made through Hasta count from t0, which
// a test sets just before the outcome.
TEST(DebugPlayScene, TheDebugEntryShowsOnlyWithTheDebugSetting) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // Must come before the machine is composed: the entry's visibility is checked right after
        // construction, with no later refresh.
        engine::Settings::Get().Set("debug", debug ? "true" : "false");
        MaquinaDePrueba m;
        EXPECT_EQ(m.ui.IsActiveSelf("Canvas/mode_debug"), debug);
        EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_debug"));
        if (debug) {
            EXPECT_EQ(m.Texto("Canvas/panel_debug/btn_bucle_dg/texto"), "Iniciar Bucle");
            EXPECT_FALSE(m.juego->ap_fig_dg_hasta[0]->interactable) << "the to values wait for the random toggle";
            m.juego->random_ap_tg->SetIsOn(true);
            EXPECT_TRUE(m.juego->ap_fig_dg_hasta[0]->interactable);
        }
        // The switch is sent in both modes, so with the setting off it is the setting, not a loop
        // left off, that keeps the invoke from being scheduled.
        m.juego->Eventos_Debug("bucle");
        m.juego->Juego_Bucleado();
        EXPECT_EQ(m.juego->IsInvoking("Comenzar_bucle"), debug) << "the loop runs only in debug mode";
    }
}

class DebugPlayTest : public MachineFixture {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, so that the machine is built with the setting already in
        // place.
        engine::Settings::Get().Set("debug", "true");
        MachineFixture::SetUp();
        auto campo = [](const std::string& nombre) {
            auto* objeto = engine::GameObject::Create(nombre);
            objeto->AddComponent<engine::ui::Text>();
            return objeto->AddComponent<engine::ui::InputField>();
        };
        // Index k is the bet's symbol: in the credit test below, input 0 ends up in cerSave_BP and
        // input 7 in karuSave_BP.
        for (int k = 0; k < 8; ++k) {
            juego->ap_fig_dg_desde[static_cast<std::size_t>(k)] = campo("desde" + std::to_string(k));
            juego->ap_fig_dg_hasta[static_cast<std::size_t>(k)] = campo("hasta" + std::to_string(k));
        }
        juego->inp_cant_jugadas = campo("cantidad");
        juego->inp_rang_jugadas = campo("rango");
        juego->random_ap_tg = engine::GameObject::Create("random")->AddComponent<engine::ui::Toggle>();
        // With frames of 10 ms, a check 0.02 s before or after a deadline is two frames away from
        // it.
        driver.SetFrameStep(0.01);
    }
    // The setting is shared by the whole process, so it is reset once the machine is down;
    // otherwise later tests would start in debug mode.
    void TearDown() override {
        MachineFixture::TearDown();
        engine::Settings::Get().Reset();
    }
    void Desde(const std::array<const char*, 8>& v) {
        for (int k = 0; k < 8; ++k)
            juego->ap_fig_dg_desde[static_cast<std::size_t>(k)]->SetText(v[static_cast<std::size_t>(k)]);
    }
    // Steps whole frames until s seconds after t0. The target is absolute, so successive calls do
    // not add up rounding, and a time already past steps nothing.
    void Hasta(double s) {
        const std::int64_t fin = t0 + engine::SecondsToUs(s);
        while (engine::Time::timeUs() < fin) driver.Step();
    }
    std::int64_t t0{0};
};

TEST_F(DebugPlayTest, ApplyingTakesTheInputsAsIntegers) {
    struct Caso {
        const char* nombre;
        std::array<const char*, 8> desde, hasta;
        bool aleatorio;
        std::vector<std::int32_t> esperadoDesde, esperadoHasta;
    };
    const Caso casos[] = {
        {"empty inputs apply zero bets",
         {"", "", "", "", "", "", "", ""},
         {"", "", "", "", "", "", "", ""},
         false,
         std::vector<std::int32_t>(8, 0),
         std::vector<std::int32_t>(8, 0)},
        {"what is not an integer counts as 0",
         {"3", "x", "-", "2.5", "7", "", "1", "40"},
         {"", "", "", "", "", "", "", ""},
         false,
         {3, 0, 0, 0, 7, 0, 1, 40},
         std::vector<std::int32_t>(8, 0)},
        {"the to values only with the random toggle",
         {"1", "1", "1", "1", "1", "1", "1", "1"},
         {"4", "4", "4", "4", "4", "4", "4", "4"},
         true,
         std::vector<std::int32_t>(8, 1),
         std::vector<std::int32_t>(8, 4)},
    };
    // The cases share one machine, so each pass rewrites all sixteen inputs and the toggle; a
    // value left from the case before would otherwise be applied again.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Desde(c.desde);
        for (int k = 0; k < 8; ++k)
            juego->ap_fig_dg_hasta[static_cast<std::size_t>(k)]->SetText(c.hasta[static_cast<std::size_t>(k)]);
        juego->random_ap_tg->SetIsOn(c.aleatorio);
        juego->Eventos_Debug("aplicar");
        EXPECT_EQ(juego->apuesta_desde, c.esperadoDesde);
        EXPECT_EQ(juego->apuesta_hasta, c.esperadoHasta);
        // Applying also writes 0 back into an empty input. In the second case that concerns index
        // 5 alone; what "x", "-" or "2.5" read afterwards is not checked.
        for (int k = 0; k < 8; ++k) {
            if (*c.desde[static_cast<std::size_t>(k)] == '\0') {
                EXPECT_EQ(juego->ap_fig_dg_desde[static_cast<std::size_t>(k)]->text(), "0") << "an empty input reads 0";
            }
        }
    }
}

TEST_F(DebugPlayTest, WithCreditTheLoopPlacesTheBetsAndPressesPlay) {
    cp->creditoVirtual = 50;
    driver.Step();
    Desde({"2", "0", "0", "0", "0", "0", "0", "1"});
    // A target of 5 plays keeps the loop from stopping for having reached its count during this
    // test.
    juego->inp_cant_jugadas->SetText("5");
    juego->inp_rang_jugadas->SetText("1");
    juego->Eventos_Debug("aplicar");
    juego->Eventos_Debug("bucle");
    ASSERT_TRUE(juego->estado_bucle());
    ASSERT_TRUE(Management_game::isFinished);

    t0 = engine::Time::timeUs();
    juego->Juego_Bucleado();
    EXPECT_FALSE(juego->IsInvoking("ComenzarJuego")) << "a finished play is not pressed again";
    Hasta(1.28);
    EXPECT_EQ(mult->totalapuesta, 0);
    Hasta(1.32);
    EXPECT_EQ(mult->cerSave_BP, 2) << "the bets are placed 1.3 s after the outcome";
    EXPECT_EQ(mult->karuSave_BP, 1);
    // Stakes of 2 and 1 are taken from the machine credit as they are placed: 50 - 3 = 47.
    EXPECT_EQ(cp->creditoVirtual, 47);
    EXPECT_TRUE(Management_game::isFinished);
    // The press is due at 1.3 + 0.2 = 1.5 s, so the play must still be closed at 1.48 s and open
    // at 1.52 s.
    Hasta(1.48);
    EXPECT_TRUE(Management_game::isFinished);
    Hasta(1.52);
    EXPECT_FALSE(Management_game::isFinished) << "and play is pressed 0.2 s later";

    // An outcome while the play is open: play is pressed after 0.9 s (it collects), the next bets wait.
    t0 = engine::Time::timeUs();
    juego->Juego_Bucleado();
    EXPECT_TRUE(juego->IsInvoking("ComenzarJuego"));
    EXPECT_TRUE(juego->IsInvoking("Comenzar_bucle"));
}

TEST_F(DebugPlayTest, TheLoopStopsAtItsTargetOrWhenSwitchedOffAndSwapsARangeGivenHighToLow) {
    cp->creditoVirtual = 50;
    driver.Step();
    Desde({"3", "0", "0", "0", "0", "0", "0", "0"});
    juego->ap_fig_dg_hasta[0]->SetText("1");  // high to low
    juego->random_ap_tg->SetIsOn(true);
    juego->inp_rang_jugadas->SetText("1");
    juego->Eventos_Debug("aplicar");
    juego->Eventos_Debug("bucle");

    // No target typed: 0 plays, which the loop has reached.
    juego->Juego_Bucleado();
    driver.AdvanceSeconds(2.0);
    EXPECT_EQ(mult->totalapuesta, 0);
    EXPECT_TRUE(Management_game::isFinished);

    std::vector<int> vistas;
    // Records the bounds of each draw and returns the highest value allowed, hi being exclusive.
    engine::Random::SetIntSource([&](int lo, int hi) {
        vistas.push_back(lo);
        vistas.push_back(hi);
        return hi - 1;
    });
    juego->inp_cant_jugadas->SetText("2");
    juego->Juego_Bucleado();
    driver.AdvanceSeconds(1.35);
    // One draw for each of the eight symbols. The first was typed as 3 to 1 and is swapped to 1 to
    // 3, drawn as (1, 4); the others are 0 to 0, drawn as (0, 1). The source returns 4 - 1 = 3,
    // the cherry bet checked next.
    EXPECT_EQ(vistas, (std::vector<int>{1, 4, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(mult->cerSave_BP, 3);

    // Switched off: after the play ends, the next step does nothing.
    driver.AdvanceSeconds(0.3);
    ASSERT_FALSE(Management_game::isFinished);
    const std::size_t sorteos = vistas.size();
    // A second "bucle" switches the loop off. The play is then marked finished by hand, and the 2
    // s wait outlasts the 1.3 s after which bets would be drawn.
    juego->Eventos_Debug("bucle");
    Management_game::isFinished = true;
    juego->Juego_Bucleado();
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(juego->IsInvoking("ComenzarJuego"));
    EXPECT_EQ(vistas.size(), sorteos) << "no bets drawn";
}

}  // namespace
}  // namespace karuvel::test
