/*
 * Builds the notification interface under a canvas in one pass and hands the pieces to three
 * components on one root object. Notification gets the badge, the menu and a row template,
 * PushNotification the toast and its zone, InAppNotification the card and its zone. The components
 * are created first and linked as the pieces appear: the toasts point to the centre, and the
 * centre to the cards. The menu and the templates are left inactive, so after the call the badge
 * is what shows.
 */
#include "scenes/NotificationsPrefab.h"

#include "messaging/InAppNotification.h"
#include "messaging/Notification.h"
#include "messaging/PushNotification.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/SceneParts.h"

#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using parts::Caja;

engine::ui::Color Gris(float v, float a = 1) { return {v, v, v, a}; }

// Starts empty and, unlike parts::Texto, aligns left by default. It returns the Text, so callers
// go through gameObject() to place it.
engine::ui::Text* Etiqueta(const std::string& nombre, GameObject* padre, int tamano,
                           engine::ui::TextAnchor alineado = engine::ui::TextAnchor::MiddleLeft) {
    return parts::Texto(nombre, padre, {}, tamano, alineado);
}

// A button with its caption as its one child.
GameObject* Boton(const std::string& nombre, GameObject* padre, const std::string& leyenda) {
    GameObject* boton = Caja(nombre, padre, {0.2f, 0.45f, 0.8f, 1});
    boton->AddComponent<engine::ui::Button>();
    Layout::Stretch(Etiqueta("leyenda", boton, 34, engine::ui::TextAnchor::MiddleCenter)->gameObject());
    boton->GetComponentInChildren<engine::ui::Text>(true)->text = leyenda;
    return boton;
}

}  // namespace

