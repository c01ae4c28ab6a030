// The promotion ticker (its texts from the club status, their geometry and loop) and the won-promotion
// overlay's phases, on a manual clock. Without a presenter a text's layout width is 0.55 em a
// character: at size 20, 11 units a character.

#include "machine/Jackpot.h"
#include "machine/WinAnimations.h"
#include "machine/animacionInicial.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <map>

namespace karuvel::test {
namespace {

using Json = engine::json::Json;

// Checks the promotion ticker and the won-promotion overlay on small scenes built in code and
// stepped frame by frame. The ticker tests pass club replies to ConfMensajePromocion and read back
// two members of Jackpot, rectsMsg for order and position and textPromocionales for the words,
// besides counting the copies under the strip, which can outlive their keys. The overlay tests
// call Play, step to either side of each phase's deadline and finish with SalirPanel. A reply
// needs a frame before its copies are in place, and one more before the ticker moves them.
class TickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component pointers are filled by this callback, so they can be used only after
        // LoadScene has run it.
        h.RegisterScene(0, "cinta", [this](engine::Scene&) {
            auto* scripts = engine::GameObject::Create("scripts_y_otros");
            jackpot = scripts->AddComponent<Jackpot>();
            cinta = engine::GameObject::Create("cinta");
            auto* plantilla = engine::GameObject::Create("texto", cinta);
            plantilla->AddComponent<engine::ui::RectTransform>();
            // The positions expected below rest on this size: "aaaa" is 44 units wide and "bb" 22.
            // Another size would shift the starting points and the restarts.
            plantilla->AddComponent<engine::ui::Text>()->fontSize = 20;
            // The template stays hidden and is child 0 of the strip, which is why the counts of
            // copies leave it out.
            plantilla->SetActive(false);
            jackpot->textTemplate = plantilla;
            jackpot->parentTransform = cinta;
        });
        h.LoadScene(0);
        h.Step();  // the ticker starts
    }

    // The club status's data: the general text and (id_promo, text) raffles.
    static Json Datos(const std::string& general, const std::vector<std::pair<std::string, std::string>>& sorteos) {
        // The field names differ by one letter: a raffle's text is under "mensajesPublicitarios",
        // the general one under "mensajePublicitario".
        Json lista = Json::array();
        for (const auto& [id, texto] : sorteos) lista.push_back({{"id_promo", id}, {"mensajesPublicitarios", texto}});
        return {{"mensajePublicitario", general}, {"mensajesSorteo", lista}};
    }
    void Recibir(const Json& datos) {
        jackpot->ConfMensajePromocion(datos);
        h.Step();  // the new copies take their place at the end of the frame
    }
    // The result is sorted by key, so it shows which text a key has but not the order on the
    // strip; Claves gives that.
    std::map<std::string, std::string> Mostrados() const {
        std::map<std::string, std::string> m;
        for (const auto& [clave, texto] : jackpot->textPromocionales) m[clave] = texto->text;
        return m;
    }
    std::vector<std::string> Claves() const {
        std::vector<std::string> v;
        for (const auto& [clave, rect] : jackpot->rectsMsg) v.push_back(clave);
        return v;
    }
    // A missing key records a failure and yields 0, so the test goes on and reports its other
    // checks too.
    float X(const std::string& clave) const {
        for (const auto& [k, rect] : jackpot->rectsMsg)
            if (k == clave) return rect->transform().localPosition.x;
        ADD_FAILURE() << "no text " << clave;
        return 0;
    }
    // Counts hidden copies as well as shown ones, less the template.
    int Copias() const { return cinta->childCount() - 1; }

    // At 0.1 s a frame the texts move 6 units a step, the unit in which the expected positions are
    // worked out.
    engine::test::Harness h{0.1};
    Jackpot* jackpot{nullptr};
    engine::GameObject* cinta{nullptr};
};

