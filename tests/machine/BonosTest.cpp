// The bonus pots and the coconut bonus driven through whole plays on the small machine: the pots'
// steps, bounds and payout timelines, and every run kind from every coconut stop, each ending with the
// settled prize shown and the controls back.

#include "Management_gameFixture.h"

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <set>

namespace karuvel::test {
namespace {

constexpr std::array<int, 8> kTodo{1, 1, 1, 1, 1, 1, 1, 1};

class BonosFixture : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        auto sound = [](const std::string& name, double length) {
            auto* s = engine::GameObject::Create(name)->AddComponent<engine::audio::AudioSource>();
            s->clip = engine::audio::AudioClip{name, length};
            s->loop = true;  // the payouts never loop their clips
            return s;
        };
        pots->campana_bonus = campana = sound("campana_bonus", 1.0);
        pots->musicaBonus = musica = sound("musica_bonus", 1.0);
        pots->campanaBonoCoco = sound("campana_coco", 1.0);
        pots->musicaCompleBonoCoco = sound("musica_coco", 1.0);
        pots->monedaSonidoBonus = sound("moneda", 0.5);
        textBonus = engine::GameObject::Create("bonus")->AddComponent<engine::ui::Text>();
        textCoco = engine::GameObject::Create("bono_coco")->AddComponent<engine::ui::Text>();
        mensaje = engine::GameObject::Create("mensaje_bonus")->AddComponent<engine::ui::Text>();
        pots->textBonus = textBonus;
        pots->textBonoCoco = textCoco;
        pots->mensajeMontoBonus = mensaje;
        // Blue pot from 1000 by 100 five times; coconut pot from 3000 by 5 a hundred times.
        datos->bonusInicial = pots->valorInicialBonus = 1000;
        datos->valorIncrBonus = pots->incr_bonus = 100;
        datos->vecesIncrBonus = pots->n_incremento_bonus = 5;
        datos->bonoCocoInicial = pots->valorInicialBonoCoco = 3000;
        datos->valorIncrBonoCoco = pots->incr_bono_coco = 5;
        datos->vecesIncrBonoCoco = pots->n_incremento_bono_coco = 100;
        cp->creditoVirtual = 100000;
    }

    // One play onto `stop` with the three further panels and the run kind; runs until the play is
    // saved (the end of its bonus) and returns the frames the bonus took after the board stopped.
    int PlayBonus(int stop, std::array<int, 3> cr, int tipo, const std::array<int, 8>& stakes = kTodo) {
        const int guardadas = juego->cont_cap_pantall;
        Stake(stakes);
        Draws d;
        d.stop = stop;
        d.cr = cr;
        d.tipo = tipo;
        Play(d);
        int frames = 0;
        driver.RunUntil(
            [&] {
                ++frames;
                return juego->cont_cap_pantall > guardadas;
            },
            120.0, "the bonus ends");
        return frames;
    }

    // Collects what the bonus paid and clears the coconuts, so the next play starts afresh.
    void NextPlay() {
        driver.AdvanceSeconds(2.0);
        if (cp->premioGanado > 0) {
            driver.Step();
            juego->ComenzarJuego();
        }
        juego->cocoAmarilloBool = juego->cocoVerdeBool = juego->cocoRojoBool = juego->cocoNaranjaBool =
            juego->cocoAzulBool = false;
    }

    // Four coconuts lit and the coconut pot at `pote`: a play onto the last coconut (yellow, panel 9),
    // whose bonus is a random run over panel 22.
    void UltimoCocoConPote(std::int32_t pote) {
        pots->contenedorBonoCoco(pote);
        juego->cocoVerdeBool = juego->cocoRojoBool = juego->cocoNaranjaBool = juego->cocoAzulBool = true;
        Stake(kTodo);
        Draws d;
        d.stop = 9;
        d.cr = {22, 22, 22};
        d.tipo = 2;
        Play(d);
    }

    int PlayState() const { return juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0); }

    engine::audio::AudioSource *campana{}, *musica{};
    engine::ui::Text *textBonus{}, *textCoco{}, *mensaje{};
};

