// The wallet's message popup in the composed machine scene: the message view with its buttons, the
// loading view, and hiding.

#include "../machine/MaquinaDePrueba.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kCarga = "Canvas/panel_msg_monedero/cargando";

TEST(Monedero_class, PopupShowsAMessageWithItsButtonsOrTheLoadingView) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    ASSERT_TRUE(monedero);
    int izquierda = 0, derecha = 0;
    monedero->PanelMsjMonedero(true, "Sin saldo", {"Atras", "Reintentar"},
                               {[&] { ++izquierda; }, [&] { ++derecha; }}, {false, true}, false);
    EXPECT_TRUE(m.ui.IsActiveSelf(kPopup));
    EXPECT_TRUE(m.ui.IsActiveSelf(kMensaje));
    EXPECT_FALSE(m.ui.IsActiveSelf(kCarga));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"), "Sin saldo");
    EXPECT_FLOAT_EQ(m.ui.Get("Canvas/panel_msg_monedero/mensaje/texto_msg")->transform().localPosition.y, 100);
    // A hidden button still gets its caption and action.
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje/btn_left_msg"));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/btn_left_msg"), "Atras");
    m.ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    m.ui.GetComponent<engine::ui::Button>("Canvas/panel_msg_monedero/mensaje/btn_left_msg")->Press();
    EXPECT_EQ(derecha, 1);
    EXPECT_EQ(izquierda, 1);

    // A second message replaces the actions; with no button the text is centred.
    monedero->PanelMsjMonedero(true, "Listo", {"", ""}, {[&] { ++izquierda; }, {}}, {false, false}, false);
    m.ui.GetComponent<engine::ui::Button>("Canvas/panel_msg_monedero/mensaje/btn_right_msg")->Press();
    EXPECT_EQ(derecha, 1);
    EXPECT_FLOAT_EQ(m.ui.Get("Canvas/panel_msg_monedero/mensaje/texto_msg")->transform().localPosition.y, 0);

    // The loading view animates the client's frames.
    monedero->PanelMsjMonedero(true, "Transfiriendo...", {}, {}, {}, true);
    EXPECT_FALSE(m.ui.IsActiveSelf(kMensaje));
    EXPECT_TRUE(m.ui.IsActiveSelf(kCarga));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Transfiriendo...");
    m.ui.AdvanceSeconds(0.1);
    EXPECT_TRUE(m.ui.GetComponent<engine::ui::RawImage>("Canvas/panel_msg_monedero/cargando/img_gif")->texture);
    EXPECT_TRUE(monedero->gif_ie.IsRunning());

    monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
    EXPECT_FALSE(m.ui.IsActiveSelf(kPopup));
    EXPECT_FALSE(m.ui.IsActiveSelf(kCarga));
    EXPECT_FALSE(monedero->gif_ie.IsRunning());
}

}  // namespace
}  // namespace karuvel::test
