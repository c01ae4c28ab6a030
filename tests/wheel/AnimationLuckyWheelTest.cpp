// The wheel's effects in the composed machine scene: a win's header blink and five bursts (each copy
// gone once its particles have died), a loss's sound alone, the lights round the wheel, and the
// dismissal that resets the wheel.

#include "RuletaDePrueba.h"
#include "platform/engine/Random.h"
#include "platform/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        for (int i = 0; i < panel->childCount(); ++i)
            n += panel->GetChild(i)->name() == "explosion" && panel->GetChild(i)->activeSelf();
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

// Each burst is placed at x from -1, 0, 1, 2 and y from 3, 4, at depth -4.4 with no rotation, one a
// second from the win; each goes off, with its sound, a second after it was placed. Two wins: the
// first draws the lowest x and y, the second the highest.
TEST_F(AnimationLuckyWheelTest, EachBurstIsPlacedOnItsDrawnSpotAndGoesOffASecondLater) {
    struct Vez {
        int indice;  // what every draw gives, clamped to its range
        float x, y;
    };
    engine::GameObject* panel = m->ui.Get(kPanelRuleta);
    Item premio;
    premio.tipoPremio = 2;
    premio.text = "Premio";
    const std::string sonido = std::string(kSonidos) + "sonido_explosion";
    for (const Vez& vez : {Vez{0, -1, 3}, Vez{3, 2, 4}}) {
        SCOPED_TRACE(vez.indice);
        engine::Random::SetIntSource([&](int minimo, int maximo) { return std::min(minimo + vez.indice, maximo - 1); });
        const int sonadas = m->ui.AudioLog(sonido).Count("one shot explosion");
        std::vector<engine::Ref<engine::GameObject>> vistas;
        auto nuevas = [&] {
            for (int i = 0; i < panel->childCount(); ++i) {
                engine::GameObject* hijo = panel->GetChild(i);
                if (hijo->name() != "explosion" || !hijo->activeSelf()) continue;
                if (std::none_of(vistas.begin(), vistas.end(), [&](const auto& v) { return v.Get() == hijo; }))
                    vistas.emplace_back(hijo);
            }
        };
        r->efectos->StartFinishAnimation(premio);
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            // Just after second k: burst k is placed and has not gone off.
            m->ui.AdvanceSeconds(k == 0 ? 0.05 : 1.0);
            nuevas();
            ASSERT_EQ(vistas.size(), static_cast<std::size_t>(k + 1));
            engine::GameObject* copia = vistas[static_cast<std::size_t>(k)].Get();
            const engine::Vector3 en = copia->transform().position();
            EXPECT_FLOAT_EQ(en.x, vez.x);
            EXPECT_FLOAT_EQ(en.y, vez.y);
            EXPECT_FLOAT_EQ(en.z, -4.4f);
            EXPECT_FLOAT_EQ(copia->transform().rotationZ(), 0);
            EXPECT_FALSE(copia->GetComponent<engine::fx::ParticleSystem>()->isPlaying());
            EXPECT_EQ(m->ui.AudioLog(sonido).Count("one shot explosion"), sonadas + k);
        }
        m->ui.AdvanceSeconds(1.0);
        EXPECT_EQ(m->ui.AudioLog(sonido).Count("one shot explosion"), sonadas + 5);
        m->ui.AdvanceSeconds(3.0);
        EXPECT_EQ(Explosiones(), 0);
    }
    engine::Random::SetIntSource({});
}

// Bringing the wheel panel in sets its trigger at once and plays the transition half a second later;
// taking it out sets the other trigger.
TEST_F(AnimationLuckyWheelTest, ThePanelComesInWithItsTransitionHalfASecondLater) {
    const std::string sonido = std::string(kSonidos) + "sonido_transicion";
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const int antes = m->ui.AudioLog(sonido).Count("play sonido_transicion");
        const int aparece = m->ui.AnimatorLog(kPanelRuleta).Count("trigger aparece");
        r->efectos->ShowLuckyWheel();
        EXPECT_EQ(m->ui.AnimatorLog(kPanelRuleta).Count("trigger aparece"), aparece + 1);
        m->ui.AdvanceSeconds(0.45);
        EXPECT_EQ(m->ui.AudioLog(sonido).Count("play sonido_transicion"), antes);
        m->ui.AdvanceSeconds(0.1);
        EXPECT_EQ(m->ui.AudioLog(sonido).Count("play sonido_transicion"), antes + 1);
        r->efectos->HideLuckyWheel();
        EXPECT_TRUE(m->ui.AnimatorLog(kPanelRuleta).Contains("trigger desaparece"));
    }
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
