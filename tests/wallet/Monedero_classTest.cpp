// The wallet's shell in the composed machine scene: the message popup (message view with its
// buttons, loading view, hiding), the one-second rule of the wallet button, and the first frame
// (terms check, sound, currency caption).

#include "../machine/MaquinaDePrueba.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Time.h"
#include "platform/fx/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/SceneIndex.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

constexpr const char* kPopup = "Canvas/panel_msg_monedero";
// The popup has two views of which at most one shows: the message with its buttons, or the loading
// animation. IsActiveSelf reads an object's own switch, not its parent's, so each one is checked
// separately.
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kCarga = "Canvas/panel_msg_monedero/cargando";

TEST(Monedero_class, PopupShowsAMessageWithItsButtonsOrTheLoadingView) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    ASSERT_TRUE(monedero);
    int izquierda = 0, derecha = 0;
    // Captions, actions and visibility come in pairs, left first and right second. The final flag
    // picks the loading view instead of the message.
    monedero->PanelMsjMonedero(true, "Sin saldo", {"Atras", "Reintentar"}, {[&] { ++izquierda; }, [&] { ++derecha; }},
                               {false, true}, false);
    EXPECT_TRUE(m.ui.IsActiveSelf(kPopup));
    EXPECT_TRUE(m.ui.IsActiveSelf(kMensaje));
    EXPECT_FALSE(m.ui.IsActiveSelf(kCarga));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"), "Sin saldo");
    // With at least one button visible the text moves up by 100 to make room for it.
    EXPECT_FLOAT_EQ(m.ui.Get("Canvas/panel_msg_monedero/mensaje/texto_msg")->transform().localPosition.y, 100);
    // A hidden button still gets its caption and action.
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje/btn_left_msg"));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/btn_left_msg"), "Atras");
    // The right button is clicked through the scene, while the hidden left one is pressed on its
    // component. Separate counters show that the two actions are not swapped.
    m.ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    m.ui.GetComponent<engine::ui::Button>("Canvas/panel_msg_monedero/mensaje/btn_left_msg")->Press();
    EXPECT_EQ(derecha, 1);
    EXPECT_EQ(izquierda, 1);

    // A second message replaces the actions; with no button the text is centred.
    monedero->PanelMsjMonedero(true, "Listo", {"", ""}, {[&] { ++izquierda; }, {}}, {false, false}, false);
    // The right button now has an empty action. Pressing it must do nothing, neither run the
    // action of the earlier message nor fail on the empty function.
    m.ui.GetComponent<engine::ui::Button>("Canvas/panel_msg_monedero/mensaje/btn_right_msg")->Press();
    EXPECT_EQ(derecha, 1);
    EXPECT_FLOAT_EQ(m.ui.Get("Canvas/panel_msg_monedero/mensaje/texto_msg")->transform().localPosition.y, 0);

    // The loading view animates the client's frames.
    monedero->PanelMsjMonedero(true, "Transfiriendo...", {}, {}, {}, true);
    EXPECT_FALSE(m.ui.IsActiveSelf(kMensaje));
    EXPECT_TRUE(m.ui.IsActiveSelf(kCarga));
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Transfiriendo...");
    // Showing the view only starts the animation. Some frames have to pass before it puts its
    // first picture in place.
    m.ui.AdvanceSeconds(0.1);
    EXPECT_TRUE(m.ui.GetComponent<engine::ui::RawImage>("Canvas/panel_msg_monedero/cargando/img_gif")->texture);
    EXPECT_TRUE(monedero->gif_ie.IsRunning());

    monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
    EXPECT_FALSE(m.ui.IsActiveSelf(kPopup));
    // Hiding switches off the loading view itself and not just the popup around it, and stops the
    // animation so that it does not run on unseen.
    EXPECT_FALSE(m.ui.IsActiveSelf(kCarga));
    EXPECT_FALSE(monedero->gif_ie.IsRunning());
}

TEST(Monedero_class, TheLoadingViewStartsItsFramesAgainEachTimeItShows) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    auto* imagen = m.ui.GetComponent<engine::ui::RawImage>("Canvas/panel_msg_monedero/cargando/img_gif");
    // A reference to the server's own list, so clearing that list further down empties this one
    // too, and it must not be indexed after that.
    const auto& frames = m.servidor->list_gift;
    ASSERT_GE(frames.size(), 3u);
    monedero->PanelMsjMonedero(true, "Cargando...", {}, {}, {}, true);
    // Four frames are enough for the animation to have moved off its first picture, without which
    // the restart checked below would prove nothing.
    m.ui.Step(4);
    EXPECT_NE(imagen->texture, frames[0]);
    monedero->PanelMsjMonedero(true, "Listo", {"", "Aceptar"}, {{}, {}}, {false, true}, false);
    // Keeps the picture on which the animation stopped. Three more frames must leave it unchanged.
    const auto quieta = imagen->texture;
    m.ui.Step(3);
    EXPECT_EQ(imagen->texture, quieta);  // stopped with the message
    EXPECT_FALSE(monedero->gif_ie.IsRunning());
    monedero->PanelMsjMonedero(true, "Cargando...", {}, {}, {}, true);
    m.ui.Step();
    // One frame after showing again the first picture is back, so the animation restarts and does
    // not resume where it stopped.
    EXPECT_EQ(imagen->texture, frames[0]);

    // Without frames the view shows none and nothing fails.
    m.servidor->list_gift.clear();
    // The last picture would otherwise stay in the image and look like a frame shown from the
    // empty list.
    imagen->texture = nullptr;
    monedero->PanelMsjMonedero(true, "Cargando...", {}, {}, {}, true);
    m.ui.Step(3);
    EXPECT_FALSE(imagen->texture);
}

