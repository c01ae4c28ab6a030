#pragma once
// Every placeholder choice of the presenter in one table: there is no original artwork, so a sprite
// is drawn as a shape in a colour with a short label, and the controls that draw their own parts
// (toggle box, slider, input field, dropdown) take their colours from here. Real art replaces this
// file.
//
// A sprite is looked up by its name: the first entry whose key is a word of the name, or several words
// in a row (words are split at '_', '-', '/', ' ' and '.', compared without case), gives its shape,
// colour and label; a name no
// entry knows is drawn rounded in the sprite's own colour. The label is what a player reads (a fruit's
// name, a button's caption): the sprite's own, else its entry's; a sprite's name is never written. A
// name that ends in "_off", "_apagado" or "_unlit" is the unlit state of its entry: dimmed. A lit lamp
// (a lamp entry, or a name ending in "_on") glows.

#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace engine::present {

struct PlaceholderStyle {
    enum class Shape { Rect, Rounded, Circle };

    Shape shape{Shape::Rounded};
    ui::Color color{ui::kWhite};
    std::string label;  // empty: no label
    ui::Color labelColor{ui::kBlack};
    float cornerFraction{0.18f};  // corner radius as a part of the shorter side (Rounded)
    bool lit{true};
    bool glow{false};  // a lit lamp: a bright core over its colour
};

// Colours of the parts the presenter draws for controls.
struct ControlArt {
    ui::Color fieldText{ui::Color::FromBytes(30, 30, 30)};
    ui::Color caret{ui::Color::FromBytes(30, 30, 30)};
    ui::Color toggleBox{ui::kWhite};
    ui::Color toggleBorder{ui::Color::FromBytes(90, 90, 90)};
    ui::Color toggleCheck{ui::Color::FromBytes(20, 140, 60)};
    ui::Color sliderTrack{ui::Color::FromBytes(70, 70, 70)};
    ui::Color sliderFill{ui::Color::FromBytes(40, 150, 230)};
    ui::Color sliderHandle{ui::Color::FromBytes(240, 240, 240)};
    ui::Color dropdownArrow{ui::Color::FromBytes(60, 60, 60)};
    ui::Color listBack{ui::Color::FromBytes(250, 250, 250)};
    ui::Color listRowLine{ui::Color::FromBytes(200, 200, 200)};
    ui::Color listChosen{ui::Color::FromBytes(200, 225, 255)};
    ui::Color listText{ui::Color::FromBytes(30, 30, 30)};
    ui::Color missingTexture{ui::Color::FromBytes(255, 255, 255)};
    ui::Color screenClear{ui::Color::FromBytes(0, 0, 0)};
};

class PlaceholderArt {
public:
    static PlaceholderStyle StyleFor(const ui::Sprite& sprite);
    static const ControlArt& Controls();

private:
    static PlaceholderStyle Lookup(const ui::Sprite& sprite);
};

}  // namespace engine::present