TEST(bono, StepSizesBoundsAndServerTexts) {
    struct Paso {
        std::int32_t pote, paso;
    };
    for (const Paso c : {Paso{0, 1}, {499, 1}, {500, 20}, {6000, 20}, {6001, 1000}, {20000, 1000}})
        EXPECT_EQ(bono::PasoPago(c.pote), c.paso) << c.pote;

    struct Cota {
        std::int64_t valor;
        std::int32_t inicial, incremento, veces, esperado;
    };
    const Cota cotas[] = {
        {1500 + 100, 1000, 100, 5, 1000},  // past the last increment: back to the start
        {1200 + 100, 1000, 100, 5, 1300},
        {1500, 1000, 100, 5, 1500},
        {999, 1000, 100, 5, 1000},
        // The bound itself passes 32 bits: worked out in 64.
        {2'100'000'000, 2'000'000'000, 1'000'000'000, 3, 2'100'000'000},
        {3'000'000'000, 2'000'000'000, 1'000'000'000, 3, 2'000'000'000},
    };
    for (const auto& c : cotas)
        EXPECT_EQ(bono::Acotar(c.valor, c.inicial, c.incremento, c.veces), c.esperado) << c.valor;

    EXPECT_EQ(bono::ValorServidor("1200", 1000), 1200);
    for (const char* texto : {"", "12x", "1.5", "abc", " 12"})
        EXPECT_EQ(bono::ValorServidor(texto, 1000), 1000) << texto;
}

TEST_F(BonosFixture, BluePotPaysInStepsWithBellAndMusicThenRefillsAndExplodes) {
    pots->contenedorBonus(1400);
    // 1400 pays by 20; the message counts to the amount paid although the pot is refilled meanwhile.
    const int frames = PlayBonus(15, {22, 2, 4}, 0);
    (void)frames;
    EXPECT_EQ(pots->contenedorBonus(), 1500);
    EXPECT_EQ(mensaje->text, "1400");
    EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
    EXPECT_EQ(cp->premioGanado, 1400 + 5 + 2 + 20);  // cherry, small watermelon, big watermelon x20
    EXPECT_FALSE(juego->validacionBonoAzul) << "the pot flag ends with the run";
    EXPECT_FALSE(campana->isPlaying());
}

TEST_F(BonosFixture, BluePotTimeline) {
    pots->contenedorBonus(1400);
    Stake(kTodo);
    Draws d;
    d.stop = 15;
    d.cr = {22, 2, 4};
    Play(d);
    ASSERT_TRUE(pots->coroutineBonus.IsRunning());
    const float t0 = engine::Time::time();
    // The bell: the Karuvel lamp, the pot's display and the odd panels on, then all off, every 0.5 s
    // plus a frame.
    EXPECT_TRUE(karuvelLuz->activeSelf());
    EXPECT_EQ(textBonus->text, "1400");
    EXPECT_TRUE(lamps[1]->activeSelf());
    EXPECT_TRUE(lamps[23]->activeSelf());
    driver.AdvanceSeconds(0.51);
    EXPECT_FALSE(karuvelLuz->activeSelf());
    EXPECT_FALSE(textBonus->enabled());
    EXPECT_TRUE(Lit().empty());
    driver.AdvanceSeconds(0.4);
    EXPECT_TRUE(campana->isPlaying());
    EXPECT_FALSE(karuvelLuz->activeSelf());
    driver.AdvanceSeconds(0.15);
    EXPECT_FALSE(campana->isPlaying()) << "a clip set to loop plays once";
    EXPECT_FALSE(karuvelLuz->activeSelf()) << "the bell's 1 s leaves no third phase";
    // The music: even panels on and odd off, then the opposite, every 0.25 s plus a frame.
    driver.RunUntil([&] { return musica->isPlaying(); }, 2.0, "the music");
    EXPECT_TRUE(lamps[0]->activeSelf());
    EXPECT_FALSE(lamps[1]->activeSelf());
    EXPECT_EQ(cp->premioGanado, 0);
    driver.AdvanceSeconds(0.27);
    EXPECT_FALSE(lamps[0]->activeSelf());
    EXPECT_TRUE(lamps[1]->activeSelf());
    // The count: half a second after the music, 20 a frame, the prize never above the pot.
    driver.RunUntil([&] { return !musica->isPlaying(); }, 2.0, "the end of the music");
    const float finMusica = engine::Time::time();
    EXPECT_GE(finMusica - t0, 2.0f);
    driver.AdvanceSeconds(0.45);
    EXPECT_EQ(cp->premioGanado, 0);
    driver.RunUntil([&] { return cp->premioGanado > 0; }, 1.0, "the first step");
    EXPECT_EQ(cp->premioGanado, 20);
    EXPECT_EQ(textBonus->text, "1380");
    EXPECT_TRUE(lamps[15]->activeSelf());
    driver.Step();
    EXPECT_EQ(cp->premioGanado, 40);
    driver.RunUntil([&] { return cp->premioGanado == 1400; }, 5.0, "the pot counted out");
    EXPECT_EQ(textBonus->text, "0");
    EXPECT_EQ(pots->contenedorBonus(), 1400) << "refilled only after a second";
    EXPECT_FALSE(cocos->IsInvoking("explota_normal"));
    driver.AdvanceSeconds(1.05);
    EXPECT_EQ(pots->contenedorBonus(), 1500);
    EXPECT_EQ(cocos->randonStop3, 3);
    EXPECT_TRUE(cocos->IsInvoking("explota_normal")) << "then the three explosions";
}

