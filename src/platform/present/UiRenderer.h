#pragma once
// Draws the UI tree into an SDL renderer: every enabled root canvas in drawing order, and under each
// its objects depth first in sibling order (children over their parent). Inactive objects and
// disabled graphics draw nothing. Canvas units become pixels through the canvas's scale factor,
// (0,0) at the lower-left corner.
//
// What each widget draws:
// - Image: no sprite, its colour over its rectangle; a sprite, the placeholder of PlaceholderArt
//   (shape, colour tinted by the image colour, label); Filled, only the filled part (horizontal,
//   vertical or radial sweep).
// - RawImage: its texture (uvRect, tint, rotation), or a tinted white box without one.
// - Text: rich-text runs, wrapped at word boundaries to the rectangle's width, aligned in it.
// - Toggle: a check box at its left; Slider: track, fill and handle; InputField: its display text and
//   a caret while focused (a multi-line field with a Text on its object shows its text through that
//   Text, wrapped from its start); Dropdown: the chosen text (unless captionText is wired) and an arrow, and
//   the open option list over everything else.
// - ScrollRect: its children are clipped to the viewport.

#include "platform/engine/Ref.h"
#include "platform/present/ComponentKind.h"
#include "platform/present/FontCache.h"
#include "platform/present/HeldFills.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Canvas;
class Dropdown;
class Image;
class InputField;
class RawImage;
class RectTransform;
class Slider;
class Text;
struct Texture;
class Toggle;
}  // namespace engine::ui

namespace engine::present {

class UiRenderer {
public:
    // An open dropdown list as last drawn: its rows in canvas units, top row first.
    struct OpenList {
        Ref<ui::Dropdown> dropdown;
        std::vector<ui::Rect> rows;
    };

    // One thing a frame drew, in drawing order, for a layout check to read: every object the drawing
    // reached (a visit, its rectangle), every fill, picture and text it painted and the parts controls
    // paint of their own (a toggle's box, a dropdown's arrow, an open list). Boxes are in pixels, cut
    // to the clip of a scroll view; a text's box is where its lines landed.
    struct Drawn {
        enum class Kind { Visit, Fill, Text, Control };
        Kind kind{Kind::Visit};
        GameObject* object{nullptr};  // null: the advert overlay
        SDL_FRect box{};
        float opacity{1};
        SDL_FRect frame{};      // a text: the box it is laid out in
        bool overflows{false};  // a text whose lines need more room than its box
        bool clipped{false};    // inside a scroll view's clip
        bool upright{true};     // false: a turned object, whose box only bounds what it painted
    };

