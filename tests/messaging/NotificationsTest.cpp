// The notification centre, toasts and in-app cards in the composed machine scene: the per-user store
// of received messages and the pending count, rows and their links, toasts opened and closed by
// pointer and by code, and the cards.

#include "../machine/MaquinaDePrueba.h"
#include "messaging/InAppNotification.h"
#include "messaging/Notification.h"
#include "messaging/PushNotification.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Pointer.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

using engine::json::Json;

Json Mensaje(int id, const std::string& texto, const std::string& link = "") {
    Json m{{"id_nc", std::to_string(id)},
           {"titulo_nc", "Aviso"},
           {"mensaje_nc", texto},
           {"fecha_nc", "2026-12-24 18:05:09"}};
    if (!link.empty()) m["link"] = link;
    return m;
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recorder = std::make_unique<engine::device::RecordingBrowser>();
        browser = recorder.get();
        engine::device::Browser::Install(std::move(recorder));
        engine::device::WebView::Get().Close();
        centro = m.ui.GetComponent<Notification>("Canvas/notificaciones");
        toasts = m.ui.GetComponent<PushNotification>("Canvas/notificaciones");
        tarjetas = m.ui.GetComponent<InAppNotification>("Canvas/notificaciones");
        ASSERT_TRUE(centro && toasts && tarjetas);
    }
    void TearDown() override {
        engine::device::WebView::Get().Close();
        engine::device::Browser::Install(nullptr);
    }

    // The centre built from these messages of the user login, as a fresh scene starts it.
    void Construir(const Json& mensajes) {
        m.datos->notificationesCliente = mensajes;
        centro->SetCountPendingNotification(0);
        centro->InitializedNotification();
    }
    std::vector<int> Guardados() const { return Notification::StoredIds(); }
    engine::GameObject* Fila(int id) const {
        auto it = centro->rowObject.find(id);
        return it == centro->rowObject.end() ? nullptr : it->second.Get();
    }
    std::string TextoFila(int id, int hijo) const {
        return Fila(id)->GetChild(hijo)->GetComponent<engine::ui::Text>()->text;
    }

    MaquinaDePrueba m;
    Notification* centro{nullptr};
    PushNotification* toasts{nullptr};
    InAppNotification* tarjetas{nullptr};
    engine::device::RecordingBrowser* browser{nullptr};
};

