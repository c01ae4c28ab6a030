#pragma once
// The wallet's account and option screens: the account menu with its state, personal-data and
// password forms and the identity photo; the further options (movements, currency exchange, saved
// plays, links with the pay table, support, responsible gaming and self-exclusion, log-out). Each is
// a child of "panel_monedero", hidden until its button opens it; the options panel gets the two
// buttons that lead there ("btn_mi_cuenta", "btn_mas_opciones").

namespace engine {
class GameObject;
}

namespace karuvel {

class Monedero_class;
class Servidor_Slim;

// Builds the screens under the wallet panel; the wallet's options panel must already be there.
void ComposeWalletAccount(engine::GameObject* panelMonedero, Monedero_class* monedero);
// Hands the game-server client the movements table and the camera of the identity photo.
void WireWalletAccount(Servidor_Slim* servidor, Monedero_class* monedero);

}  // namespace karuvel
