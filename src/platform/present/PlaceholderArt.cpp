/*
 * Picks a shape, colours and label for a sprite by matching the words of its name against an
 * ordered table. StyleFor is the way in: it answers from a cache held for the whole run and calls
 * Lookup only on a miss. Lookup starts from the sprite's own colour and label, lets the first
 * matching entry override them, then applies the lit, unlit and glow rules. Results depend on
 * nothing but the sprite's name, label and colour, which is what makes caching them valid.
 */
#include "platform/present/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>
#include <string_view>
#include <vector>

namespace engine::present {
namespace {

using Shape = PlaceholderStyle::Shape;
using ui::Color;

// One row of the table. The views don't own their text, so keys and labels must outlive the table,
// as string literals do.
struct Entry {
    std::string_view key;
    Shape shape;
    Color color;
    std::string_view label;  // "" keeps the sprite's label; "-" draws none
    Color labelColor;
    bool lamp{false};
};

constexpr Color kDark = Color::FromBytes(25, 25, 25);
constexpr Color kLight = Color::FromBytes(250, 250, 250);

// The table, first match wins: a key is one word of the sprite's name or several in a row
// ("coco_azul"). Fruits first: the board's panels and bet buttons name their fruit.
constexpr std::array kTable{
    Entry{"cereza", Shape::Rounded, Color::FromBytes(214, 32, 48), "CEREZA", kLight},
    Entry{"pina", Shape::Rounded, Color::FromBytes(240, 170, 30), "PIÑA", kDark},
    Entry{"limon", Shape::Rounded, Color::FromBytes(245, 230, 60), "LIMÓN", kDark},
    Entry{"manzana", Shape::Rounded, Color::FromBytes(90, 190, 60), "MANZANA", kDark},
    Entry{"pera", Shape::Rounded, Color::FromBytes(190, 220, 90), "PERA", kDark},
    Entry{"uva", Shape::Rounded, Color::FromBytes(130, 60, 170), "UVA", kLight},
    Entry{"sandia", Shape::Rounded, Color::FromBytes(30, 130, 70), "SANDÍA", kLight},
    Entry{"karuvel", Shape::Rounded, Color::FromBytes(230, 190, 40), "KARUVEL", kDark},
    Entry{"coco_azul", Shape::Circle, Color::FromBytes(40, 90, 220), "COCO", kLight},
    Entry{"coco_amarillo", Shape::Circle, Color::FromBytes(240, 210, 40), "COCO", kDark},
    Entry{"coco_verde", Shape::Circle, Color::FromBytes(40, 170, 70), "COCO", kLight},
    Entry{"coco_rojo", Shape::Circle, Color::FromBytes(210, 40, 40), "COCO", kLight},
    Entry{"coco_naranja", Shape::Circle, Color::FromBytes(240, 130, 30), "COCO", kDark},
    Entry{"coco", Shape::Circle, Color::FromBytes(120, 80, 40), "COCO", kLight},
    Entry{"bonus", Shape::Rounded, Color::FromBytes(200, 40, 160), "BONUS", kLight},
    Entry{"led", Shape::Rounded, Color::FromBytes(250, 180, 40), "", kDark, true},
    Entry{"contador", Shape::Rect, Color::FromBytes(8, 8, 8), "-", kLight},
    Entry{"lampara", Shape::Circle, Color::FromBytes(250, 210, 60), "-", kDark, true},
    Entry{"lamp", Shape::Circle, Color::FromBytes(250, 210, 60), "-", kDark, true},
    Entry{"moneda", Shape::Circle, Color::FromBytes(235, 190, 60), "-", kDark},
    Entry{"explosion", Shape::Circle, Color::FromBytes(255, 200, 70), "-", kDark},
    Entry{"luz_doblar", Shape::Rounded, Color::FromBytes(255, 225, 110), "-", kDark, true},
    Entry{"acrilico", Shape::Rounded, Color::FromBytes(120, 80, 20), "-", kLight},
    Entry{"tipo_juego", Shape::Circle, Color::FromBytes(40, 140, 150), "-", kLight},
    Entry{"fondo", Shape::Rect, Color::FromBytes(20, 24, 40), "-", kLight},
    Entry{"background", Shape::Rect, Color::FromBytes(20, 24, 40), "-", kLight},
    Entry{"panel", Shape::Rounded, Color::FromBytes(50, 56, 80), "-", kLight},
    Entry{"popup", Shape::Rounded, Color::FromBytes(245, 245, 245), "-", kDark},
    Entry{"jugar", Shape::Rounded, Color::FromBytes(30, 170, 60), "", kLight},
    Entry{"btn", Shape::Rounded, Color::FromBytes(60, 120, 210), "", kLight},
    Entry{"boton", Shape::Rounded, Color::FromBytes(60, 120, 210), "", kLight},
    Entry{"button", Shape::Rounded, Color::FromBytes(60, 120, 210), "", kLight},
    Entry{"icono", Shape::Circle, Color::FromBytes(200, 200, 210), "", kDark},
    Entry{"icon", Shape::Circle, Color::FromBytes(200, 200, 210), "", kDark},
};

// Words that mark the unlit state of a sprite.
constexpr std::array<std::string_view, 3> kUnlitWords{"off", "apagado", "unlit"};

// Factor on each colour channel of an unlit sprite: a channel of 250 drops to 80.
constexpr float kUnlitBrightness = 0.32f;

// Splits a name into lower-case words. The list starts with one empty word so back() is valid from
// the first character; a separator opens a new word only when the current one has text, so runs of
// separators add no empty words. "Btn__Jugar_" gives "btn", "jugar", and the empty word left by
// the last '_' is popped. A name of separators alone gives an empty list.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words(1);
    for (char c : name) {
        if (c == '_' || c == '-' || c == '/' || c == ' ' || c == '.') {
            if (!words.back().empty()) words.emplace_back();
        } else {
            // The cast to unsigned char matters: tolower on a negative char, such as a byte of an
            // accented UTF-8 letter, is undefined.
            words.back().push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// Whether `key` (one or more words) stands in `words` as consecutive words.
bool ContainsWords(const std::vector<std::string>& words, const std::vector<std::string>& key) {
    // std::search finds an empty key at the start of any list, so without this test such a key
    // would match every name.
    if (key.empty() || key.size() > words.size()) return false;
    // Whole words are compared, never parts of them: "led" is found in "led_3" but not in
    // "ledger".
    return std::search(words.begin(), words.end(), key.begin(), key.end()) != words.end();
}

// Alpha is kept, so an unlit sprite gets darker but no more transparent.
Color Dim(Color c) { return {c.r * kUnlitBrightness, c.g * kUnlitBrightness, c.b * kUnlitBrightness, c.a}; }

}  // namespace

PlaceholderStyle PlaceholderArt::StyleFor(const ui::Sprite& sprite) {
    // Looked up for every image of every frame: remembered by sprite (main thread only).
    static std::map<std::tuple<std::string, std::string, float, float, float, float>, PlaceholderStyle> known;
    // The key holds every sprite field that Lookup reads. If Lookup comes to use another field, it
    // must be added here, or sprites differing only in that field would share one style.
    auto key =
        std::make_tuple(sprite.name, sprite.label, sprite.color.r, sprite.color.g, sprite.color.b, sprite.color.a);
    if (auto it = known.find(key); it != known.end()) return it->second;
    // Bounds the memory when labels or colours keep changing. Dropping everything costs only new
    // lookups, and callers hold copies, so no style in use is lost.
    if (known.size() >= 2048) known.clear();
    return known.emplace(std::move(key), Lookup(sprite)).first->second;
}

PlaceholderStyle PlaceholderArt::Lookup(const ui::Sprite& sprite) {
    PlaceholderStyle style;
    // These values stand when no entry matches; the shape then stays at the struct's default,
    // Rounded.
    style.color = sprite.color;
    style.label = sprite.label;
    style.labelColor = kDark;

    const std::vector<std::string> words = Words(sprite.name);
    // Only the last word decides: "led_off" is unlit, "off_led" is lit. A name without words
    // counts as lit, and testing that first keeps back() off an empty list.
    style.lit = words.empty() ||
                std::find(kUnlitWords.begin(), kUnlitWords.end(), std::string_view(words.back())) == kUnlitWords.end();
    bool lamp = !words.empty() && words.back() == "on";
    for (const Entry& e : kTable) {
        // Table order settles names that match several entries: "btn_cereza" takes the cereza row
        // because it stands before btn, and "coco_azul" must stay above plain "coco" or it would
        // never be reached.
        if (!ContainsWords(words, Words(e.key))) continue;
        style.shape = e.shape;
        style.color = e.color;
        style.labelColor = e.labelColor;
        lamp = lamp || e.lamp;
        // A "-" entry removes even a label the sprite brought itself; any other entry's label only
        // fills in when the sprite has none.
        if (e.label == "-") style.label.clear();
        else if (!e.label.empty() && sprite.label.empty()) style.label = std::string(e.label);
        break;
    }
    // "lampara_off" matches a lamp entry but does not glow, since its last word makes it unlit.
    style.glow = lamp && style.lit;
    if (!style.lit) {
        // Dimming has to follow the table loop, which would otherwise overwrite it with the
        // entry's full colour. "cereza_off" goes from 214, 32, 48 to about 68, 10, 15, and its
        // label turns grey whatever the entry's label colour.
        style.color = Dim(style.color);
        style.labelColor = Color::FromBytes(150, 150, 150);
    }
    return style;
}

const ControlArt& PlaceholderArt::Controls() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ControlArt art;
    return art;
}

}  // namespace engine::present