TEST_F(BonosFixture, BluePotOf6500NeverOverpaysAndALongCountStopsAfter20Seconds) {
    datos->bonusInicial = pots->valorInicialBonus = 6000;
    pots->contenedorBonus(6500);
    Stake(kTodo);
    Draws d;
    d.stop = 15;
    Play(d);
    std::vector<std::int32_t> premios;
    driver.RunUntil(
        [&] {
            if (premios.empty() || premios.back() != cp->premioGanado) premios.push_back(cp->premioGanado);
            return premios.back() == 6500;
        },
        10.0, "the pot counted out");
    EXPECT_EQ(premios, (std::vector<std::int32_t>{0, 1000, 2000, 3000, 4000, 5000, 6000, 6500}));
    // The pot goes back to its start a second later, while its message still counts: the message
    // counts on to the amount paid.
    driver.AdvanceSeconds(1.1);
    EXPECT_EQ(pots->contenedorBonus(), 6000);
    EXPECT_NE(mensaje->text, "6500");
    driver.AdvanceSeconds(3.5);
    EXPECT_EQ(mensaje->text, "6500");
    driver.RunUntil([&] { return juego->cont_cap_pantall == 1; }, 30.0, "the bonus ends");
    NextPlay();

    // 499 paid one by one at ten frames a second takes 50 s: at 20 s it jumps to the end.
    datos->bonusInicial = pots->valorInicialBonus = 100;
    pots->contenedorBonus(499);
    Stake(kTodo);
    Play(d);
    driver.SetFrameStep(0.1);
    driver.RunUntil([&] { return cp->premioGanado > 0; }, 5.0, "the count starts");
    driver.AdvanceSeconds(19.0);  // 19.5 s after the music
    EXPECT_LT(cp->premioGanado, 499);
    EXPECT_NE(textBonus->text, "0");
    driver.AdvanceSeconds(1.6);
    EXPECT_EQ(cp->premioGanado, 499);
    EXPECT_EQ(textBonus->text, "0");
}

