// The prize pass: credits move one at a time while the pass control is held (at 0.05 s, then after a
// pause every 0.2 s, then every 0.05 s), the end of the pass brings the machine back to idle, and the
// double stake raises the prize from the credits.

#include "DobladoFixture.h"

#include <limits>

namespace karuvel::test {
namespace {

constexpr const char* kPasar = "controles/btn_pasar";
constexpr const char* kDoblar = "controles/btn_doblar";

class BotonPasarTest : public DobladoFixture {
protected:
    // A prize pending with the pass controls on, as after a won play.
    void Premio(int premio, int creditos) {
        cp->premioGanado = premio;
        cp->creditoVirtual = creditos;
        juego->ultimoCredito = creditos;
        juego->ultimoGanado = premio;
        pasar->Evento_btn_pasar(2);
        mayorMenor->EventBtnMayMen(2);
        mult->EventoBtnApuesta(0);
    }

    // Holds the pass control for `segundos` (released then unless `soltar` is false) and returns the
    // times, from the press, at which a credit moved.
    std::vector<double> Mantener(double segundos, bool soltar = true) {
        driver.SetFrameStep(0.01);
        std::vector<double> tiempos;
        const double t0 = engine::Time::time();
        driver.Press(kPasar);
        int credito = cp->creditoVirtual;
        while (engine::Time::time() - t0 < segundos - 1e-6) {
            driver.Step();
            if (cp->creditoVirtual != credito) {
                tiempos.push_back(engine::Time::time() - t0);
                credito = cp->creditoVirtual;
            }
        }
        if (soltar) driver.Release(kPasar);
        return tiempos;
    }

    static void EsperarTiempos(const std::vector<double>& reales, const std::vector<double>& esperados) {
        ASSERT_EQ(reales.size(), esperados.size());
        for (std::size_t i = 0; i < reales.size(); ++i)
            EXPECT_NEAR(reales[i], esperados[i], 0.006) << "credit " << i + 1;
    }
};

TEST_F(BotonPasarTest, HeldPassMovesCreditsSlowlyThenQuicklyAndEndsTheMachineIdle) {
    Premio(10, 20);
    const auto tiempos = Mantener(2.5);
    EsperarTiempos(tiempos, {0.05, 1.05, 1.25, 1.45, 1.65, 1.85, 2.05, 2.10, 2.15, 2.20});
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_EQ(cp->creditoVirtual, 30);
    EXPECT_EQ(textoCredito->text, "30");
    EXPECT_EQ(textoPremio->text, "0");
    // The end of the pass: pass and double-up off, bets on, the pots back on their displays.
    EXPECT_EQ(driver.TriggerListenerState(kPasar, 0), 0);
    EXPECT_EQ(driver.TriggerListenerState(kPasar, 1), 0);
    EXPECT_EQ(driver.TriggerListenerState(kDoblar, 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("controles/img_mayor", 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("botones/bet0", 0), 2);
    EXPECT_EQ(textoCoco->text, "3000");
    EXPECT_EQ(cp->credito_antes, 30);
    EXPECT_EQ(cp->credito_despues, 0);
}

TEST_F(BotonPasarTest, APrizeOfOneEndsThePassAtOnce) {
    Premio(1, 0);
    EsperarTiempos(Mantener(0.3), {0.05});
    EXPECT_EQ(driver.TriggerListenerState(kPasar, 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("botones/bet0", 0), 2);
}

TEST_F(BotonPasarTest, ReleasingEarlyLeavesTheRestPendingAndTheNextPressStartsSlowlyAgain) {
    Premio(10, 0);
    EXPECT_TRUE(Mantener(0.04).empty()) << "a release before 0.05 s moves nothing";
    EsperarTiempos(Mantener(0.5), {0.05});
    EXPECT_EQ(cp->premioGanado, 9);
    EXPECT_EQ(driver.TriggerListenerState(kPasar, 0), 2);
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(cp->premioGanado, 9) << "nothing moves once released";
    EsperarTiempos(Mantener(1.1), {0.05, 1.05});
}

TEST_F(BotonPasarTest, APassThatEndsWhileHeldDoesNotRushTheNextOne) {
    // The end switches the release off while the control is still held: the release never arrives.
    Premio(3, 0);
    EsperarTiempos(Mantener(1.5, false), {0.05, 1.05, 1.25});
    driver.Release(kPasar);
    Premio(3, 3);
    EsperarTiempos(Mantener(1.3), {0.05, 1.05, 1.25});
}

TEST_F(BotonPasarTest, DoubleStakeRaisesThePrizeFromTheCredits) {
    struct Caso {
        const char* nombre;
        int premio, creditosAlGanar;
        int premioTras, creditosTras, antesTras;
    };
    const Caso casos[] = {
        {"credits cover the prize", 40, 100, 80, 60, 60},
        {"credits below the prize", 40, 25, 65, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Premio(c.premio, c.creditosAlGanar);
        cp->credito_antes = c.creditosAlGanar;
        pasar->valiBotonDoblar = 0;
        driver.Press(kDoblar);
        EXPECT_EQ(cp->premioGanado, c.premioTras);
        EXPECT_EQ(cp->creditoVirtual, c.creditosTras);
        EXPECT_EQ(cp->premioGanado + cp->creditoVirtual, c.premio + c.creditosAlGanar);
        EXPECT_EQ(cp->credito_despues, c.premioTras);
        EXPECT_EQ(textoPremio->text, std::to_string(c.premioTras));
        EXPECT_EQ(textoCredito->text, std::to_string(c.creditosTras));
        driver.Press(kDoblar);
        EXPECT_EQ(cp->premioGanado, c.premioTras) << "a second press changes nothing";
        EXPECT_EQ(cp->creditoVirtual, c.creditosTras);
        EXPECT_EQ(cp->credito_antes, c.antesTras);
    }
}

TEST_F(BotonPasarTest, AfterAPassStepTheDoubleStakeWorksOnceMoreFromTheAward) {
    Premio(40, 100);
    driver.Press(kDoblar);
    ASSERT_EQ(cp->premioGanado, 80);
    // Passing one credit back, then doubling again: computed from the award, not from what is left.
    Mantener(0.1);
    ASSERT_EQ(cp->premioGanado, 79);
    driver.Press(kDoblar);
    EXPECT_EQ(cp->premioGanado, 80);
    EXPECT_EQ(cp->creditoVirtual, 60);
}

TEST_F(BotonPasarTest, ADoubleStakeThatWouldNotFitLeavesThePrize) {
    const int grande = std::numeric_limits<std::int32_t>::max() / 2 + 1;
    Premio(grande, grande);
    driver.Press(kDoblar);
    EXPECT_EQ(cp->premioGanado, grande);
    EXPECT_EQ(cp->creditoVirtual, grande);
}

}  // namespace
}  // namespace karuvel::test
