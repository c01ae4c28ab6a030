// The account panel, the movements of a month and the saved-plays viewer drawn offscreen, as a
// registered player sees them against the demo server. With KARUVEL_SCREENSHOT_DIR set, the frames
// are also written there (wallet-account.png, wallet-movements.png, wallet-saved-plays.png).

#include "AccountFixture.h"

#include "machine/Management_game.h"
#include "platform/device/Adverts.h"
#include "platform/engine/Application.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/present/Presenter.h"
#include "platform/threads/Workers.h"
#include "platform/ui/RawImage.h"
#include "wallet/Monedero_class.h"
#include "wallet/Table_Group.h"
#include "support/Screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace karuvel::test {
namespace {

// Adds an offscreen presenter to the account fixture. It starts after the base SetUp() and stops
// before the base TearDown(), which destroys the driver and its scenes, so the presenter never
// outlives what it draws.
class AccountScreenshots : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        // Set after the base SetUp() and before the test loads a scene; the base TearDown() resets
        // the settings, so later tests do not see it.
        engine::Settings::Get().Set("advert-seconds", "1");  // the first balance's advert goes soon
    }
    void TearDown() override {
        presenter.Stop();
        AccountFixture::TearDown();
    }
    void Captura(const char* nombre) {
        // Draws the state of this moment without advancing the app, so a caller must first wait
        // until the screen has settled.
        presenter.RenderNow();
        engine::test::SaveScreenshotIfAsked(presenter, nombre);
    }

    engine::present::Presenter presenter;
};

// One app run passes through all three screens, so each part relies on the screen where the part
// before it left the wallet.
TEST_F(AccountScreenshots, AccountMovementsAndSavedPlays) {
    StartApp();
    // The pictures made below are frames of the machine, so the advert's overlay has to be gone
    // before the first is drawn.
    ASSERT_TRUE(Until([&] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end"));

    // Three pictures of the machine as the play road names its screenshots, in the user's folder.
    const std::filesystem::path carpeta = Monedero_class::CarpetaJugadas("ana");
    ASSERT_TRUE(engine::io::EnsureFolder(carpeta));
    // The plays get the ids 9001 to 9003. They are written before the wallet opens, so the viewer
    // finds them when it lists the folder.
    for (int i = 1; i <= 3; ++i) {
        ui().Step();
        presenter.RenderNow();
        const std::filesystem::path archivo =
            carpeta / Management_game::NombreCaptura(std::to_string(i), "ana", 9000 + i);
        // The full frame is saved first, then read back, reduced and written over the same name,
        // so only the small picture remains for the viewer.
        ASSERT_TRUE(presenter.SavePng(archivo.string()));
        auto png = engine::io::ReadFile(archivo);
        ASSERT_TRUE(png);
        auto grande = engine::media::DecodeImage(*png);
        ASSERT_TRUE(grande);
        engine::media::Image chica;
        // A frame of 1080 by 1920 becomes 270 by 480. Integer division drops any remainder, which
        // keeps the reads at x * 4 and y * 4 inside the large image.
        chica.width = grande->width / 4;
        chica.height = grande->height / 4;
        // Four bytes per pixel: 270 * 480 * 4 is 518400 bytes. The cast makes the product a size_t
        // from the first factor on.
        chica.pixels.resize(static_cast<std::size_t>(chica.width) * chica.height * 4);
        // Takes every fourth pixel of every fourth row without blending; the last one, (269, 479),
        // comes from (1076, 1916).
        for (int y = 0; y < chica.height; ++y)
            for (int x = 0; x < chica.width; ++x)
                std::copy_n(grande->Pixel(x * 4, y * 4), 4,
                            chica.pixels.data() + (static_cast<std::size_t>(y) * chica.width + x) * 4);
        ASSERT_TRUE(engine::io::WriteFileAtomic(archivo, *engine::media::EncodePng(chica)));
        // Keeps the files' creation times apart, so that their order by age is clear and play 9003
        // is the newest.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }

    OpenWallet();
    ui().Click(kOpciones + std::string("/btn_mi_cuenta"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_datos_personales"));
    ASSERT_TRUE(Activo(kPanel + std::string("/panel_datos_personales")));
    Captura("wallet-account.png");

    // Two steps back, from the personal data to the account menu and from there to the options,
    // where the next button is.
    ui().Click(kPanel + std::string("/panel_datos_personales/btn_volver"));
    ui().Click(kPanel + std::string("/panelCuenta/btn_volver"));
    ui().Click(kOpciones + std::string("/btn_mas_opciones"));
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Movimientos"));
    // The movements come from the server; the table is counted and drawn only once the loading
    // popup has closed.
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the movements"));
    EXPECT_EQ(
        ui().GetComponent<Table_Group>(kPanel + std::string("/panel_movimiento/tabla"))->gameObject()->childCount(), 8);
    Captura("wallet-movements.png");

    ui().Click(kPanel + std::string("/panel_movimiento/btn_volver"));
    ui().Click(kOpciones + std::string("/btn_mas_opciones"));
    ui().Click(kPanel + std::string("/panelConfiguracion/btn_Jugadas_guardadas"));
    ASSERT_TRUE(Until([&] { return !Activo(kPopup); }, "the saved plays"));
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/panel_ultimas_jugadas/Texto_hoja_jugada")), "3 / 10");
    // The viewer opens on the newest play: the third of three, whose reference carries the id 9000
    // + 3.
    EXPECT_EQ(ui().TextOf(kPanel + std::string("/panel_ultimas_jugadas/refJugadaTxt")), "JN9003");
    // Checks that the picture was loaded as well, since the texts alone would not show it.
    EXPECT_TRUE(
        ui().GetComponent<engine::ui::RawImage>(kPanel + std::string("/panel_ultimas_jugadas/imgJugadas"))->texture);
    Captura("wallet-saved-plays.png");
}

}  // namespace
}  // namespace karuvel::test