// The blue pot's message counts up to the pot and goes three seconds after it shows the whole pot.
TEST_F(BonosFixture, BluePotMessageGoesThreeSecondsAfterItShowsThePot) {
    auto* aviso = engine::GameObject::Create("animacion_completa_bonus");
    aviso->SetActive(false);
    pots->animacionCompletaBonus = aviso;
    pots->contenedorBonus(1400);
    Stake(kTodo);
    Draws d;
    d.stop = 15;
    d.cr = {22, 2, 4};
    Play(d);
    EXPECT_TRUE(aviso->activeSelf());
    std::vector<std::string> cuenta;
    driver.RunUntil(
        [&] {
            if (cuenta.empty() || cuenta.back() != mensaje->text) cuenta.push_back(mensaje->text);
            return mensaje->text == "1400";
        },
        5.0, "the message reaches the pot");
    ASSERT_EQ(cuenta.size(), 1400u / 50 + 1);
    for (std::size_t i = 0; i + 1 < cuenta.size(); ++i) EXPECT_EQ(cuenta[i], std::to_string(50 * i));
    driver.AdvanceSeconds(2.9);
    EXPECT_TRUE(aviso->activeSelf());
    EXPECT_EQ(mensaje->text, "1400");
    driver.AdvanceSeconds(0.2);
    EXPECT_FALSE(aviso->activeSelf());
}

// The coconut pot's bell blinks the even panels; its music swaps even and odd panels and blinks the
// pot's display with the coconut lamps, the Karuvel lamp staying on; the count starts a quarter of a
// second after the music. Twice, so the second pot starts from the same waits.
TEST_F(BonosFixture, CoconutPotTimeline) {
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const int guardadas = juego->cont_cap_pantall;
        UltimoCocoConPote(3400);
        ASSERT_TRUE(pots->completoVerde);
        auto pares = [&](bool encendidos) {
            for (int p = 0; p < 24; p += 2)
                if (lamps[static_cast<std::size_t>(p)]->activeSelf() != encendidos) return false;
            return true;
        };
        auto impares = [&] {
            std::vector<bool> v;
            for (int p = 1; p < 24; p += 2) v.push_back(lamps[static_cast<std::size_t>(p)]->activeSelf());
            return v;
        };
        // The bell (1 s): even panels on, then off half a second later; the odd ones are left alone.
        EXPECT_TRUE(pares(true));
        const auto imparesAlSonar = impares();
        driver.AdvanceSeconds(0.52);
        EXPECT_TRUE(pares(false));
        EXPECT_EQ(impares(), imparesAlSonar);
        // The music (1 s): even on with odd off, the display and the coconuts on; then the opposite.
        driver.RunUntil([&] { return pots->musicaCompleBonoCoco->isPlaying(); }, 3.0, "the music");
        EXPECT_TRUE(pares(true));
        EXPECT_EQ(impares(), std::vector<bool>(12, false));
        EXPECT_TRUE(textCoco->enabled());
        EXPECT_EQ(textCoco->text, "3400");
        EXPECT_TRUE(cocoRojo->activeSelf());
        EXPECT_TRUE(karuvelLuz->activeSelf());
        driver.AdvanceSeconds(0.52);
        EXPECT_TRUE(pares(false));
        EXPECT_EQ(impares(), std::vector<bool>(12, true));
        EXPECT_FALSE(textCoco->enabled());
        EXPECT_FALSE(cocoRojo->activeSelf());
        EXPECT_TRUE(karuvelLuz->activeSelf());
        // The count: nothing for a quarter of a second after the music, then 20 a frame.
        driver.RunUntil([&] { return !pots->musicaCompleBonoCoco->isPlaying(); }, 2.0, "the end of the music");
        EXPECT_EQ(cp->premioGanado, 0);
        driver.AdvanceSeconds(0.2);
        EXPECT_EQ(cp->premioGanado, 0);
        driver.RunUntil([&] { return cp->premioGanado > 0; }, 0.2, "the first step");
        EXPECT_EQ(cp->premioGanado, 20);
        EXPECT_EQ(textCoco->text, "3380");
        driver.RunUntil([&] { return juego->cont_cap_pantall > guardadas; }, 40.0, "the bonus ends");
        EXPECT_EQ(cp->premioGanado, 3400 + 3 * 5);
        NextPlay();
    }
}