// The wallet stays shut for a whole second after a debited bet, on the monotonic clock.
TEST(Monedero_class, TheWalletButtonOpensOnlyASecondAfterTheLastBet) {
    MaquinaDePrueba m;
    // The wait counts from a debited bet, so there must be credit for the three bets the rows
    // place.
    m.credito->AgregarCredito(10, TipoMoneda::Virtual);
    constexpr const char* kPanel = "Canvas/panel_monedero";
    struct Paso {
        double despues;  // seconds after the bet
        bool abierto;
    };
    // The half second is refused and the other two waits are long enough. The row of 60.5 seconds
    // guards against comparing only the seconds within a minute, where it would look like 0.5 and
    // keep the wallet shut.
    for (const Paso& p : {Paso{0.5, false}, Paso{1.5, true}, Paso{60.5, true}}) {
        SCOPED_TRACE(p.despues);
        m.Apostar("btn_uva");
        // Read right after the bet, so the check below can confirm that the clock really moved as
        // far as the row asks before the button is pressed.
        const auto apostado = engine::Time::unscaledTimeUs();
        m.ui.AdvanceSeconds(p.despues);
        ASSERT_GE(engine::Time::unscaledTimeUs() - apostado, static_cast<std::int64_t>(p.despues * 1e6));
        m.ui.Press("Canvas/Monedero");
        EXPECT_EQ(m.ui.IsActiveSelf(kPanel), p.abierto);
        // The button and the panel trade places: the button hides when the wallet opens and stays
        // when the press is refused.
        EXPECT_EQ(m.ui.IsActiveSelf("Canvas/Monedero"), !p.abierto);
        if (p.abierto) {
            EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/cargando"));
            EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Cargando...");
        }
        // Runs in the refused row too, where the wallet is already closed. Closing it again must
        // leave the button visible, and every row then starts from the same state.
        m.ui.GetComponent<Monedero_class>("scripts_y_otros")->Panel_monedero("cerrar");
        EXPECT_FALSE(m.ui.IsActiveSelf(kPanel));
        EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/Monedero"));
    }
}

TEST(Monedero_class, FirstFrameChecksTheTermsMutesAndNamesTheCurrency) {
    MaquinaDePrueba m;
    // The scene as the fixture composes it does not ask for the terms, so the wallet starts
    // closed.
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_monedero"));
    EXPECT_EQ(m.Texto("Canvas/panel_monedero/cabecera/txtTipoMoneda"), "Guaraníes");  // game type 1

    // Never accepted: the next machine scene opens on the terms. It also starts muted and in dollars.
    engine::PlayerPrefs::DeleteAll();
    // With the stored preferences gone there is no accepted version to match this one, which is
    // what makes the wallet open on the terms.
    m.config->versionTerminosCondiciones = "3";
    m.datos->estadoSonido = false;
    // The game type decides the currency caption: 6 gives dollars here, and 5 gives guaraníes in
    // the second load below.
    m.datos->idJuego = 6;
    // A static member, so it survives scene loads. It starts as true so that the false found after
    // the load must come from the wallet's first frame. The second load then finds false and ends
    // on true, with the mixer back at 0.
    Monedero_class::isPlaySoundGame = true;
    m.ui.LoadScene(kMachineSceneIndex);
    m.ui.Step();
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/panel_monedero"));
    // The terms open the panel without hiding the wallet button, unlike an opening by the button
    // itself.
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/Monedero"));
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_monedero/panel_opciones"));
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/panel_monedero/panelTerminosCondiciones"));
    EXPECT_EQ(m.Texto("Canvas/panel_monedero/cabecera/txtTipoMoneda"), "Dólares");
    // The mixer's lowest level in this test, used as mute, while 0 is full volume.
    EXPECT_EQ(engine::audio::AudioMixer::Main().Level("master"), -80);
    EXPECT_FALSE(Monedero_class::isPlaySoundGame);

    // The toggle of a later machine scene starts from where the last one left the sound.
    m.datos->idJuego = 5;
    m.ui.LoadScene(kMachineSceneIndex);
    m.ui.Step();
    EXPECT_EQ(engine::audio::AudioMixer::Main().Level("master"), 0);
    EXPECT_TRUE(Monedero_class::isPlaySoundGame);
    EXPECT_EQ(m.Texto("Canvas/panel_monedero/cabecera/txtTipoMoneda"), "Guaraníes");
    // The mixer is shared by the whole process, so its level is put back for the tests that
    // follow.
    engine::audio::AudioMixer::Main().Reset();
}

