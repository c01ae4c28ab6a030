// The wheel's effects in the composed machine scene: a win's header blink and five bursts (each copy
// gone once its particles have died), a loss's sound alone, the lights round the wheel, and the
// dismissal that resets the wheel.

#include "RuletaDePrueba.h"
#include "platform/engine/Random.h"
#include "platform/fx/ParticleSystem.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

constexpr const char* kSinServidor = "http://127.0.0.1:1";
constexpr const char* kSonidos = "scripts_y_otros/sonidos_ruleta/";

class AnimationLuckyWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m = std::make_unique<MaquinaDePrueba>(kSinServidor);
        r = std::make_unique<PartesRuleta>(*m);
        m->ui.Get(kPanelRuleta)->SetActive(true);
    }
    void TearDown() override {
        r.reset();
        m.reset();
    }
    int Explosiones() const {
        int n = 0;
        engine::GameObject* panel = m->ui.Get(kPanelRuleta);
        for (int i = 0; i < panel->childCount(); ++i) n += panel->GetChild(i)->name() == "explosion" && panel->GetChild(i)->activeSelf();
        return n;
    }
    bool CabeceraVisible() const { return m->ui.Get(kCabecera)->activeSelf(); }

    std::unique_ptr<MaquinaDePrueba> m;
    std::unique_ptr<PartesRuleta> r;
};

TEST_F(AnimationLuckyWheelTest, AWinShowsItsPrizeBlinksTheHeaderAndFiresFiveBurstsThatAreThenRemoved) {
    Item premio;
    premio.tipoPremio = 1;
    premio.text = "200 creditos";
    r->efectos->StartFinishAnimation(premio);
    EXPECT_TRUE(m->ui.IsActive(kResultado));
    EXPECT_EQ(m->ui.TextOf("Canvas/panel_ruleta/resultado/titulo"), "Ganaste");
    EXPECT_EQ(m->ui.TextOf(kPremioResultado), "200 creditos");
    EXPECT_TRUE(m->ui.AnimatorLog(kResultado).Contains("trigger aparecer"));
    EXPECT_TRUE(m->ui.AudioLog(std::string(kSonidos) + "sonido_ruleta_gana").Contains("play sonido_ruleta_gana"));
    EXPECT_TRUE(m->ui.Interactable(kCerrar));
    EXPECT_FALSE(m->ui.Interactable(kGirar));

    // The header turns at once and then every half second, ten times, ending as it began; a burst is
    // placed each second and goes off a second after it was placed.
    std::vector<bool> cabecera{CabeceraVisible()};
    std::vector<int> copias{Explosiones()};
    for (int i = 0; i < 12; ++i) {
        m->ui.AdvanceSeconds(0.5);
        cabecera.push_back(CabeceraVisible());
        copias.push_back(Explosiones());
    }
    const std::vector<bool> parpadeo{false, true, false, true, false, true, false, true, false, true, true, true, true};
    EXPECT_EQ(cabecera, parpadeo);
    // Each copy lives about two seconds (a second placed, a second of particles): at most three out.
    EXPECT_EQ(copias[0], 1);
    EXPECT_LE(*std::max_element(copias.begin(), copias.end()), 3);
    m->ui.AdvanceSeconds(2.5);
    EXPECT_EQ(Explosiones(), 0);
    EXPECT_EQ(m->ui.AudioLog(std::string(kSonidos) + "sonido_explosion").Count("one shot explosion"), 5);
}

TEST_F(AnimationLuckyWheelTest, ALossPlaysItsSoundAloneAndTheDismissalResetsTheWheel) {
    Item perdida;
    perdida.tipoPremio = 3;
    r->spin->FijarAngulo(-1916);
    r->efectos->StartFinishAnimation(perdida);
    EXPECT_FALSE(m->ui.IsActive(kResultado));
    EXPECT_TRUE(m->ui.AudioLog(std::string(kSonidos) + "sonido_ruleta_pierde").Contains("play sonido_ruleta_pierde"));
    EXPECT_FALSE(m->ui.AudioLog(std::string(kSonidos) + "sonido_ruleta_gana").Contains("play sonido_ruleta_gana"));
    EXPECT_TRUE(m->ui.Interactable(kCerrar));
    m->ui.AdvanceSeconds(1.5);
    EXPECT_EQ(Explosiones(), 0);

    r->manage->ClosePanel();
    EXPECT_FALSE(m->ui.IsActive(kPanelRuleta));
    EXPECT_FLOAT_EQ(r->spin->Angulo(), 0);
    EXPECT_TRUE(m->ui.AnimatorLog(kPanelRuleta).Contains("trigger desaparece"));
    EXPECT_TRUE(m->ui.LogContains("balance asked") || m->ui.LogContains("saldoCuentaUsuario"));
}

TEST_F(AnimationLuckyWheelTest, TheLightsAlternateEveryPointSevenSeconds) {
    auto encendidas = [&] {
        std::vector<bool> v;
        for (auto& luz : r->efectos->luces) v.push_back(luz->activeSelf());
        return v;
    };
    ASSERT_EQ(r->efectos->luces.size(), 16u);
    auto pares = encendidas();
    for (std::size_t i = 0; i < pares.size(); ++i) EXPECT_EQ(pares[i], i % 2 == 0) << i;
    m->ui.AdvanceSeconds(0.65);
    EXPECT_EQ(encendidas(), pares);
    m->ui.AdvanceSeconds(0.1);
    auto nones = encendidas();
    for (std::size_t i = 0; i < nones.size(); ++i) EXPECT_EQ(nones[i], i % 2 == 1) << i;
    m->ui.AdvanceSeconds(0.7);
    EXPECT_EQ(encendidas(), pares);
}

}  // namespace
}  // namespace karuvel::test