TEST_F(BonosFixture, CoconutPotPaysThenClearsTheCoconutsAndExplodes) {
    UltimoCocoConPote(3400);
    EXPECT_TRUE(pots->completoVerde);
    EXPECT_TRUE(pots->completoVerde2);
    EXPECT_EQ(pots->subContenedor, 3400);
    // During the music the coconut lamps and the pot's display blink together.
    driver.RunUntil([&] { return pots->musicaCompleBonoCoco->isPlaying(); }, 3.0, "the music");
    EXPECT_TRUE(cocoRojo->activeSelf());
    EXPECT_TRUE(textCoco->enabled());
    driver.AdvanceSeconds(0.52);
    EXPECT_FALSE(cocoRojo->activeSelf());
    EXPECT_FALSE(textCoco->enabled());
    driver.RunUntil([&] { return cp->premioGanado == 3400; }, 10.0, "the pot counted out");
    EXPECT_EQ(textCoco->text, "0");
    driver.AdvanceSeconds(1.05);
    EXPECT_FALSE(pots->completoVerde);
    EXPECT_FALSE(juego->cocoAmarilloBool || juego->cocoVerdeBool || juego->cocoRojoBool || juego->cocoNaranjaBool ||
                 juego->cocoAzulBool);
    EXPECT_FALSE(cocoRojo->activeSelf());
    EXPECT_EQ(pots->contenedorBonoCoco(), 3405);
    EXPECT_TRUE(cocos->IsInvoking("explota_aleatorio"));
    driver.RunUntil([&] { return juego->cont_cap_pantall == 1; }, 30.0, "the bonus ends");
    EXPECT_EQ(cp->premioGanado, 3400 + 3 * 5);
    EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
    EXPECT_FALSE(pots->completoVerde2);
}

// Every coconut stop (and the bonus panel) with every run kind and a table of drawn panels: the run
// ends, explodes the drawn panels (the train: its three cars), and shows the settled prize.
TEST_F(BonosFixture, EveryRunFromEveryStopEndsWithTheSettledPrize) {
    const std::array<int, 3> sorteos[] = {{0, 5, 22}, {15, 16, 17}, {18, 3, 14}, {10, 9, 10}, {16, 23, 1}, {4, 4, 4}};
    for (int stop : {3, 9, 13, 17, 21, 15}) {
        for (int tipo : {0, 1, 2}) {
            for (const auto& cr : sorteos) {
                SCOPED_TRACE(testing::Message() << "stop " << stop << " kind " << tipo << " drawn " << cr[0] << ","
                                                << cr[1] << "," << cr[2]);
                const int frames = PlayBonus(stop, cr, tipo);
                EXPECT_LT(frames, 60 * 40) << "a run ends in bounded time";
                EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
                EXPECT_EQ(cp->credito_despues, juego->jugadaPrincipal.credito_despues);
                using Tres = std::array<int, 3>;
                if (tipo == 0) {
                    EXPECT_EQ((Tres{cocos->ultimoCount1, cocos->ultimoCount2, cocos->ultimoCount3}), cr);
                } else if (tipo == 2) {
                    EXPECT_EQ((Tres{cocos->panel_elige_n[0], cocos->panel_elige_n[1], cocos->panel_elige_n[2]}), cr);
                } else {
                    const int cabeza = cr[0] >= 15 && cr[0] <= 18 ? 8 : cr[0];
                    EXPECT_EQ(Bono_Cocos::PanelTren(juego->count, 1), cabeza);
                    EXPECT_EQ(cocos->nArrayT1, cabeza);
                }
                driver.AdvanceSeconds(1.6);
                EXPECT_EQ(PlayState(), 2) << "the controls are back";
                NextPlay();
            }
        }
    }
}

