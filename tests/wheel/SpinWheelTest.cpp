// The spinner in the composed machine scene: the stop-angle table, the layout of a wheel's segments,
// the eased spin on the fixed step onto each drawn segment with the pointer naming it, the hand-off
// to the result display half a second after the stop, and the spins it refuses.

#include "RuletaDePrueba.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/RawImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karuvel::test {
namespace {

// A port nothing listens on: the confirmation fails at once and nothing leaves the machine.
constexpr const char* kSinServidor = "http://127.0.0.1:1";

TEST(TablaAngulosTest, EveryStopLiesInsideItsSegmentWithTheMarginTheWheelAllows) {
    struct Caso {
        int n;
        std::size_t entradas;  // per segment
        double margen;         // degrees kept inside the segment's edges
    };
    for (const Caso& c : {Caso{1, 355, 3}, Caso{2, 175, 3}, Caso{7, 45, 3}, Caso{8, 39, 3}, Caso{11, 27, 3},
                          Caso{12, 25, 3}, Caso{60, 1, 3}, Caso{61, 1, 2.9}, Caso{90, 1, 1.9}}) {
        SCOPED_TRACE("segments " + std::to_string(c.n));
        const auto tabla = SpinWheel::TablaAngulos(c.n);
        ASSERT_EQ(tabla.size(), static_cast<std::size_t>(c.n));
        const double w = 360.0 / c.n;
        for (int i = 0; i < c.n; ++i) {
            ASSERT_EQ(tabla[i].size(), c.entradas) << "segment " << i;
            for (float angulo : tabla[i]) {
                ASSERT_GE(angulo, 0);
                ASSERT_LT(angulo, 360);
                double d = std::fmod(angulo - i * w + 720, 360.0);
                d = std::min(d, 360 - d);
                ASSERT_LE(d, w / 2 - c.margen) << "segment " << i << " angle " << angulo;
            }
        }
    }
    // Eight segments: segment 0 runs from 341 to 359, then 0 to 19; segment 3 from 116 to 154.
    const auto ocho = SpinWheel::TablaAngulos(8);
    EXPECT_FLOAT_EQ(ocho[0].front(), 341);
    EXPECT_FLOAT_EQ(ocho[0][18], 359);
    EXPECT_FLOAT_EQ(ocho[0][19], 0);
    EXPECT_FLOAT_EQ(ocho[0].back(), 19);
    EXPECT_FLOAT_EQ(ocho[3].front(), 116);
    EXPECT_FLOAT_EQ(ocho[3].back(), 154);
    EXPECT_TRUE(SpinWheel::TablaAngulos(0).empty());
}

TEST(TablaAngulosTest, TheEasingStartsAndEndsAtRestAndIsHalfWayAtHalfTime) {
    EXPECT_FLOAT_EQ(SpinWheel::Suavizado(0), 0);
    EXPECT_FLOAT_EQ(SpinWheel::Suavizado(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SpinWheel::Suavizado(1), 1);
    EXPECT_FLOAT_EQ(SpinWheel::Suavizado(1.2f), 1);
    EXPECT_LT(SpinWheel::Suavizado(0.1f), 0.01f);
}

class SpinWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<MaquinaDePrueba>(kSinServidor);
        r = std::make_unique<PartesRuleta>(*m);
    }
    void TearDown() override {
        engine::Random::SetIntSource({});
        r.reset();
        m.reset();
    }

    // Makes a wheel current and shows its panel, as the opening does.
    void Mostrar(const OpcionesRuleta& opciones) {
        ListaItems lista = r->manage->AgregarListaRuleta(Ruleta(opciones));
        ASSERT_TRUE(lista);
        r->spin->GenerateSpinWheel(lista);
        m->ui.Get(kPanelRuleta)->SetActive(true);
    }

    std::unique_ptr<MaquinaDePrueba> m;
    std::unique_ptr<PartesRuleta> r;
};