TEST_F(TickerTest, ClubRepliesAddUpdateAndDropTexts) {
    Recibir(Datos("Hola", {{"7", "Rifa de una moto"}, {"8", ""}}));
    EXPECT_EQ(Claves(), (std::vector<std::string>{"default", "7"})) << "a raffle without text is skipped";
    EXPECT_EQ(Mostrados(), (std::map<std::string, std::string>{{"default", "HOLA"}, {"7", "RIFA DE UNA MOTO"}}));

    // As many texts as shown, one under another key: it joins the others.
    Recibir(Datos("Hola", {{"9", "Sorteo"}}));
    // Two texts were shown and two were sent, so "7" is kept although the reply lacks it, and "9"
    // makes three.
    EXPECT_EQ(Claves(), (std::vector<std::string>{"default", "7", "9"}));

    // A text under a key already shown is replaced as sent, in its own case.
    Recibir(Datos("Nuevo texto", {{"7", "Rifa"}, {"9", "Sorteo"}}));
    EXPECT_EQ(Mostrados()["default"], "Nuevo texto");
    EXPECT_EQ(Mostrados()["7"], "Rifa");
    EXPECT_EQ(Copias(), 3);

    // Another number of texts: the keys it lacks go; their copies stay, hidden, until the next pass.
    Recibir(Datos("", {}));
    EXPECT_EQ(Claves(), (std::vector<std::string>{"default"}));
    EXPECT_EQ(Mostrados()["default"], "") << "an empty general text keeps its key";
    EXPECT_EQ(Copias(), 3);
    int visibles = 0;
    for (int n = 1; n < cinta->childCount(); ++n) visibles += cinta->GetChild(n)->activeSelf() ? 1 : 0;
    EXPECT_EQ(visibles, 1);
    // 60 s is 600 steps, many times the 50 steps that a text 44 wide needs for one pass.
    h.AdvanceSeconds(60);
    EXPECT_EQ(Copias(), 1) << "the dropped copies go once the ticker has let go of them";
}

TEST_F(TickerTest, ARepeatedKeyKeepsOneCopyWithTheLaterText) {
    // A raffle whose id is "default" shares the general text's key and replaces it. Both repeats
    // come within the reply that creates the copies, so the later text is still put in capitals,
    // unlike an update of a text already shown.
    Recibir(Datos("General", {{"5", "Primera"}, {"5", "Segunda"}, {"default", "Rifa general"}}));
    EXPECT_EQ(Claves(), (std::vector<std::string>{"default", "5"}));
    EXPECT_EQ(Mostrados(), (std::map<std::string, std::string>{{"default", "RIFA GENERAL"}, {"5", "SEGUNDA"}}));
    EXPECT_EQ(Copias(), 2);
    // Two replies before the copies have their place bring one key twice: still one copy.
    jackpot->ConfMensajePromocion(Datos("General", {{"6", "Uno"}}));
    // Called directly, because the frame stepped in Recibir would put the first copy in place
    // before the second reply arrives.
    jackpot->ConfMensajePromocion(Datos("General", {{"6", "Dos"}}));
    h.Step(2);
    // "5" survives because each of these replies carries two texts, as many as were shown.
    EXPECT_EQ(Claves(), (std::vector<std::string>{"default", "5", "6"}));
    EXPECT_EQ(Mostrados()["6"], "DOS");
    EXPECT_EQ(Copias(), 3);
}

TEST_F(TickerTest, OneTextLeavesTheStripEntirelyBeforeItStartsAgain) {
    Recibir(Datos("aaaa", {}));  // width 44: starts at 149, restarts once its right edge is at -138
    h.Step();                    // the ticker takes its snapshot: nothing moves
    ASSERT_FLOAT_EQ(X("default"), 149);
    // Steps are counted from the snapshot. At step 49 the text is at 149 - 49 * 6 = -145 and its
    // right edge, 11 further, at -134, still inside. Step 50 would bring that edge to -140, past
    // -138, so the text is back at 149 instead.
    const std::pair<int, float> pasos[] = {{1, 143}, {20, 29}, {49, -145}, {50, 149}, {51, 143}};
    int hecho = 0;
    for (const auto& [paso, x] : pasos) {
        // The table holds totals, so only the difference from the row before is stepped.
        h.Step(paso - hecho);
        hecho = paso;
        EXPECT_FLOAT_EQ(X("default"), x) << "step " << paso;
    }
}

TEST_F(TickerTest, EachTextFollowsOnceTheOneBeforeHasPassedTheMiddleAndTheFirstFollowsTheLast) {
    Recibir(Datos("aaaa", {{"1", "bb"}}));  // widths 44 and 22: starts 149 and 143.5
    h.Step();
    struct Paso {
        int paso;
        float a, b;
    };
    // A start is 138 plus a quarter of the layout width: 138 + 11 = 149 and 138 + 5.5 = 143.5. The
    // second text waits until the first has come to 23 at step 21 and makes its first move in step
    // 22. At step 68 its right edge is at -138.5 + 5.5 = -133; another move would take it to -139,
    // beyond the strip, so step 69 finds it at its start again.
    const Paso pasos[] = {{21, 23, 143.5f},   {22, 17, 137.5f},  {41, -97, 23.5f}, {42, 143, 17.5f},
                          {68, -13, -138.5f}, {69, -19, 143.5f}, {70, -25, 137.5f}};
    int hecho = 0;
    for (const Paso& p : pasos) {
        h.Step(p.paso - hecho);
        hecho = p.paso;
        EXPECT_FLOAT_EQ(X("default"), p.a) << "step " << p.paso;
        EXPECT_FLOAT_EQ(X("1"), p.b) << "step " << p.paso;
    }
}