TEST_F(BonosFixture, TrainDelaysLapsBrakingAndCars) {
    // Twice. The train's routine is made once and a stopped run goes on from its next step, so the
    // second train takes its first step as it starts, and then waits from 0.4 s again.
    for (int tren = 1; tren <= 2; ++tren) {
        SCOPED_TRACE(tren);
        const int guardadas = juego->cont_cap_pantall;
        // Grape stake 2 on big grape (x20) and cherry stake 1: the train onto panel 0 with cars 0, 23, 22.
        Stake({1, 3, 0, 0, 0, 2, 0, 0});
        Draws d;
        d.stop = 9;
        d.cr = {0, 7, 22};
        d.tipo = 1;
        Play(d);
        driver.RunUntil([&] { return cocos->explTren; }, 5.0, "the train starts");
        if (tren == 1) {
            EXPECT_EQ(juego->count, 10) << "its head starts on the panel after the coconut";
        } else {
            EXPECT_EQ(juego->count, 11) << "its head is on the panel after the coconut at once";
            EXPECT_EQ(Lit(), (std::vector<int>{9, 10}));
        }
        std::vector<float> esperas;
        std::vector<int> lapsAlFrenar;
        int frenoEn = -1;
        while (!cocos->IsInvoking("trenPremio1")) {
            const int pasos = cocos->startTrain + cocos->count_function;
            const float antes = cocos->time_explota;
            driver.Step();
            if (cocos->startTrain + cocos->count_function != pasos) esperas.push_back(antes);
            if (frenoEn < 0 && cocos->desacEncendido) {
                frenoEn = juego->count;
                lapsAlFrenar.push_back(cocos->count_function);
            }
            ASSERT_LT(esperas.size(), 200u) << "the train brakes";
        }
        std::vector<float> arranque{0.4f, 0.4f, 0.3925f, 0.3775f, 0.355f, 0.325f, 0.2875f, 0.2425f, 0.15f};
        if (tren == 2) arranque.erase(arranque.begin());
        ASSERT_GE(esperas.size(), arranque.size());
        for (std::size_t i = 0; i < arranque.size(); ++i) EXPECT_NEAR(esperas[i], arranque[i], 1e-5) << i;
        EXPECT_EQ(frenoEn, 17);
        EXPECT_EQ(lapsAlFrenar, std::vector<int>{2});
        EXPECT_EQ(cocos->desac_count, 9) << "the ninth braking step ends the run";
        const std::vector<float> freno(esperas.end() - 8, esperas.end());
        for (std::size_t i = 0; i < freno.size(); ++i)
            EXPECT_NEAR(freno[i], 0.2f + 0.05f * static_cast<float>(i), 1e-5);
        EXPECT_EQ(Bono_Cocos::PanelTren(juego->count, 1), 0);
        EXPECT_EQ(Lit(), (std::vector<int>{0, 9, 22, 23}));

        // The cars: each goes dark, then explodes 0.4 s later with its amount, head first.
        driver.AdvanceSeconds(0.41);
        EXPECT_FALSE(lamps[0]->activeSelf());
        driver.AdvanceSeconds(0.4);
        EXPECT_TRUE(lamps[0]->activeSelf());
        EXPECT_EQ(cocos->premTren1, 30) << "the big pineapple on panel 0, x10";
        EXPECT_EQ(cp->premioGanado, 30);
        driver.AdvanceSeconds(0.4);
        EXPECT_FALSE(lamps[23]->activeSelf());
        driver.AdvanceSeconds(0.4);
        EXPECT_EQ(cp->premioGanado, 30 + 40);  // panel 7's big grape paid on car 23, a small pineapple
        driver.RunUntil([&] { return juego->cont_cap_pantall == guardadas + 1; }, 3.0, "the tail car");
        EXPECT_EQ(cp->premioGanado, 30 + 40 + 5);
        EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
        EXPECT_TRUE(cocos->trenValidacion);
        NextPlay();
    }
}