TEST_F(SpinWheelTest, LaysOutEachSegmentWithItsTemplateRoundTheCircle) {
    Mostrar({.segmentos = 8, .cadaImagen = 2});
    engine::GameObject* segmentos = m->ui.Get("Canvas/panel_ruleta/rueda/segmentos");
    ASSERT_EQ(segmentos->childCount(), 8);
    EXPECT_EQ(m->ui.TextOf("Canvas/panel_ruleta/titulo"), "Ruleta 40");
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        engine::GameObject* copia = segmentos->GetChild(k);
        EXPECT_EQ(copia->name(), "Premio " + std::to_string(k));
        EXPECT_FLOAT_EQ(copia->transform().localRotationZ, 22.5f + 45.0f * k);
        auto* cuna = copia->GetComponent<engine::ui::Image>();
        EXPECT_FLOAT_EQ(cuna->fillAmount(), 0.125f);
        EXPECT_EQ(cuna->color, k % 2 ? engine::ui::Color::FromBytes(0x1E, 0x88, 0xE5)
                                     : engine::ui::Color::FromBytes(0xE5, 0x39, 0x35));
        // The sprite on child 1 (with the collider the pointer meets) sits on the centre line at 210.
        const auto adorno = copia->GetChild(1)->transform().localPosition;
        EXPECT_NEAR(adorno.x, 210 * std::cos(67.5 * M_PI / 180), 1e-3);
        EXPECT_NEAR(adorno.y, 210 * std::sin(67.5 * M_PI / 180), 1e-3);
        if (k % 2 == 1) {
            auto* imagen = copia->GetComponentInChildren<engine::ui::RawImage>(true);
            ASSERT_NE(imagen, nullptr);
            EXPECT_FLOAT_EQ(imagen->transform().localRotationZ, -(22.5f + 45.0f * k));
            EXPECT_NEAR(imagen->transform().localPosition.x, 140 * std::cos(67.5 * M_PI / 180), 1e-3);
            EXPECT_EQ(copia->GetComponentInChildren<engine::ui::Text>(true), nullptr);
        } else {
            auto* etiqueta = copia->GetComponentInChildren<engine::ui::Text>(true);
            ASSERT_NE(etiqueta, nullptr);
            EXPECT_EQ(etiqueta->text, "Premio " + std::to_string(k));
            EXPECT_FLOAT_EQ(etiqueta->transform().localRotationZ, 67.5f - 180);
            EXPECT_NEAR(etiqueta->transform().localPosition.y, 50 * std::sin(67.5 * M_PI / 180), 1e-3);
        }
    }
    // The next wheel replaces the segments; it starts with no drawn segment.
    r->spin->randomNumber = 3;
    Mostrar({.id = 41, .segmentos = 3});
    EXPECT_EQ(segmentos->childCount(), 3);
    EXPECT_EQ(r->spin->randomNumber, -1);
    EXPECT_EQ(r->spin->itemsAngles.size(), 3u);
}

TEST_F(SpinWheelTest, SpinsOnTheFixedStepOntoEveryDrawnSegmentAndHandsItOnHalfASecondAfterTheStop) {
    // The last stop angle of the drawn segment: past its centre, so its collider has crossed the pointer.
    engine::Random::SetIntSource([](int, int maximo) { return maximo - 1; });
    const double paso = engine::Time::fixedDeltaTime();
    for (int n : {1, 2, 7, 60, 61}) {
        Mostrar({.id = n, .segmentos = n});
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("segments " + std::to_string(n) + ", drawn " + std::to_string(k));
            r->spin->randomNumber = k;
            m->ui.Get(kResultado)->SetActive(false);
            const float desde = r->spin->_startAngle;
            ASSERT_TRUE(r->spin->StartSpin());
            const float hasta = r->spin->_finalAngle;
            EXPECT_FALSE(m->ui.Interactable(kGirar));
            // The first spin of each wheel is followed step by step; the others in long frames (the
            // fixed steps still run one by one).
            const double cuadro = k == 0 ? paso : 0.5;
            if (k == 0) {
                // Half the time, half the way; just before 5 s still turning.
                m->ui.AdvanceSeconds(2.5 - 1e-6, paso);
                EXPECT_NEAR(r->spin->Angulo(), desde + (hasta - desde) / 2, 0.5);
                EXPECT_TRUE(r->spin->_isStarted);
                m->ui.AdvanceSeconds(2.45, paso);
                EXPECT_TRUE(r->spin->_isStarted);
            }
            ASSERT_TRUE(m->ui.RunUntil([&] { return !r->spin->_isStarted; }, 6.0, "the stop", cuadro));
            EXPECT_LE(r->DistanciaAlCentro(k, n), 360.0 / n / 2 - (n <= 60 ? 3 : 2.9) + 1e-3);
            EXPECT_NEAR(r->spin->_startAngle, std::fmod(hasta, 360.0f), 1e-3);
            EXPECT_EQ(m->ui.TextOf(kCabecera), engine::text::ToUpper("Premio " + std::to_string(k)));
            if (k == 0) {
                m->ui.AdvanceSeconds(0.4, paso);
                EXPECT_FALSE(m->ui.Get(kResultado)->activeSelf());
                m->ui.AdvanceSeconds(0.15, paso);
            } else {
                m->ui.AdvanceSeconds(0.6, 0.1);
            }
            EXPECT_TRUE(m->ui.Get(kResultado)->activeSelf());
            EXPECT_EQ(m->ui.TextOf(kPremioResultado), "Premio " + std::to_string(k));
            EXPECT_NEAR(r->spin->Angulo(), hasta, 1e-2);
        }
    }
}

TEST_F(SpinWheelTest, RefusesASpinWithoutADrawnSegmentOrWhileTurning) {
    Mostrar({.segmentos = 4});
    for (int indice : {-1, 4, 100}) {
        r->spin->randomNumber = indice;
        EXPECT_FALSE(r->spin->StartSpin()) << indice;
        EXPECT_FALSE(r->spin->_isStarted);
    }
    r->spin->randomNumber = 2;
    ASSERT_TRUE(r->spin->StartSpin());
    const float destino = r->spin->_finalAngle;
    m->ui.AdvanceSeconds(1);
    r->spin->randomNumber = 1;
    EXPECT_FALSE(r->spin->StartSpin());
    EXPECT_FLOAT_EQ(r->spin->_finalAngle, destino);
    m->ui.RunUntil([&] { return !r->spin->_isStarted; }, 6.0, "the stop");
    EXPECT_LE(r->DistanciaAlCentro(2, 4), 45 - 3);
}

}  // namespace
}  // namespace karuvel::test