TEST_F(TickerTest, WithoutTextsTheTickerOnlyWaitsForThem) {
    h.AdvanceSeconds(5);
    // Fifty empty steps have gone by. The ticker must still be running then, and must not have
    // stored up movement: the text begins at its start and moves a single 6 units.
    Recibir(Datos("aaaa", {}));
    h.Step();
    EXPECT_FLOAT_EQ(X("default"), 149);
    h.Step();
    EXPECT_FLOAT_EQ(X("default"), 143);
}

// --- the overlay -----------------------------------------------------------------------------------

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer is shared by the whole process, so levels set by an earlier test are cleared
        // first.
        engine::audio::AudioMixer::Main().Reset();
        h.RegisterScene(0, "overlay", [this](engine::Scene&) {
            auto* scripts = engine::GameObject::Create("scripts_y_otros");
            auto* sonidos = engine::GameObject::Create("sonidos", scripts);
            // Makes a source with a named clip of a declared length in seconds; the phase times
            // checked below follow from these lengths.
            auto sonido = [&](const char* nombre, double largo) {
                auto* s = engine::GameObject::Create(nombre, sonidos)->AddComponent<engine::audio::AudioSource>();
                s->clip = {nombre, largo};
                return s;
            };
            auto* overlay = engine::GameObject::Create("promocion");
            win = overlay->AddComponent<WinAnimations>();
            auto hijo = [&](const char* nombre) { return engine::GameObject::Create(nombre, overlay); };
            win->textWin = hijo("titulo");
            win->subTextWin = hijo("subtitulo");
            win->destello = hijo("destello");
            win->background = hijo("fondo");
            win->objectSalirPanel = hijo("salir");
            win->blockBackground = hijo("bloqueo");
            for (auto* o : {win->textWin.Get(), win->subTextWin.Get(), win->destello.Get()})
                o->AddComponent<engine::fx::Animator>();
            win->background->AddComponent<engine::ui::Image>();
            win->subText = win->subTextWin->AddComponent<engine::ui::InputField>();
            win->campanaPromocion = sonido("campana", 2.0);
            win->sonidoMonedas = sonido("monedas", 10.0);
            win->sonidoExplosion = sonido("explosion", 1.0);
            win->musicaPromocion = sonido("musica", 20.0);
            win->particleSystem1 = hijo("particulas1")->AddComponent<engine::fx::ParticleSystem>();
            auto* monedas = hijo("particulas2")->AddComponent<engine::fx::ParticleSystem>();
            monedas->duration = 3.0f;
            win->particleSystem2 = monedas;
            // These begin hidden, as does the overlay itself below, so that seeing them active
            // later proves that Play and the phases turned them on.
            for (auto* o : {win->background.Get(), win->objectSalirPanel.Get(), win->blockBackground.Get()})
                o->SetActive(false);
            overlay->SetActive(false);
        });
        h.LoadScene(0);
        h.Step();
    }
    // Steps to an absolute time after t0, which must be set just before Play; a time already past
    // steps nothing.
    void Hasta(double s) {
        const std::int64_t fin = t0 + engine::SecondsToUs(s);
        while (engine::Time::timeUs() < fin) h.Step();
    }
    float Alfa() const { return win->background->GetComponent<engine::ui::Image>()->color.a; }

    engine::test::Harness h{0.01};
    WinAnimations* win{nullptr};
    std::int64_t t0{0};
};

