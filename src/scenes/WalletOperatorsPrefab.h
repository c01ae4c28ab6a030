#pragma once
// The wallet's load and withdrawal panels through the payment operators, and their two buttons on the
// wallet's options panel.
//
// "panel_cargar" and "panel_extraer" each hold "pila", the stack of panels the wallet slides by index
// (each panel has its animator; at rest it waits off screen to the right), then the stack's back
// button and its enquiries line. The wallet reaches the panels' parts by child position:
//   load 2: 1 question text, 2 yes, 3 no; loads 5, 6, 7: 1 instruction, 2 number, 3 next;
//   loads 8, 9: 2 number; withdrawal 1: 0 question text, 1 yes, 2 no.

namespace engine {
class GameObject;
}

namespace karuvel {

class Monedero_class;

// Builds both stacks under the wallet panel `panel`; the options panel must be composed already.
void ComposeWalletOperators(engine::GameObject* panel, Monedero_class* monedero);

}  // namespace karuvel