    // `frame` is the renderer's target (ARGB8888): plain fills are written into it directly.
    UiRenderer(SDL_Renderer* renderer, SDL_Surface* frame, FontCache& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Clears and draws one frame of `width` x `height` pixels.
    void DrawFrame(int width, int height);
    const std::vector<OpenList>& openLists() const { return m_openLists; }
    // Bytes of label text the last frame laid out and drew (what can be seen of each label).
    std::size_t textBytesLastFrame() const { return m_textBytes; }
    // The shortcuts that leave out work a frame's pixels do not show; on by default. Off draws the long
    // way round, for checking them against it.
    void SetShortcuts(bool on) { m_shortcuts = on; }
    // While set, each frame's drawing is also listed there (cleared at the start of a frame).
    void RecordInto(std::vector<Drawn>* drawn) { m_record = drawn; }

    // The laid-out width of a text in canvas units with real font metrics (the Text measure hook).
    static float MeasureText(FontCache& fonts, const ui::Text& text);

private:
    struct View {
        float scale{1};
        float height{0};  // pixels
    };
    struct Quad {
        SDL_FPoint p[4];  // lower-left, upper-left, upper-right, lower-right, in pixels
        bool axisAligned{true};
        SDL_FRect box;  // the pixel box (axis-aligned quads)
    };
    struct TextureEntry;

    // ComponentKindOf (ComponentKind.h).
    unsigned KindOf(const Component& c);

    static Quad QuadOf(const ui::RectTransform& rt, const View& view);
    bool CoversFrame(const ui::Image& image, const ui::RectTransform& rt, const View& view) const;
    void FindCover(const std::vector<ui::Canvas*>& canvases, const std::vector<View>& views);
    void DrawObject(GameObject* object, const View& view);
    void DrawAdvertOverlay();
    void DrawImage(const ui::Image& image, const Quad& quad, const View& view);
    void DrawRawImage(const ui::RawImage& raw, const Quad& quad);
    // `shown`: what to lay out in place of the text's own (a multi-line field's text).
    void DrawText(const ui::Text& text, const ui::RectTransform& rt, const View& view,
                  const std::string* shown = nullptr);
    void DrawToggle(const ui::Toggle& toggle, const Quad& quad);
    void DrawSlider(const ui::Slider& slider, const Quad& quad);
    void DrawInputField(const ui::InputField& field, const Quad& quad);
    void DrawDropdown(ui::Dropdown& dropdown, const ui::RectTransform& rt, const Quad& quad, const View& view);
    void DrawOpenLists(const View& view);

    void FillRect(const SDL_FRect& r, ui::Color c);
    void FillRounded(const SDL_FRect& r, float radius, ui::Color c);
    void FillEllipse(const SDL_FRect& r, ui::Color c);
    void FillQuad(const Quad& q, ui::Color c);
    void FillFan(const Quad& q, const std::vector<SDL_FPoint>& unitPolygon, ui::Color c);
    // One line of plain text in a pixel box; align 0 left, 1 centre, 2 right.
    void DrawLabel(const std::string& text, const SDL_FRect& box, float pixelSize, bool bold, ui::Color c, int align);
    void DrawRun(const std::string& text, int pixelSize, bool bold, ui::Color c, float x, float y);

    // Large opaque fills are held (HeldFills) until something is blended over them or drawn through
    // SDL's renderer, which needs them all written first.
    void WriteHeldFills();
    // An opaque box of `solid` pixels already cut to the frame and clip.
    void WriteSolid(const SDL_Rect& r, std::uint32_t solid);
    void PushClip(const SDL_FRect& r);
    void PopClip();
    // The frame cut by the current clip, in pixels.
    SDL_Rect VisibleArea() const;
    SDL_Texture* TextureFor(const ui::Texture& texture, const std::shared_ptr<ui::Texture>& handle);
    // Fills and shapes are written into the frame by our own loops: SDL's software fill streams
    // past the cache and costs tens of microseconds for a small box, which a screen of panels and
    // buttons feels. Both keep to the frame and the current clip; alpha below 1 blends.
    void WriteFill(int x, int y, int w, int h, ui::Color c);
    // Part (mx, my, w, h) of a coverage mask drawn at (x, y) in a colour.
    void WriteMask(const std::vector<std::uint8_t>& mask, int maskWidth, int mx, int my, int x, int y, int w, int h,
                   ui::Color c);
    // The anti-aliased coverage of an ellipse of w x h pixels, kept while drawn: whole for circles and
    // ellipses, by quarters for the corners of rounded boxes.
    const std::vector<std::uint8_t>* ShapeMask(int w, int h);
    // Both: a box in a colour, through a coverage mask (null: all covered).
    void Write(int x, int y, int w, int h, ui::Color c, const std::uint8_t* mask, int maskWidth, int mx, int my);
    SDL_Rect WriteBounds() const;
    void EndFrame();
    void Note(Drawn::Kind kind, GameObject* object, const SDL_FRect& box, float opacity);

    SDL_Renderer* m_renderer{nullptr};
    SDL_Surface* m_frameSurface{nullptr};
    FontCache& m_fonts;
    std::vector<SDL_Rect> m_clips;
    std::vector<OpenList> m_openLists;
    std::unordered_map<const ui::Texture*, std::unique_ptr<TextureEntry>> m_textures;
    std::uint64_t m_frame{0};
    struct ShapeEntry {
        std::vector<std::uint8_t> coverage;
        std::uint64_t lastUsed{0};
    };
    std::map<std::pair<int, int>, ShapeEntry> m_shapes;
    HeldFills m_held;
    // Off: every object drawn and every fill written at once, in order, the long way that the
    // shortcuts (what a cover hides, held fills) must match byte for byte.
    bool m_shortcuts{true};
    // The last opaque full-frame fill of the frame, and the objects down to it, while it is ahead.
    GameObject* m_cover{nullptr};
    std::vector<GameObject*> m_coverPath;
    std::size_t m_textBytes{0};
    std::vector<Drawn>* m_record{nullptr};
    GameObject* m_drawing{nullptr};  // the object whose graphics are being drawn
    bool m_drawingUpright{true};
    int m_width{0};
    int m_height{0};
};

}  // namespace engine::present
