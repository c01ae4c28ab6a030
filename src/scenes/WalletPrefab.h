#pragma once
// The wallet of the machine scene: its panel, the transfer popup with its keypad, the take-out panel,
// the terms panel and the machine scene's message popup, wired to the wallet component.
//
// Child order of "panel_monedero" (the wallet reaches none of them by position, but tests and later
// panels rely on it): 0 "cabecera" (title, currency, balance, machine credits, account state),
// 1 "panel_opciones" (the wallet's actions), 2 "panelMontoRetirar", 3 "panelTerminosCondiciones",
// 4 "pop_up_transferir". The message popup "panel_msg_monedero" comes after the wallet on the canvas,
// so it covers it: child 0 the message view, child 1 the loading view.

namespace engine {
class GameObject;
}

namespace karuvel {

class Monedero_class;

// Builds the wallet under `canvas`. `botonMonedero` is the wallet button's object, already in the
// scene.
void ComposeWallet(engine::GameObject* canvas, Monedero_class* monedero, engine::GameObject* botonMonedero);

}  // namespace karuvel
