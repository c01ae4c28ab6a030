#pragma once
// The loyalty club in the machine scene: the club coin's control on the cabinet's club button and the
// club panel (level coin and name, points, the points table with its row template, the club's pages,
// the operator's site and the way back), wired to the club component.
//
// Child order of "panel_club_veralto": 0 "titulo", 1 "nivel_fidelidad_img", 2 "nivel_fidelidad_text",
// 3 "etiqueta_puntos", 4 "text_puntos", 5 "columnas", 6 "tabla_puntos" (the rows only), 7 "plantillas"
// (hidden, holding the row template "fila_punto": 0 points, 1 the date they lapse), then the buttons.

namespace engine {
class GameObject;
}

namespace karuvel {

class Club_veralto;
class Monedero_class;

// Builds the club panel under `canvas` (hidden) and gives `botonClub`, already in the scene, the
// coin's control. Compose it before the wallet, whose popup must cover the panel.
void ComposeClub(engine::GameObject* canvas, Club_veralto* club, Monedero_class* monedero,
                 engine::GameObject* botonClub);

}  // namespace karuvel