TEST_F(BonosFixture, RandomRunExplodesOnePanelPerLapAndWaitsForTheReply) {
    Stake(kTodo);
    Draws d;
    d.stop = 13;
    d.cr = {5, 5, 5};
    d.tipo = 2;
    Play(d);
    driver.RunUntil([&] { return cocos->explAleatorio; }, 5.0, "the random run starts");
    EXPECT_EQ(juego->count, 14);
    std::vector<int> vueltas;  // the lap of each explosion
    int vuelta = 0, ultimo = juego->count;
    driver.RunUntil(
        [&] {
            if (juego->count < ultimo) ++vuelta;
            ultimo = juego->count;
            while (static_cast<int>(vueltas.size()) < cocos->contadorExplota2) vueltas.push_back(vuelta);
            return cocos->aleatorio_Vali;
        },
        30.0, "three explosions");
    EXPECT_EQ(vueltas, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cp->premioGanado, 3 * 2);  // three small lemons
    EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
    NextPlay();

    // The target comes up before the reply has been applied: the light passes it.
    Stake(kTodo);
    d.cr = {1, 2, 6};
    Play(d);
    driver.RunUntil([&] { return cocos->explAleatorio; }, 5.0, "the random run starts");
    Servidor_Slim::stateConnection = false;
    driver.AdvanceSeconds(24 * 0.07 * 2);
    EXPECT_EQ(cocos->contadorExplota2, 0);
    Servidor_Slim::stateConnection = true;
    driver.RunUntil([&] { return cocos->aleatorio_Vali; }, 30.0, "the run ends");
    EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
}

// The random light steps every 0.07 s, one panel at a time; after each step only the coconut, the
// light and the panels already exploded are lit, and each exploded panel stays lit to the end. The
// lap's turn from panel 23 to 0 darkens 23 even when it has exploded, unless it was both the first and
// the second panel exploded; the next step lights it again.
TEST_F(BonosFixture, RandomRunStepsEverySeventyMillisecondsAndKeepsTheExplodedPanelsLit) {
    driver.SetFrameStep(0.005);  // short frames, so a step's wait shows as it is
    const std::array<int, 3> sorteos[] = {{5, 9, 20}, {23, 7, 23}, {23, 23, 4}, {5, 9, 20}};
    for (std::size_t vez = 0; vez < std::size(sorteos); ++vez) {
        const auto& cr = sorteos[vez];
        SCOPED_TRACE(testing::Message() << "run " << vez + 1 << ": " << cr[0] << "," << cr[1] << "," << cr[2]);
        Stake(kTodo);
        Draws d;
        d.stop = 13;
        d.cr = cr;
        d.tipo = 2;
        Play(d);
        driver.RunUntil([&] { return cocos->explAleatorio; }, 5.0, "the random run starts");
        // Every panel but the coconut goes dark. The routine is made once and a stopped run goes on
        // from its next step, so a later run's light takes its first step as it starts.
        if (vez == 0) {
            EXPECT_EQ(juego->count, 14);
            EXPECT_EQ(Lit(), (std::vector<int>{13}));
        } else {
            EXPECT_EQ(juego->count, 15);
            EXPECT_EQ(Lit(), (std::vector<int>{13, 14}));
        }
        std::vector<double> pasos;  // the times of the light's steps
        std::vector<int> explotados;
        int ultimo = juego->count;
        bool ok = true;
        driver.RunUntil(
            [&] {
                while (explotados.size() < static_cast<std::size_t>(cocos->contadorExplota2))
                    explotados.push_back(cr[explotados.size()]);
                if (juego->count != ultimo) {
                    ultimo = juego->count;
                    pasos.push_back(Ahora());
                    std::set<int> esperado(explotados.begin(), explotados.end());
                    esperado.insert(13);
                    esperado.insert(juego->count - 1);
                    const bool dosVeces23 = explotados.size() >= 2 && explotados[0] == 23 && explotados[1] == 23;
                    if (juego->count == 1 && !dosVeces23) esperado.erase(23);
                    const std::vector<int> lit = Lit();
                    if (std::set<int>(lit.begin(), lit.end()) != esperado) {
                        ADD_FAILURE() << "light at " << juego->count - 1 << " after " << explotados.size()
                                      << " explosions: " << testing::PrintToString(lit);
                        ok = false;
                    }
                }
                return cocos->aleatorio_Vali || !ok;
            },
            30.0, "three explosions");
        ASSERT_TRUE(ok);
        EXPECT_EQ(explotados, (std::vector<int>(cr.begin(), cr.end())));
        ASSERT_GE(pasos.size(), 24u * 2);
        for (std::size_t i = 1; i < pasos.size(); ++i) EXPECT_NEAR(pasos[i] - pasos[i - 1], 0.07, 0.0051) << i;
        for (int p : {cr[0], cr[1], cr[2], 13}) EXPECT_TRUE(lamps[static_cast<std::size_t>(p)]->activeSelf()) << p;
        NextPlay();
    }
}

