// The club panel drawn offscreen as a registered player sees it against the demo server: level,
// points and the points table of the last months. With KARUVEL_SCREENSHOT_DIR set, the frame is also
// written there (club-panel.png).

#include "../machine/MaquinaDePrueba.h"
#include "platform/present/Presenter.h"
#include "support/StandInServer.h"
#include "wallet/Club_veralto.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace karuvel::test {
namespace {

TEST(ClubScreenshot, ThePanelWithItsPointsTable) {
    engine::test::StandInServer server;
    engine::test::StandInServer::Options options;
    options.demo = true;
    ASSERT_TRUE(server.Start(options));
    // The screen is the reference size before the scene is laid out.
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    MaquinaDePrueba m(server.BaseUrl());

    m.ui.Press("Canvas/btn_club");
    m.ui.Release("Canvas/btn_club");
    ASSERT_TRUE(m.Esperar([&] { return !m.ui.Find("Canvas/panel_msg_monedero")->activeSelf(); }, "the club status"));
    // The demo's five months, one without points, and the points not yet in a record.
    EXPECT_EQ(m.ui.Get("Canvas/panel_club_veralto/tabla_puntos")->childCount(), 5);
    EXPECT_EQ(m.Texto("Canvas/panel_club_veralto/nivel_fidelidad_text"), "FIDELIDAD PLATA");
    EXPECT_EQ(m.ui.GetComponent<Club_veralto>("scripts_y_otros")->puntosClubVeralto.ToString(), "541.75");

    presenter.RenderNow();
    engine::test::SaveScreenshotIfAsked(presenter, "club-panel.png");
    presenter.Stop();
}

}  // namespace
}  // namespace karuvel::test