TEST_F(OverlayTest, ThePhasesFollowTheBellAndTheCoinsThenTheCloseControlEndsIt) {
    struct Caso {
        const char* nombre;
        bool campanaEnBucle, monedasEnBucle;
        double campana, monedas;  // when the bell and the coins end, from the start
    };
    // A bell or a coin rain that never ends gives way once its declared length has passed.
    const Caso casos[] = {{"as declared", false, false, 2.0, 3.0},
                          {"a short bell and coin rain", false, false, 0.5, 1.0},
                          {"never ending", true, true, 2.0, 3.0}};
    // One overlay runs through all the cases, so the test also shows that it can be played again
    // after being closed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        win->campanaPromocion->loop = c.campanaEnBucle;
        win->campanaPromocion->clip.length = c.campana;
        win->particleSystem2->duration = static_cast<float>(c.monedas);
        win->particleSystem2->loop = c.monedasEnBucle;
        int inicios = 0, finales = 0;
        // The callbacks capture counters local to this pass, so they are assigned again before
        // each Play.
        win->onStart = [&] { ++inicios; };
        win->onFinish = [&] { ++finales; };
        t0 = engine::Time::timeUs();
        win->Play("Ganaste una moto");
        EXPECT_TRUE(win->gameObject()->activeSelf());
        EXPECT_EQ(win->subText->text(), "Ganaste una moto");

        Hasta(0.05);
        EXPECT_TRUE(win->campanaPromocion->isPlaying());
        EXPECT_TRUE(win->background->activeSelf());
        EXPECT_TRUE(win->blockBackground->activeSelf());
        EXPECT_FLOAT_EQ(Alfa(), 30.0f / 255.0f);
        // Two frames before the bell ends, neither the music nor onStart may have come.
        Hasta(c.campana - 0.02);
        EXPECT_FALSE(win->musicaPromocion->isPlaying());
        EXPECT_EQ(inicios, 0);

        const double musica = c.campana + 0.01;  // the bell started a frame after Play
        Hasta(musica + 0.02);
        EXPECT_TRUE(win->musicaPromocion->isPlaying());
        EXPECT_EQ(inicios, 1);
        EXPECT_FLOAT_EQ(Alfa(), 130.0f / 255.0f);
        EXPECT_TRUE(win->destello->GetComponent<engine::fx::Animator>()->Log().Contains("trigger Aparecer"));
        EXPECT_TRUE(win->textWin->GetComponent<engine::fx::Animator>()->Log().Contains("trigger Aparecer"));
        EXPECT_TRUE(win->subTextWin->GetComponent<engine::fx::Animator>()->Log().Contains("trigger ApareceAbajo"));
        // The burst waits 0.3 s after the music, so it must not be playing yet.
        EXPECT_FALSE(win->particleSystem1->isPlaying());

        Hasta(musica + 0.3 + 0.02);
        EXPECT_TRUE(win->particleSystem1->isPlaying());
        EXPECT_TRUE(win->sonidoExplosion->isPlaying());
        EXPECT_FALSE(win->sonidoMonedas->isPlaying());
        // The coins follow one second after the explosion, 1.3 s after the music.
        Hasta(musica + 1.3 + 0.02);
        EXPECT_TRUE(win->sonidoMonedas->isPlaying());
        EXPECT_TRUE(win->particleSystem2->isEmitting());
        // As declared, the music comes at 2.01 s and the coins end at 2.01 + 1.3 + 3 = 6.31 s,
        // which puts the close control at 13.31 s. In the short case the coins end at 0.51 + 1.3 +
        // 1 = 2.81 s and the control comes at 9.81 s.
        const double finMonedas = musica + 1.3 + c.monedas;
        Hasta(finMonedas + 0.03);
        // The coin clip lasts 10 s, longer than the coins in any case, so silence here means that
        // it was stopped and did not just run out.
        EXPECT_FALSE(win->sonidoMonedas->isPlaying()) << "the coin sound ends with the coins";

        Hasta(finMonedas + 7.0 - 0.03);
        EXPECT_FALSE(win->objectSalirPanel->activeSelf());
        Hasta(finMonedas + 7.0 + 0.03);
        EXPECT_TRUE(win->objectSalirPanel->activeSelf()) << "the close control comes 7 s after the coins";
        EXPECT_TRUE(win->gameObject()->activeSelf());

        win->SalirPanel();
        EXPECT_FALSE(win->objectSalirPanel->activeSelf());
        EXPECT_FALSE(win->gameObject()->activeSelf());
        EXPECT_EQ(finales, 1);
        // Whatever may still be running is stopped by hand and a frame is stepped, so that the
        // next case starts from idle sources and its isPlaying checks speak for that case alone.
        win->particleSystem2->Stop();
        win->campanaPromocion->Stop();
        win->musicaPromocion->Stop();
        h.Step();
    }
}

TEST_F(OverlayTest, TheMasterLevelGoesToTheMixer) {
    win->CambiarSonidoMaster(-80);
    EXPECT_FLOAT_EQ(engine::audio::AudioMixer::Main().Level("master"), -80);
    // Going back to 0 after -80 shows that a later call replaces the level, and the check cannot
    // pass on a level left untouched.
    win->CambiarSonidoMaster(0);
    EXPECT_FLOAT_EQ(engine::audio::AudioMixer::Main().Level("master"), 0);
}

}  // namespace
}  // namespace karuvel::test