TEST_F(BonosFixture, NormalRunSwingsToEachPanelAndCountsPerSymbol) {
    // Grape stake 2, multiplier A 0: the big grape pays 40. A first target one panel above the coconut
    // explodes on the first step.
    Stake({0, 0, 0, 0, 0, 2, 0, 0});
    Draws d;
    d.stop = 21;
    d.cr = {22, 7, 7};
    d.tipo = 0;
    Play(d);
    driver.RunUntil([&] { return cocos->explNormal; }, 5.0, "the normal run starts");
    driver.AdvanceSeconds(0.075);
    EXPECT_EQ(cocos->contadorExplota, 1) << "panel 22 on the first step";
    EXPECT_EQ(cocos->ultimoCount1, 22);
    driver.RunUntil([&] { return juego->cont_cap_pantall == 1; }, 30.0, "the run ends");
    EXPECT_EQ(cocos->premio_explotaA, 0);
    EXPECT_EQ(cocos->premio_explotaB, 40);
    EXPECT_EQ(cocos->premio_explotaC, 80);
    EXPECT_EQ(cp->premioGanado, 80);
    driver.AdvanceSeconds(0.2);
    EXPECT_TRUE(animacion->vali2);
    EXPECT_EQ(juego->ultimoGanado, 80);

    // The next normal run goes on with the same routine, which takes its step at once: its start
    // panel and target are set first.
    NextPlay();
    Stake({0, 0, 0, 0, 0, 2, 0, 0});
    Play(d);
    driver.RunUntil([&] { return cocos->explNormal; }, 5.0, "the second normal run starts");
    EXPECT_EQ(cocos->contadorExplota, 1);
    EXPECT_EQ(cocos->ultimoCount1, 22);
    driver.RunUntil([&] { return juego->cont_cap_pantall == 2; }, 30.0, "the second run ends");
    EXPECT_EQ(cp->premioGanado, 80);
}

TEST_F(BonosFixture, AnUnknownRunKindPlaysTheNormalRun) {
    Stake(kTodo);
    Draws d;
    d.stop = 3;
    d.cr = {8, 12, 20};
    d.tipo = 7;
    Play(d);
    EXPECT_TRUE(cocos->IsInvoking("explota_normal"));
    EXPECT_TRUE(driver.LogContains("unknown run kind 7"));
    driver.RunUntil([&] { return juego->cont_cap_pantall == 1; }, 30.0, "the run ends");
    EXPECT_EQ(cp->premioGanado, juego->jugadaPrincipal.credito_despues);
}

TEST_F(BonosFixture, ALostBonusEndsThePlayAndWithoutCreditRestartsTheIdleMachine) {
    pots->contenedorBonus(1000);
    // The blue pot won, then a random run that pays nothing: a loss, not a win of 0.
    PlayBonus(15, {3, 9, 13}, 2, {0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(cp->premioGanado, 1000);
    NextPlay();
    cp->creditoVirtual = 1;
    PlayBonus(3, {9, 13, 17}, 2, {0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_TRUE(Management_game::isFinished);
    ASSERT_EQ(cp->creditoVirtual, 0);
    driver.AdvanceSeconds(1.9);
    EXPECT_FALSE(animacion->IsInvoking("Bucle_infinito")) << "not yet restarted";
    driver.AdvanceSeconds(0.2);
    EXPECT_TRUE(animacion->IsInvoking("Bucle_infinito"));
    EXPECT_EQ(juego->count, 7) << "the idle machine 2 s after the loss";
    EXPECT_EQ(PlayState(), 0);
    EXPECT_FALSE(juego->habilitar);
}

}  // namespace
}  // namespace karuvel::test
