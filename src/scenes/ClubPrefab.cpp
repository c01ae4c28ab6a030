/*
 * Builds the club panel and ties it to the club component, the wallet and the cabinet's club
 * button. ComposeClub lays the panel out from top to bottom and leaves the points table to
 * TablaPuntos, which also makes the row template. A press travels from a trigger or button through
 * a closure that holds a Ref to the club, so it does nothing once the club is gone. Creation order
 * fixes the child order listed in the header, so new children have to respect it.
 */
#include "scenes/ClubPrefab.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/WalletWidgets.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wallet/Table_Group.h"

#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;
using namespace wallet_widgets;

constexpr float kAltoFila = 110;
constexpr float kAnchoPuntos = 480;

// A club action on a panel button, skipped once the club is gone.
std::function<void(Monedero_class&)> EnClub(engine::Ref<Club_veralto> club, void (Club_veralto::*accion)()) {
    // The wallet argument is part of the button's signature and is ignored here. The Ref is tested
    // at press time, not when the button is built.
    return [club, accion](Monedero_class&) {
        if (club) (club.Get()->*accion)();
    };
}

// Headings and rows both go through this helper, which keeps their columns aligned. The points
// text is created first because it has to be child 0 of a row.
void Columnas(GameObject* fila, const std::string& puntos, const std::string& fecha, int tamano) {
    Texto("columna0", fila, puntos, 0, 0, kAnchoPuntos, kAltoFila, tamano);
    Texto("columna1", fila, fecha, kAnchoPuntos, 0, kAncho - kAnchoPuntos, kAltoFila, tamano);
}

// The headings start at 790 and are 110 high, so they end at 900, exactly where the table begins.
void TablaPuntos(GameObject* panel, Club_veralto* club) {
    GameObject* columnas = GameObject::Create("columnas", panel);
    Layout::PlaceFromTop(columnas, kMargen, 790, kAncho, kAltoFila);
    Columnas(columnas, "Puntos", "Vencen el", 40);
    GameObject* tabla = GameObject::Create("tabla_puntos", panel);
    Layout::PlaceFromTop(tabla, kMargen, 900, kAncho, 640);
    auto* grupo = tabla->AddComponent<Table_Group>();
    // The template lives beside the table, hidden, in a holder placed as the table is: a copy keeps
    // its place relative to its parent, so under the table it lands at the table's top. The table holds
    // only the rows made from it.
    GameObject* plantillas = GameObject::Create("plantillas", panel);
    Layout::PlaceFromTop(plantillas, kMargen, 900, kAncho, 640);
    plantillas->SetActive(false);
    GameObject* fila = GameObject::Create("fila_punto", plantillas);
    Layout::PlaceFromTop(fila, 0, 0, kAncho, kAltoFila);
    Columnas(fila, "0", "", 38);
    grupo->fila = fila;
    // Rows step by 120, their 110 plus a gap of 10: five rows take 590 of the table's 640.
    grupo->altoFila = kAltoFila + 10;
    club->ref_table_group = grupo;
    club->row_punto = fila;
}

}  // namespace

void ComposeClub(GameObject* canvas, Club_veralto* club, Monedero_class* monedero, GameObject* botonClub) {
    // Entries are numbered in the order they are added, so 0 is the press and 1 the release; the
    // EntryAt calls below depend on it.
    auto* trigger = botonClub->AddComponent<engine::ui::EventTrigger>();
    trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
    trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
    engine::Ref<Club_veralto> ref(club);
    trigger->EntryAt(0)->callback.AddPersistentListener(
        "AbrirPanelClub",
        [ref] {
            if (ref) ref->AbrirPanelClub();
        },
        engine::ui::kListenerRuntimeOnly, club);
    // The release has a listener that does nothing: the panel opens on the press alone.
    trigger->EntryAt(1)->callback.AddPersistentListener("AbrirPanelClub", [] {});
    club->btn_club = trigger;

    GameObject* panel = Panel("panel_club_veralto", canvas, kFondo, false);
    Texto("titulo", panel, "CLUB VERALTO", kMargen, 50, kAncho, 110, 68);
    GameObject* moneda = GameObject::Create("nivel_fidelidad_img", panel);
    Layout::PlaceFromTop(moneda, (Layout::kReferenceWidth - 220) / 2, 190, 220, 220);
    club->nivel_fidelidad_img = moneda->AddComponent<engine::ui::Image>();
    club->nivel_fidelidad_text = Texto("nivel_fidelidad_text", panel, "", kMargen, 430, kAncho, 90, 52);
    Texto("etiqueta_puntos", panel, "Puntos acumulados", kMargen, 560, kAncho, 70, 40);
    club->text_puntos = Texto("text_puntos", panel, "0", kMargen, 630, kAncho, 120, 80);
    TablaPuntos(panel, club);
    club->monedas = {engine::ui::Sprite{"moneda_bronce", Color::FromBytes(205, 127, 50), "BRONCE"},
                     engine::ui::Sprite{"moneda_plata", Color::FromBytes(192, 192, 192), "PLATA"},
                     engine::ui::Sprite{"moneda_oro", Color::FromBytes(255, 205, 0), "ORO"},
                     engine::ui::Sprite{"moneda_platino", Color::FromBytes(229, 228, 226), "PLATINO"}};

    // Two buttons and the 40 between them fill kAncho exactly.
    const float medio = (kAncho - 40) / 2;
    Boton("btn_ir_club", panel, "Ir al club", kMargen, 1570, medio, 140, monedero,
          EnClub(ref, &Club_veralto::OpenUrlClubVeralto));
    Boton("btn_promociones", panel, "Promociones", kMargen + medio + 40, 1570, medio, 140, monedero,
          EnClub(ref, &Club_veralto::CompraBonos));
    // Panel_Club_Veralto takes an argument, which EnClub's pointer to a method without parameters
    // cannot carry, so this button and the next use lambdas with the same Ref test.
    Boton("btn_nuestra_web", panel, "Nuestra web", kMargen, 1740, medio, 140, monedero, [ref](Monedero_class&) {
        if (ref) ref->Panel_Club_Veralto("abrir");
    });
    Boton("btn_volver", panel, "Volver", kMargen + medio + 40, 1740, medio, 140, monedero, [ref](Monedero_class&) {
        if (ref) ref->Panel_Club_Veralto("cerrar");
    });
    club->panel_club_veralto = panel;
}

}  // namespace karuvel
