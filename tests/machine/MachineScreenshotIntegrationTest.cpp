// The machine as a player sees it in the middle of a winning play, drawn by the presenter offscreen:
// the moving lamps of the ring are drawn lit over their panels, the stakes placed are drawn on the bet
// panel. With KARUVEL_SCREENSHOT_DIR set, the frame is also written there as machine-play.png.

#include "MaquinaDePrueba.h"
#include "Trazos.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "platform/media/Image.h"
#include "platform/present/Presenter.h"
#include "platform/ui/RectTransform.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace karuvel::test {
namespace {

using engine::media::Image;
using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

// The draws of a play that stops on the big pear (panel 19) with multiplier A = 2.
Json PlayOnThePear() { return engine::test::RespuestaJugada({.panel = 19, .multA = 2}, 701); }

// Mean brightness (0..765) of the frame inside a canvas rectangle; the frame has one pixel per canvas
// unit and its rows run top down.
double Brillo(const Image& img, engine::ui::Rect r) {
    const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(img.width, static_cast<int>(r.xMax()));
    const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(img.height, static_cast<int>(r.yMax()));
    double suma = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = img.Pixel(x, img.height - 1 - y);
            suma += p[0] + p[1] + p[2];
            ++n;
        }
    return n ? suma / n : 0;
}

// The share of a canvas rectangle's pixels that are brighter in `despues` than in `antes`.
double Aclarados(const Image& antes, const Image& despues, engine::ui::Rect r) {
    const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(antes.width, static_cast<int>(r.xMax()));
    const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(antes.height, static_cast<int>(r.yMax()));
    int n = 0, mas = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* a = antes.Pixel(x, antes.height - 1 - y);
            const auto* d = despues.Pixel(x, despues.height - 1 - y);
            mas += d[0] + d[1] + d[2] > a[0] + a[1] + a[2] + 30 ? 1 : 0;
            ++n;
        }
    return n ? static_cast<double>(mas) / n : 0;
}

// Pixels that differ between two canvas rectangles of the same size in one frame.
int Distintos(const Image& img, engine::ui::Rect a, engine::ui::Rect b) {
    int n = 0;
    for (int dy = 0; dy < static_cast<int>(a.height); ++dy)
        for (int dx = 0; dx < static_cast<int>(a.width); ++dx) {
            const int ax = static_cast<int>(a.x) + dx, ay = static_cast<int>(a.y) + dy;
            const int bx = static_cast<int>(b.x) + dx, by = static_cast<int>(b.y) + dy;
            if (ax < 0 || bx < 0 || ay < 0 || by < 0 || ax >= img.width || bx >= img.width || ay >= img.height ||
                by >= img.height)
                continue;
            const auto* p = img.Pixel(ax, img.height - 1 - ay);
            const auto* q = img.Pixel(bx, img.height - 1 - by);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 150 ? 1 : 0;
        }
    return n;
}

class MachineScreenshotIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        // The presenter first, as in the app: texts are measured with the real font while composing.
        ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);
    }
    void TearDown() override {
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
        m.reset();
        presenter.Stop();
    }

    Image Dibujar() {
        presenter.RenderNow();
        return presenter.Frame();
    }
    engine::ui::Rect RectDe(engine::GameObject* objeto) const {
        auto* rt = objeto ? objeto->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rt ? rt->WorldRect() : engine::ui::Rect{};
    }
    std::vector<int> Encendidas() const {
        std::vector<int> lit;
        for (int i = 0; i < static_cast<int>(m->juego->figuras_frutas.size()); ++i)
            if (auto* lampara = m->juego->figuras_frutas[static_cast<std::size_t>(i)].Get();
                lampara && lampara->activeSelf())
                lit.push_back(i);
        return lit;
    }

    StandInServer server;
    engine::present::Presenter presenter;
    std::unique_ptr<MaquinaDePrueba> m;
};