TEST_F(NotificationsTest, PendingCountFollowsTheStoreOfReceivedMessagesPerUser) {
    EXPECT_EQ(m.Texto("Canvas/notificaciones/insignia/cuenta"), "0");

    // First build on this device: every message is pending, and the store then holds every id.
    Construir(Json::array({Mensaje(1, "a"), Mensaje(2, "b"), Mensaje(3, "c")}));
    EXPECT_EQ(centro->CountPendingNotification(), 3);
    EXPECT_EQ(m.Texto("Canvas/notificaciones/insignia/cuenta"), "3");
    EXPECT_EQ(Guardados(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Notification::StoreKey(), std::string("localNotification") + kCiUsuario);

    // The same messages again: nothing new.
    Construir(Json::array({Mensaje(1, "a"), Mensaje(2, "b"), Mensaje(3, "c")}));
    EXPECT_EQ(centro->CountPendingNotification(), 0);
    EXPECT_EQ(Guardados(), (std::vector<int>{1, 2, 3}));

    // One new among old ones: one pending; ids the server no longer sends are forgotten.
    Construir(Json::array({Mensaje(2, "b"), Mensaje(4, "d")}));
    EXPECT_EQ(centro->CountPendingNotification(), 1);
    EXPECT_EQ(Guardados(), (std::vector<int>{2, 4}));

    // Another user on the same device has a store of their own.
    m.datos->User.ciUsu = "999";
    Construir(Json::array({Mensaje(2, "b")}));
    EXPECT_EQ(centro->CountPendingNotification(), 1);
    m.datos->User.ciUsu = kCiUsuario;
    EXPECT_EQ(Guardados(), (std::vector<int>{2, 4}));

    // Messages without a readable id or date are skipped, not fatal.
    Construir(Json::array({Json{{"id_nc", "x"}, {"fecha_nc", "2026-01-01"}}, Json{{"id_nc", "7"}, {"fecha_nc", "ayer"}},
                           Mensaje(5, "e")}));
    EXPECT_EQ(centro->CountPendingNotification(), 1);
    EXPECT_EQ(Guardados(), (std::vector<int>{5}));
}

TEST_F(NotificationsTest, ADamagedStoreReadsAsEmptyAndIsWrittenAnew) {
    for (const char* damaged : {"{no es json", "[1,2]", "{\"structNotifications\":5}"}) {
        engine::PlayerPrefs::SetString(Notification::StoreKey(), damaged);
        Construir(Json::array({Mensaje(8, "a"), Mensaje(9, "b")}));
        EXPECT_EQ(centro->CountPendingNotification(), 2) << damaged;
        EXPECT_EQ(Guardados(), (std::vector<int>{8, 9})) << damaged;
    }
}

TEST_F(NotificationsTest, RowsShowTextDateAndAShortenedLinkThatOpensWhole) {
    const std::string treinta = "https://club.example/abcdefghi";      // 30 characters: whole
    const std::string largo = "https://club.example/ñandú/promo?x=1";  // cut by characters
    Construir(Json::array({Mensaje(1, "Hola", treinta), Mensaje(2, "Promo", largo), Mensaje(3, "Sin enlace"),
                           Mensaje(4, "Malo", "javascript:alert(1)")}));
    ASSERT_EQ(treinta.size(), 30u);
    EXPECT_EQ(TextoFila(1, 0), "Hola\n<color=blue><u>" + treinta + "</u></color>");
    EXPECT_EQ(TextoFila(1, 1), "24/12/2026 18:05:09");
    EXPECT_EQ(TextoFila(2, 0), "Promo\n<color=blue><u>https://club.example/ñandú/pr...</u></color>");
    EXPECT_EQ(TextoFila(3, 0), "Sin enlace\n<color=blue><u></u></color>");
    EXPECT_EQ(Fila(1)->GetComponent<engine::ui::Image>()->color, engine::ui::Color::FromBytes(230, 149, 35));

    centro->OpenNotificationMenu();
    engine::ui::Pointer::ClickOn(Fila(2));
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), largo);
    EXPECT_FALSE(m.ui.LogContains("ñandú/promo"));  // only the scheme and host reach the log

    // A row without a link ignores clicks; a link that is not a web address is never opened.
    engine::device::WebView::Get().Close();
    const auto antes = browser->Opened().size();
    engine::ui::Pointer::ClickOn(Fila(3));
    engine::ui::Pointer::ClickOn(Fila(4));
    EXPECT_EQ(browser->Opened().size(), antes);

    // Building again keeps one row per id, with one click action.
    Construir(Json::array({Mensaje(2, "Promo nueva", largo)}));
    EXPECT_EQ(centro->notifications.size(), 4u);
    EXPECT_EQ(TextoFila(2, 0).substr(0, 11), "Promo nueva");
    EXPECT_EQ(Fila(2)->GetComponent<engine::ui::Button>()->onClick.RuntimeListenerCount(), 1);
}

TEST_F(NotificationsTest, OpeningTheMenuClearsTheBadgeOnly) {
    Construir(Json::array({Mensaje(1, "a"), Mensaje(2, "b")}));
    centro->OpenNotificationMenu();
    EXPECT_TRUE(centro->isOpenMenu);
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/notificaciones/menu_notificaciones"));
    EXPECT_EQ(m.Texto("Canvas/notificaciones/insignia/cuenta"), "0");
    EXPECT_EQ(Fila(1)->GetComponent<engine::ui::Image>()->color, engine::ui::Color::FromBytes(230, 149, 35));
    centro->CloseNotificationMenu();
    EXPECT_FALSE(centro->isOpenMenu);
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/notificaciones/menu_notificaciones"));
}

