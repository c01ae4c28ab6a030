/*
 * Checks the style that PlaceholderArt::StyleFor derives from a Sprite's name, colour and label:
 * shape, colour, written label, and the lit and glow flags. The sprites are plain values, some
 * built by karuvel::Layout::PanelSprite, so no scene, window or renderer is started. The tests
 * share no state and can run in any order.
 */
#include "platform/present/PlaceholderArt.h"
#include "scenes/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::present::PlaceholderArt;
using engine::present::PlaceholderStyle;
using engine::ui::Color;
using engine::ui::Sprite;

TEST(PlaceholderArt, FruitPanelsShowTheirFruitLitOrDimmed) {
    const PlaceholderStyle lit = PlaceholderArt::StyleFor(karuvel::Layout::PanelSprite("cereza", true));
    const PlaceholderStyle unlit = PlaceholderArt::StyleFor(karuvel::Layout::PanelSprite("cereza", false));
    EXPECT_EQ(lit.label, "CEREZA");
    EXPECT_EQ(unlit.label, "CEREZA");
    EXPECT_TRUE(lit.lit);
    EXPECT_FALSE(unlit.lit);
    // Comparing red alone is enough for this fruit because red is its strong channel. The
    // comparison is strict, so it would fail for a fruit whose lit red is 0.
    EXPECT_LT(unlit.color.r, lit.color.r * 0.5f);
    // Every fruit of the board has its own colour.
    std::vector<Color> seen;
    for (const char* fruit : {"cereza", "pina", "limon", "manzana", "pera", "uva", "sandia", "karuvel"}) {
        // Color's == decides what counts as a repeat, so near shades pass and just an equal colour
        // fails; the message names the later fruit of the pair.
        const Color c = PlaceholderArt::StyleFor(karuvel::Layout::PanelSprite(fruit, true)).color;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << fruit;
        seen.push_back(c);
    }
}

TEST(PlaceholderArt, NamesMatchByWordAndUnknownNamesKeepTheirOwnColourWithoutWritingTheName) {
    struct Case {
        Sprite sprite;
        PlaceholderStyle::Shape shape;
        const char* label;
    };
    // The names cover a word after a folder part, a word followed by a state suffix, and a word
    // that merely begins like a fruit. A label given by the sprite is kept, as with "x20" on
    // "led".
    const Case cases[] = {
        {{"Fondo_Maquina", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Rect, ""},
        {{"btn/boton_jugar", engine::ui::kWhite, "JUGAR"}, PlaceholderStyle::Shape::Rounded, "JUGAR"},
        {{"lampara_x2_off", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Circle, ""},
        {{"peral", Color::FromBytes(1, 2, 3), ""}, PlaceholderStyle::Shape::Rounded, ""},  // not the word "pera"
        {{"panel_coco_azul_off", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Circle, "COCO"},
        // What the scenes name their art, which a player must not read.
        {{"led_off", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Rounded, ""},
        {{"acrilico_1", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Rounded, ""},
        {{"tipo_juego_1", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Circle, ""},
        {{"sonido_encendido", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Rounded, ""},
        {{"cinta", engine::ui::kWhite, ""}, PlaceholderStyle::Shape::Rounded, ""},
        {{"led", engine::ui::kWhite, "x20"}, PlaceholderStyle::Shape::Rounded, "x20"},
    };
    for (const Case& c : cases) {
        const PlaceholderStyle s = PlaceholderArt::StyleFor(c.sprite);
        EXPECT_EQ(s.shape, c.shape) << c.sprite.name;
        EXPECT_EQ(s.label, c.label) << c.sprite.name;
    }
    // The tint must come back unchanged, neither dimmed nor replaced by the colour of "pera".
    EXPECT_EQ(PlaceholderArt::StyleFor({"peral", Color::FromBytes(1, 2, 3), ""}).color, Color::FromBytes(1, 2, 3));
    // Coconuts by colour, two words in a row.
    EXPECT_NE(PlaceholderArt::StyleFor({"coco_azul", {}, ""}).color,
              PlaceholderArt::StyleFor({"coco_rojo", {}, ""}).color);
}

TEST(PlaceholderArt, ALitLampGlowsAndItsDarkStateIsDimWithoutGlow) {
    struct Case {
        Sprite sprite;
        bool glow;
    };
    // The button carries a label and does not glow, while "led_off" keeps its "x20" and goes dark,
    // so a label by itself brings no glow.
    const Case cases[] = {
        {{"led", {}, "x20"}, true},
        {{"led_off", {}, "x20"}, false},
        {{"lampara_x2", {}, ""}, true},
        {{"lampara_x2_off", {}, ""}, false},
        {karuvel::Layout::PanelSprite("uva", true), true},
        {karuvel::Layout::PanelSprite("uva", false), false},
        {{"btn_jugar", {}, "JUGAR"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceholderArt::StyleFor(c.sprite).glow, c.glow) << c.sprite.name;
    const Color lit = PlaceholderArt::StyleFor({"led", {}, ""}).color;
    const Color dark = PlaceholderArt::StyleFor({"led_off", {}, ""}).color;
    // Summing the channels compares brightness whatever the hue of the lamp.
    EXPECT_LT(dark.r + dark.g + dark.b, (lit.r + lit.g + lit.b) * 0.5f);
}

}  // namespace
