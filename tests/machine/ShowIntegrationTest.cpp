// The composed machine scene drawn by the presenter offscreen, against the stand-in game server: the
// idle machine's attract show with the promotion ticker, and a play that wins a promotion, whose
// overlay announces it, confirms it with the server and lets the machine play on once it is closed.
// With KARUVEL_SCREENSHOT_DIR set, the frames are written there as attract-show.png and
// promotion-overlay.png.

#include "MaquinaDePrueba.h"
#include "Trazos.h"
#include "machine/Jackpot.h"
#include "machine/WinAnimations.h"
#include "machine/animacionInicial.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/fx/CameraShake.h"
#include "platform/json/JsonText.h"
#include "platform/media/Image.h"
#include "platform/present/Presenter.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "support/StandInServer.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace karuvel::test {
namespace {

using engine::media::Image;
using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kCinta = "Canvas/cinta_promociones";
constexpr const char* kOverlay = "Canvas/promocion";
constexpr const char* kCerrar = "Canvas/promocion/salir_panel";

// A lost play on the cherry (panel 22), with a promotion won or not.
Json Jugada(int lastid, Json promocion) {
    // Both plays stop on the same panel with no bounce, double or extra panels, so two replies
    // differ only in lastid and promocion. An array holding one object announces a promotion; an
    // empty array announces none.
    return {
        {"conf_sorteos", {"1000000", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1", "1", "533", "141"}},
        {"sorteo_7", "141"},
        {"sorteo_doblar", "8000"},
        {"ganancia_max", ""},
        {"promocion", std::move(promocion)},
        {"lastid", std::to_string(lastid)},
        {"urlWebsocket", "http://127.0.0.1:1/socket.io/"},
        {"sorteos",
         {{"sorteos",
           {{"valores_multiplicadores", {"0", "0"}},
            {"duplicado_karuvel", "0"},
            {"rebote_misterioso", "0"},
            {"ayuda_doblar", "1"},
            {"sorteo_final_sr", "22"},
            {"sorteo_final_cr", {"0", "0", "0"}},
            {"random_tipo_rebote", "0"}}}}}};
}

class ShowIntegrationTest : public ::testing::Test {
protected:
    // The server starts first because the machine is built with its base URL. The mixer, the clock
    // and the random source are process-wide, so each test sets them itself. If an ASSERT fails
    // here, the test body is skipped but TearDown still runs, possibly with m null.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        engine::audio::AudioMixer::Main().Reset();
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        // Board pattern 0 (the fill), bursts at the grid's corner, the help proposal 0.
        engine::Random::SetIntSource([](int minimo, int) { return minimo; });
        // Borrowed pointers into the machine's scene, valid only until m is reset.
        jackpot = m->ui.GetComponent<Jackpot>("scripts_y_otros");
        animacion = m->ui.GetComponent<animacionInicial>("scripts_y_otros");
    }
    // The fake random source and the fixed clock would leak into later tests if they were not
    // undone here. The machine goes before the presenter stops, and the server, declared as the
    // first member, is destroyed last.
    void TearDown() override {
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
        m.reset();
        presenter.Stop();
    }
    // Renders on demand, so the image shows the scene as it is at this moment and not at the last
    // frame drawn.
    Image Dibujar() {
        presenter.RenderNow();
        return presenter.Frame();
    }
    void Guardar(const char* nombre) { engine::test::SaveScreenshotIfAsked(presenter, nombre); }
    // A wrong path gives an empty rectangle, for which Trazos returns 0, so a missing element
    // fails the pixel check instead of crashing the test.
    engine::ui::Rect RectDe(std::string_view ruta) const {
        auto* rt = m->ui.GetComponent<engine::ui::RectTransform>(ruta);
        return rt ? rt->WorldRect() : engine::ui::Rect{};
    }
    // Empty slots are skipped, and only the lamp's own active flag counts, not that of its
    // parents.
    int Encendidos() const {
        int n = 0;
        for (auto& lampara : m->juego->figuras_frutas) n += lampara && lampara->activeSelf() ? 1 : 0;
        return n;
    }

    StandInServer server;
    engine::present::Presenter presenter;
    std::unique_ptr<MaquinaDePrueba> m;
    Jackpot* jackpot{nullptr};
    animacionInicial* animacion{nullptr};
};

TEST_F(ShowIntegrationTest, TheIdleMachinePlaysItsShowAndTheTickerScrolls) {
    ASSERT_EQ(m->credito->creditoVirtual, 0);
    EXPECT_TRUE(animacion->IsInvoking("Bucle_infinito")) << "a machine without credit plays its show";
    // One general message plus one draw message make the two ticker entries expected in rectsMsg
    // below.
    jackpot->ConfMensajePromocion(Json::parse(R"({"mensajePublicitario":"Bienvenidos a la sala",
        "mensajesSorteo":[{"id_promo":"4","mensajesPublicitarios":"Gran sorteo de fin de mes"}]})"));
    m->ui.AdvanceSeconds(1.2);
    // The bounds leave room for when the show began. The fill lights its 13th panel in step 12,
    // 0.95 s after the start (0.4 + 11 x 0.05), and its 24th in step 23, at 1.5 s, so 1.2 s falls
    // between the two.
    EXPECT_GT(Encendidos(), 12) << "the ring fills from panel 15";
    EXPECT_LT(Encendidos(), 24);
    ASSERT_EQ(jackpot->rectsMsg.size(), 2u);
    // The starting position depends on the width of the text, so the first check only asks that
    // the message has moved left of it. The speed is measured from x afterwards.
    const float x = jackpot->rectsMsg[0].second->transform().localPosition.x;
    EXPECT_LT(x, Jackpot::PosicionInicial(jackpot->textPromocionales[0].second->preferredWidth()));
    m->ui.AdvanceSeconds(2.0);
    // Two seconds at 60 units a second make 120 units; the tolerance of 6.1 allows about a tenth
    // of a second of frame rounding.
    EXPECT_NEAR(jackpot->rectsMsg[0].second->transform().localPosition.x, x - 120, 6.1) << "60 units a second";
    const Image frame = Dibujar();
    Guardar("attract-show.png");
    EXPECT_GT(Trazos(frame, RectDe(kCinta)), 200) << "the ticker's text is drawn on its strip";

    // Credit arrives: the counters stop the show and the board goes back to its idle panel.
    m->credito->AgregarCredito(50, TipoMoneda::Virtual);
    m->ui.Step(2);
    EXPECT_FALSE(animacion->IsInvoking("Bucle_infinito"));
    EXPECT_EQ(Encendidos(), 1);
    // Half a second is longer than the fill's 0.3 s wait and ten times its 0.05 s step, so a show
    // timer left running would change the count.
    m->ui.AdvanceSeconds(0.5);
    EXPECT_EQ(Encendidos(), 1);
}

TEST_F(ShowIntegrationTest, AWonPromotionShowsTheOverlayConfirmsItAndTheMachinePlaysOn) {
    m->credito->AgregarCredito(100, TipoMoneda::Virtual);
    auto* camara = engine::fx::CameraShake::Instance();
    ASSERT_NE(camara, nullptr);
    // Replies are handed out in order: the first play wins promotion 17, the second wins nothing.
    // The second is what lets the end of the test show that the promotion does not repeat.
    server.Script("addJugada",
                  {StandInReply::Ok(Jugada(1301, Json::array({{{"mensaje", "Ganaste una moto"}, {"id_pp", "17"}}}))),
                   StandInReply::Ok(Jugada(1302, Json::array()))});
    // The stake is on the grape while the reply stops on the cherry, so the play pays nothing and
    // the overlay comes from the promotion alone.
    m->Apostar("btn_uva", 1);
    m->ui.Step(3);
    ASSERT_TRUE(m->ui.Press("Canvas/controles/btn_jugar"));
    m->ui.Release("Canvas/controles/btn_jugar");
    // This waits for the request to arrive, not for its answer. The overlay, its text and the
    // lowered sounds are checked at that point, and the answer is awaited separately through the
    // log.
    ASSERT_TRUE(
        m->Esperar([&] { return !server.Requests("confirmPremioPromo").empty(); }, "the promotion confirmation"));
    EXPECT_EQ(server.Requests("confirmPremioPromo").at(0).Field("id_pp"), "17");
    ASSERT_TRUE(m->ui.IsActiveSelf(kOverlay));
    EXPECT_EQ(m->ui.GetComponent<engine::ui::InputField>("Canvas/promocion/sub_text_win/sub_text")->text(),
              "Ganaste una moto");
    EXPECT_FALSE(m->ui.IsActiveSelf(kCerrar));
    float nivel = 0;
    engine::audio::AudioMixer::Main().GetFloat("juegoPrincipal", nivel);
    EXPECT_FLOAT_EQ(nivel, -60) << "the game sounds go down under the overlay";
    ASSERT_TRUE(m->Esperar([&] { return m->ui.LogContains("CONFIRMADO"); }, "the confirmation's answer"));

    // Bell, music, bursts on the board, the coin rain, and 7 s later the close control.
    // Frames of 0.05 s: the presenter draws every frame, which is slow under the sanitizers.
    ASSERT_TRUE(m->ui.RunUntil([&] { return m->ui.IsActiveSelf(kCerrar); }, 20.0, "the close control", 0.05));
    EXPECT_EQ(camara->Log().Count("shake 2 4 0.1 1"), 5) << "five bursts, one shake each";
    // The burst template has the same name but is inactive, and Find passes over inactive objects,
    // so only a leftover copy could be found here.
    EXPECT_EQ(engine::Find("Canvas/plantillas_explosion/explosion_promocion"), nullptr) << "the burst copies are gone";
    const Image frame = Dibujar();
    Guardar("promotion-overlay.png");
    EXPECT_GT(Trazos(frame, RectDe("Canvas/promocion/sub_text_win")), 300) << "the promotion's text is drawn";

    // Counted before the click, so that the wait below needs a new balance request and is not
    // satisfied by an earlier one. The reply is scripted first because the click sets off the
    // request.
    const auto saldos = server.Requests("saldoCuentaUsuario").size();
    server.Script("saldoCuentaUsuario", {StandInReply::Ok({{"contactos", ""},
                                                           {"cuenta", {{"saldo", "500000"}}},
                                                           {"estado_cliente", "3"},
                                                           {"id_cliente", "31"},
                                                           {"urls_veralto", Json::array()},
                                                           {"urls_karuvel", Json::array()},
                                                           {"gananciaMaxima", "250000"},
                                                           {"teloperadoras", Json::object()},
                                                           {"url_carga_personal", ""},
                                                           {"urlWebsocket", "http://127.0.0.1:1/socket.io/"},
                                                           {"urlNuestraWeb", "http://127.0.0.1/karuvel"}})});
    ASSERT_TRUE(m->ui.Click(kCerrar));
    m->ui.Step();
    EXPECT_FALSE(m->ui.IsActiveSelf(kOverlay));
    // nivel still holds -60 from the earlier read, so this passes only if the mixer really reports
    // the restored level.
    engine::audio::AudioMixer::Main().GetFloat("juegoPrincipal", nivel);
    EXPECT_FLOAT_EQ(nivel, 0);
    ASSERT_TRUE(
        m->Esperar([&] { return server.Requests("saldoCuentaUsuario").size() > saldos; }, "the balance refresh"));
    m->ui.Step(30);
    EXPECT_FALSE(m->ui.IsActiveSelf("Canvas/panel_msg_monedero")) << "the balance's wait has closed";

    // The machine plays on: a bet and a second play reach the server, with no promotion left armed.
    EXPECT_FALSE(jackpot->winAction);
    m->Apostar("btn_uva", 1);
    m->ui.Step(3);
    ASSERT_TRUE(m->ui.Press("Canvas/controles/btn_jugar"));
    m->ui.Release("Canvas/controles/btn_jugar");
    EXPECT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() == 2; }, "the second play"));
    EXPECT_TRUE(m->Esperar([&] { return Management_game::isFinished; }, "the second play's end"));
    EXPECT_EQ(server.Requests("confirmPremioPromo").size(), 1u);
    EXPECT_FALSE(m->ui.IsActiveSelf(kOverlay));
}

}  // namespace
}  // namespace karuvel::test