TEST_F(MachineScreenshotIntegrationTest, TheRunningBoardShowsItsLitLampsAndThePlacedStakes) {
    server.Script("addJugada", {StandInReply::Ok(PlayOnThePear())});
    m->Apostar("btn_pera", 3);
    m->Apostar("btn_cereza", 1);
    m->Apostar("btn_karuvel", 2);
    m->ui.Step(3);
    ASSERT_EQ(m->juego->figuras_frutas.size(), 24u);
    const Image antes = Dibujar();
    const std::vector<int> litAntes = Encendidas();

    ASSERT_TRUE(m->ui.Press("Canvas/controles/btn_jugar"));
    m->ui.Release("Canvas/controles/btn_jugar");
    // Under way: the reply has been applied and the worm of three lamps is moving round the ring.
    ASSERT_TRUE(m->Esperar(
        [&] {
            return Servidor_Slim::stateConnection && m->juego->corrutinaRecorrer.IsRunning() &&
                   Encendidas().size() >= 3;
        },
        "the board run"));
    m->ui.Step(2);
    const std::vector<int> lit = Encendidas();
    ASSERT_FALSE(lit.empty());
    const Image durante = Dibujar();
    // The game asks for a taller screen of the same width: still one pixel per canvas unit.
    ASSERT_EQ(durante.width, 1080);
    ASSERT_EQ(antes.height, durante.height);

    engine::test::SaveScreenshotIfAsked(presenter, "machine-play.png");

    // Each panel lit now and not before is drawn lit in the middle of its face (round panels too): its
    // lamp covers it, inside the panel's frame, brighter than the unlit panel was (but for the strokes
    // of the label, drawn dark on a lit lamp).
    int comparadas = 0;
    for (int i : lit) {
        if (std::find(litAntes.begin(), litAntes.end(), i) != litAntes.end()) continue;
        engine::GameObject* panel = m->juego->figuras_frutas[static_cast<std::size_t>(i)]->parent();
        ASSERT_NE(panel, nullptr);
        engine::ui::Rect cara = RectDe(panel);
        cara = {cara.x + cara.width / 4, cara.y + cara.height / 4, cara.width / 2, cara.height / 2};
        EXPECT_GT(Aclarados(antes, durante, cara), 0.6) << "the lamp of panel " << i << " is not drawn over its panel";
        ++comparadas;
    }
    EXPECT_GT(comparadas, 0);
    // A panel unlit in both frames, away from the lit ones, is drawn as it was.
    const auto sinLuz = [](const std::vector<int>& v, int i) {
        return std::find(v.begin(), v.end(), (i + 24) % 24) == v.end();
    };
    for (int i = 0; i < 24; ++i) {
        if (!sinLuz(lit, i - 1) || !sinLuz(lit, i) || !sinLuz(lit, i + 1) || !sinLuz(litAntes, i)) continue;
        const auto cara = RectDe(m->juego->figuras_frutas[static_cast<std::size_t>(i)]->parent());
        EXPECT_NEAR(Brillo(durante, cara), Brillo(antes, cara), 2) << "panel " << i;
        break;
    }

    // The stakes: their digits are drawn in their boxes, unlike the 0 of a symbol not staked, and the
    // machine credit shows what is left.
    const auto sinApuesta = RectDe(m->ui.Find("Canvas/apuestas/apuesta_sandia"));
    EXPECT_GT(Trazos(durante, sinApuesta), 100);
    for (const char* apuesta : {"apuesta_pera", "apuesta_cereza", "apuesta_karuvel"}) {
        const auto caja = RectDe(m->ui.Find(std::string("Canvas/apuestas/") + apuesta));
        EXPECT_GT(Trazos(durante, caja), 100) << apuesta;
        EXPECT_GT(Distintos(durante, caja, sinApuesta), 100) << apuesta;
    }
    EXPECT_EQ(m->Texto("Canvas/apuestas/apuesta_pera"), "3");
    EXPECT_EQ(m->Texto("Canvas/maquina/tablero/centro/contadores/credito/digitos"), "94");
    EXPECT_GT(Trazos(durante, RectDe(m->ui.Find("Canvas/maquina/tablero/centro/contadores/credito/digitos"))), 100);
}

}  // namespace
}  // namespace karuvel::test

namespace karuvel::test {
namespace {

// The double-up round under way: high chosen on a prize of 120, its marker drawn over the control and
// the light drawn on one of the four double-up lamps while the server's draw is awaited. With
// KARUVEL_SCREENSHOT_DIR set, the frame is also written there as double-up.png.
TEST_F(MachineScreenshotIntegrationTest, TheDoubleUpRoundShowsTheChosenSideAndItsRunningLight) {
    server.Script("addJugada", {StandInReply::Ok(PlayOnThePear())});
    server.Script("addJugadaDoblado", {StandInReply::Delay(std::chrono::seconds(20)), StandInReply::Drop()});
    m->Apostar("btn_pera", 3);
    m->ui.Step(3);
    ASSERT_TRUE(m->ui.Press("Canvas/controles/btn_jugar"));
    m->ui.Release("Canvas/controles/btn_jugar");
    ASSERT_TRUE(m->Esperar([&] { return m->credito->premioGanado == 120 && !m->juego->corrutinaRecorrer.IsRunning(); },
                           "the won play"));
    m->ui.AdvanceSeconds(1.6);
    const Image antes = Dibujar();

    ASSERT_TRUE(m->ui.Press("Canvas/controles/img_mayor"));
    m->ui.AdvanceSeconds(0.5);
    const Image durante = Dibujar();
    int encendida = -1;
    for (int i = 0; i < 4; ++i)
        if (m->ui.IsActiveSelf("Canvas/maquina/tablero/centro/doblar/panel_doblar_" + std::to_string(i))) encendida = i;
    ASSERT_GE(encendida, 0);

    engine::test::SaveScreenshotIfAsked(presenter, "double-up.png");

    const auto marca = RectDe(m->ui.Find("Canvas/controles/img_mayor/elegido"));
    EXPECT_GT(Distintos(durante, marca, marca) + Aclarados(antes, durante, marca) * 1000, 300)
        << "the chosen side is marked";
    auto lampara = RectDe(m->ui.Find("Canvas/maquina/tablero/centro/doblar/panel_doblar_" + std::to_string(encendida)));
    lampara = {lampara.x + lampara.width / 4, lampara.y + lampara.height / 4, lampara.width / 2, lampara.height / 2};
    EXPECT_GT(std::abs(Brillo(durante, lampara) - Brillo(antes, lampara)), 20) << "the lit double-up lamp is drawn";
    EXPECT_EQ(m->Texto("Canvas/maquina/tablero/centro/contadores/premio/digitos"), "120");
}

}  // namespace
}  // namespace karuvel::test