TEST(Monedero_class, PanelSlidesTriggerTheIncomingAndTheOutgoingPanel) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    std::vector<engine::Ref<engine::fx::Animator>> paneles;
    for (int i = 0; i < 3; ++i)
        paneles.emplace_back(
            engine::GameObject::Create("panel_" + std::to_string(i))->AddComponent<engine::fx::Animator>());
    using D = Monedero_class::DireccionAnimacionPanel;
    // The first index is the panel that comes in and the second the one that goes out. The
    // outgoing panel leaves on the opposite side: panel 2 appears from the right while panel 0
    // hides to the left.
    monedero->CambiarPanelAnimacion(paneles, D::Derecha, {2, 0});
    // A single index brings a panel in and sends none out, so no hiding trigger may be set, least
    // of all on the incoming panel itself.
    monedero->CambiarPanelAnimacion(paneles, D::Izquierda, {1});
    EXPECT_TRUE(paneles[2]->IsTriggerSet("apareceDer"));
    EXPECT_TRUE(paneles[0]->IsTriggerSet("ocultarIzq"));
    EXPECT_TRUE(paneles[1]->IsTriggerSet("apareceIzq"));
    EXPECT_FALSE(paneles[1]->IsTriggerSet("ocultarDer"));
    monedero->CambiarPanelAnimacion(paneles, D::Izquierda, {0, 7});  // an index without a panel only logs
    // The missing panel 7 does not stop the valid one, so panel 0 still gets its trigger.
    EXPECT_TRUE(paneles[0]->IsTriggerSet("apareceIzq"));
}

TEST(Monedero_class, AccountStateAndContactsFromTheBalance) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    auto* activar = engine::GameObject::Create("btnActivarCuenta")->AddComponent<engine::ui::Button>();
    // The button is made here and assigned straight to the wallet's field, which gives the test a
    // control whose state it can read.
    monedero->btnActivarCuenta = activar;
    struct Caso {
        int estado;
        const char* nombre;
        engine::ui::Color color;
        bool activable;
    };
    // States 0 to 4 each have their own name and colour, and a number outside them, such as 7, is
    // treated like 0. Activation is offered except while the account is being verified or once it
    // is verified.
    const Caso casos[] = {
        {0, "No validado", {0.5f, 0.5f, 0.5f, 1}, true},
        {1, "Verificando", {0.6981132f, 0.6116213f, 0, 1}, false},
        {2, "Rechazado", {1, 0, 0, 1}, true},
        {3, "Verificado", {0, 0.5377358f, 0.002936435f, 1}, false},
        {4, "Bloqueado", {0, 0, 0, 1}, true},
        {7, "No validado", {0.5f, 0.5f, 0.5f, 1}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        m.datos->estadoUsuario = c.estado;
        // The state is read from the data object on each call, so changing the number and calling
        // again is enough.
        monedero->VerificarEstadoCuenta();
        EXPECT_EQ(m.Texto("Canvas/panel_monedero/cabecera/inputEstadoCuenta"), c.nombre);
        const auto color =
            m.ui.GetComponent<engine::ui::Image>("Canvas/panel_monedero/cabecera/inputEstadoCuenta")->color;
        EXPECT_FLOAT_EQ(color.r, c.color.r);
        EXPECT_FLOAT_EQ(color.g, c.color.g);
        EXPECT_FLOAT_EQ(color.b, c.color.b);
        EXPECT_EQ(activar->interactable, c.activable);
    }

    auto* carga = engine::GameObject::Create("contactos_text_c_b")->AddComponent<engine::ui::Text>();
    auto* extraccion = engine::GameObject::Create("contactos_text_e_b")->AddComponent<engine::ui::Text>();
    monedero->contactos_text_c_b = carga;
    monedero->contactos_text_e_b = extraccion;
    // The tags are dropped and their text is kept, and both contact fields receive the same
    // result.
    monedero->GenerarContactos("<p><b>Soporte</b> 0981 000 000</p>");
    EXPECT_EQ(carga->text, "Soporte 0981 000 000\r\n\r\n\n");  // the paragraph ends in its own breaks
    EXPECT_EQ(extraccion->text, carga->text);
}

TEST(Monedero_class, BalanceRefreshWordsAndTheLoadingPopup) {
    MaquinaDePrueba m;
    auto* monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
    // A message with a button is put up first, so the calls below have something they could
    // wrongly change.
    monedero->PanelMsjMonedero(true, "Antes", {"", "Aceptar"}, {{}, {}}, {false, true}, false);
    // A word the method does not know leaves the popup as it was.
    monedero->Panel_actualizar_val_credi("otra", "");
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"), "Antes");
    monedero->Panel_actualizar_val_credi("cerrar", "");
    // Only the text changes: the message view stays, with its button.
    EXPECT_EQ(m.Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"), "Cargando...");
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje/btn_right_msg"));
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/cargando"));
    // This word shows the loading view in full and hides the message view, where "cerrar" only
    // replaced the text.
    monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/cargando"));
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje"));
}

}  // namespace
}  // namespace karuvel::test