void CreateNotifications(GameObject* canvas) {
    GameObject* raiz = GameObject::Create("notificaciones", canvas);
    Layout::Stretch(raiz);
    auto* centro = raiz->AddComponent<Notification>();
    auto* toasts = raiz->AddComponent<PushNotification>();
    auto* tarjetas = raiz->AddComponent<InAppNotification>();

    // The badge with the pending count, in the upper right corner.
    GameObject* insignia = Caja("insignia", raiz, {0.85f, 0.1f, 0.1f, 1});
    Layout::Place(insignia, {1, 1}, {70, 70}, {-20, -20}, {1, 1});
    auto* cuenta = Etiqueta("cuenta", insignia, 34, engine::ui::TextAnchor::MiddleCenter);
    Layout::Stretch(cuenta->gameObject());
    cuenta->text = '0';  // a char: g++ 12's -Wrestrict misfires on "0"
    centro->txtPendingNotification = cuenta;

    // The menu: a list of rows that scrolls, in a box over the dimmed screen, which takes the presses
    // that miss the box.
    GameObject* menu = Caja("menu_notificaciones", raiz, Gris(0, 0.6f));
    Layout::Stretch(menu);
    GameObject* caja = Caja("caja", menu, Gris(0.08f, 0.95f));
    // Stretch takes its margins as left, bottom, right, top: the box stays 40 from the sides and
    // 200 from the top and bottom.
    Layout::Stretch(caja, 40, 200, 40, 200);
    auto* titulo = Etiqueta("titulo", caja, 48, engine::ui::TextAnchor::MiddleCenter);
    Layout::Place(titulo->gameObject(), {0.5f, 1}, {900, 100}, {0, 0}, {0.5f, 1});
    titulo->text = "Notificaciones";
    GameObject* lista = GameObject::Create("lista", caja);
    // The top margin of 110 clears the title, which is 100 high.
    Layout::Stretch(lista, 20, 20, 20, 110);
    auto* scroll = lista->AddComponent<engine::ui::ScrollRect>();
    GameObject* contenido = GameObject::Create("contenido", lista);
    scroll->content = Layout::Place(contenido, {0.5f, 1}, {960, 1400}, {0, 0}, {0.5f, 1});
    menu->SetActive(false);
    centro->menuNotification = menu;
    centro->parentContentRow = contenido;

    // The row template hangs from the root and not from the content, so the list holds no row
    // until one is put there.
    GameObject* fila = Caja("fila_notificacion", raiz, Gris(0.3f));
    Layout::Place(fila, {0.5f, 1}, {960, 180});
    fila->AddComponent<engine::ui::Button>();
    Layout::Stretch(Etiqueta("texto", fila, 32)->gameObject(), 20, 50, 20, 10);
    // In a row 180 high the date takes 10 to 50 from the bottom and the text 50 to 170, so the two
    // do not overlap.
    Layout::Stretch(Etiqueta("fecha", fila, 26, engine::ui::TextAnchor::LowerRight)->gameObject(), 20, 10, 20, 130);
    fila->SetActive(false);
    centro->spawnedRow = fila;

    // Toasts along the top: title, body, then the close and the open button.
    GameObject* zonaToasts = GameObject::Create("toasts", raiz);
    Layout::Place(zonaToasts, {0.5f, 1}, {1000, 220}, {0, -100}, {0.5f, 1});
    GameObject* toast = Caja("toast", raiz, Gris(0.15f, 0.95f));
    // With no margins the toast fills whatever parent it is given; under the toast zone that is
    // 1000 by 220.
    Layout::Stretch(toast);
    toast->AddComponent<engine::fx::Animator>();
    // The right margin of 260 keeps both texts clear of the buttons, the wider of which ends 210
    // from the edge. Title and body meet 120 above the bottom.
    Layout::Stretch(Etiqueta("titulo", toast, 38)->gameObject(), 20, 120, 260, 10);
    Layout::Stretch(Etiqueta("cuerpo", toast, 30)->gameObject(), 20, 10, 260, 100);
    Layout::Place(Boton("btn_cerrar", toast, "X"), {1, 1}, {90, 90}, {-10, -10}, {1, 1});
    Layout::Place(Boton("btn_abrir", toast, "Ver"), {1, 0}, {200, 90}, {-10, 10}, {1, 0});
    toast->SetActive(false);
    toasts->notification = centro;
    toasts->pushNotificationObj = toast;
    toasts->parentNotificationObj = zonaToasts;

    // In-app cards: child 0 the title, child 1 the text, child 2 the button.
    GameObject* zonaTarjetas = Caja("tarjetas", raiz, Gris(0, 0.6f));
    Layout::Stretch(zonaTarjetas);
    GameObject* tarjeta = Caja("tarjeta", raiz, Gris(0.95f));
    Layout::Centre(tarjeta, {800, 500});
    auto* tituloTarjeta = Etiqueta("titulo", tarjeta, 44, engine::ui::TextAnchor::MiddleCenter);
    Layout::Place(tituloTarjeta->gameObject(), {0.5f, 1}, {760, 100}, {0, -20}, {0.5f, 1});
    tituloTarjeta->color = engine::ui::kBlack;
    auto* textoTarjeta = Etiqueta("texto", tarjeta, 34, engine::ui::TextAnchor::MiddleCenter);
    // The text sits 10 clear of its neighbours: the title ends 120 below the top against a margin
    // of 130, the button 140 above the bottom against 150.
    Layout::Stretch(textoTarjeta->gameObject(), 30, 150, 30, 130);
    textoTarjeta->color = engine::ui::kBlack;
    Layout::Place(Boton("boton", tarjeta, ""), {0.5f, 0}, {360, 110}, {0, 30}, {0.5f, 0});
    tarjeta->SetActive(false);
    // The zone is a veil over the whole screen, so it must be off while no card is up.
    zonaTarjetas->SetActive(false);
    tarjetas->inAppNotificationObj = tarjeta;
    tarjetas->parentNotification = zonaTarjetas;
    centro->inAppNotification = tarjetas;
}

}  // namespace karuvel