TEST_F(NotificationsTest, ToastsShowCutBodiesAndCloseByPointerOrByCode) {
    engine::GameObject* zona = m.ui.Get("Canvas/notificaciones/toasts");
    m.ui.Step();
    const std::string treintaYUno = "ñandú " + std::string(25, 'x');  // 31 characters, 33 bytes
    toasts->Show(1, "Premio", treintaYUno, "");
    toasts->Show(2, "Club", treintaYUno + "y", "https://club.example/x");
    ASSERT_EQ(zona->childCount(), 2);
    auto cuerpo = [](engine::GameObject* toast) { return toast->GetChild(1)->GetComponent<engine::ui::Text>()->text; };
    EXPECT_EQ(cuerpo(zona->GetChild(0)), treintaYUno);
    EXPECT_EQ(cuerpo(zona->GetChild(1)), "ñandú " + std::string(24, 'x') + "...");

    // The same id again replaces its toast.
    toasts->Show(2, "Club", "otra", "https://club.example/x");
    m.ui.Step();
    ASSERT_EQ(zona->childCount(), 2);
    EXPECT_EQ(cuerpo(toasts->listPushNotifications[2].Get()), "otra");

    // Closing one toast by its button leaves the other.
    engine::ui::Pointer::ClickOn(toasts->listPushNotifications[1]->GetChild(2));
    m.ui.Step();
    EXPECT_EQ(zona->childCount(), 1);
    EXPECT_EQ(toasts->listPushNotifications.count(1), 0u);

    // The open button opens the centre and the toast's link, and removes every toast.
    engine::ui::Pointer::ClickOn(toasts->listPushNotifications[2]->GetChild(3));
    m.ui.Step();
    EXPECT_TRUE(centro->isOpenMenu);
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), "https://club.example/x");
    EXPECT_EQ(zona->childCount(), 0);

    // While the menu is open no toast shows; closed, an id used before can be used again.
    toasts->Show(1, "Premio", "a", "");
    EXPECT_TRUE(toasts->listPushNotifications.empty());
    centro->CloseNotificationMenu();
    toasts->Show(1, "Premio", "a", "");
    engine::device::WebView::Get().Close();
    engine::ui::Pointer::ClickOn(toasts->listPushNotifications[1]->GetChild(3));
    EXPECT_FALSE(engine::device::WebView::Get().IsOpen());  // no link: only the centre opens
    EXPECT_TRUE(centro->isOpenMenu);

    centro->CloseNotificationMenu();
    toasts->Show(3, "x", "y", "");
    toasts->RemoveNotification(3);
    m.ui.Step();
    EXPECT_EQ(zona->childCount(), 0);
}

TEST_F(NotificationsTest, InAppCardsFromSamplesShowAndJsonMessages) {
    engine::GameObject* zona = m.ui.Get("Canvas/notificaciones/tarjetas");
    // The two samples are placed on the first frame, the area still hidden.
    ASSERT_EQ(zona->childCount(), 2);
    EXPECT_FALSE(zona->activeSelf());
    EXPECT_EQ(zona->GetChild(0)->GetChild(1)->GetComponent<engine::ui::Text>()->text, "El mejor");
    engine::ui::Pointer::ClickOn(zona->GetChild(1)->GetChild(2));  // hidden: nothing happens
    zona->SetActive(true);
    engine::ui::Pointer::ClickOn(zona->GetChild(1)->GetChild(2));
    EXPECT_TRUE(m.ui.LogContains("Accion"));
    zona->SetActive(false);

    int pulsado = 0;
    centro->ShowInAppNotification("Bono", "Tienes un bono", "", "Ver", [&] { ++pulsado; }, {});
    EXPECT_TRUE(zona->activeSelf());
    ASSERT_EQ(zona->childCount(), 3);
    engine::GameObject* tarjeta = zona->GetChild(2);
    EXPECT_EQ(tarjeta->GetChild(0)->GetComponent<engine::ui::Text>()->text, "Bono");
    EXPECT_EQ(tarjeta->GetChild(2)->GetComponent<engine::ui::Button>()->Caption()->text, "Ver");
    engine::ui::Pointer::ClickOn(tarjeta->GetChild(2));
    EXPECT_EQ(pulsado, 1);

    // A card from a message is kept, not shown; its action hides the area and opens a web link only.
    auto card =
        centro->AddInAppNotification(Json{{"titulo", "Hola"}, {"boton", "Abrir"}, {"link", "https://x.example/p"}});
    EXPECT_EQ(card.title, "Hola");
    EXPECT_EQ(card.description, "");
    EXPECT_EQ(card.link, "");
    ASSERT_EQ(tarjetas->listNotification.size(), 1u);
    tarjetas->listNotification[0].buttonAction();
    EXPECT_FALSE(zona->activeSelf());
    EXPECT_EQ(engine::device::WebView::Get().CurrentUrl(), "https://x.example/p");
    const auto antes = browser->Opened().size();
    centro->AddInAppNotification(Json{{"link", "file:///etc/passwd"}}).buttonAction();
    EXPECT_EQ(browser->Opened().size(), antes);
}

}  // namespace
}  // namespace karuvel::test
