#pragma once
// The wallet's building blocks for scene composition: full panels, texts, buttons wired to the
// wallet, fields and toggles, in the wallet's colours. Shared by every panel of the wallet.

#include "platform/ui/Color.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Monedero_class;

namespace wallet_widgets {

constexpr float kMargen = 60;
constexpr float kAncho = 1080 - 2 * kMargen;

inline const engine::ui::Color kFondo = engine::ui::Color::FromBytes(18, 52, 38);
inline const engine::ui::Color kCaja = engine::ui::Color::FromBytes(30, 80, 58);
inline const engine::ui::Color kBoton = engine::ui::Color::FromBytes(222, 170, 40);
inline const engine::ui::Color kCampo = engine::ui::Color::FromBytes(245, 245, 240);
inline const engine::ui::Color kTecla = engine::ui::Color::FromBytes(60, 120, 90);

// A panel that fills its parent.
engine::GameObject* Panel(const std::string& nombre, engine::GameObject* padre, engine::ui::Color color, bool activo);
engine::ui::Text* Texto(const std::string& nombre, engine::GameObject* padre, const std::string& texto, float x,
                        float y, float ancho, float alto, int tamano = 46);
// A button with one caption; `accion` is its scene-bound click, skipped once the wallet is gone.
engine::ui::Button* Boton(const std::string& nombre, engine::GameObject* padre, const std::string& caption, float x,
                          float y, float ancho, float alto, Monedero_class* monedero,
                          std::function<void(Monedero_class&)> accion, engine::ui::Color color = kBoton);
// A field that only shows what the wallet writes into it.
engine::ui::InputField* Campo(const std::string& nombre, engine::GameObject* padre, float x, float y, float ancho,
                              float alto = 120);
// A keypad of digits, "-1" (delete the last digit) and "-2" (clear), three keys a row, in "teclado".
engine::GameObject* Teclado(engine::GameObject* padre, float x, float y, float ancho, float alto,
                            Monedero_class* monedero, std::function<void(Monedero_class&, const std::string&)> pulsar);
engine::ui::Toggle* Casilla(const std::string& nombre, engine::GameObject* padre, const std::string& texto, float y);

}  // namespace wallet_widgets
}  // namespace karuvel
