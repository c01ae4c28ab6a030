#include "platform/present/UiRenderer.h"

#include "platform/device/Adverts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/present/PlaceholderArt.h"
#include "platform/present/RichText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine::present {

using ui::Color;

struct UiRenderer::TextureEntry {
    std::weak_ptr<ui::Texture> source;
    SDL_Texture* texture{nullptr};
    int width{0};
    int height{0};
    const std::uint8_t* data{nullptr};
    std::uint64_t signature{0};
    std::uint64_t lastUsed{0};
};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::uint64_t kKeepTextureFrames = 90;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool Visible(Color c) { return c.a > 0.002f; }

SDL_FPoint ToPixels(Vector2 p, float scale, float height) { return {p.x * scale, height - p.y * scale}; }

// A cheap change check for textures filled in place (camera frames): size, address and a sample.
std::uint64_t Signature(const ui::Texture& t) {
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(t.width) << 32 ^ static_cast<std::uint64_t>(t.height);
    const size_t n = t.rgba.size();
    const size_t step = std::max<size_t>(1, n / 509);
    for (size_t i = 0; i < n; i += step) h = (h ^ t.rgba[i]) * 1099511628211ull;
    return h;
}

struct Layout {
    int hAlign;  // 0 left, 1 centre, 2 right
    int vAlign;  // 0 top, 1 middle, 2 bottom
};

Layout AlignmentOf(ui::TextAnchor a) {
    const int i = static_cast<int>(a);
    return {i % 3, i / 3};
}

// Where the first n code points of a UTF-8 text end (its size when it has fewer).
std::size_t CodePointsEnd(std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (n == 0) return i;
        --n;
    }
    return text.size();
}

// How much of a text can be seen: the code points that the visible area holds from where the text's
// box begins, counted generously (glyphs a quarter of an em wide, as much again for rich-text tags)
// so that a text that fits is never cut. `perLine` bounds one word on one line the same way.
struct TextBudget {
    std::size_t perLine;
    std::size_t total;
};

TextBudget BudgetFor(const SDL_FRect& box, const SDL_Rect& visible, int px, int lineHeight) {
    const float across = std::max(static_cast<float>(visible.x + visible.w) - box.x, static_cast<float>(visible.w));
    const float down = std::max(static_cast<float>(visible.y + visible.h) - box.y, static_cast<float>(visible.h));
    const auto perLine = static_cast<std::size_t>(std::ceil(std::max(0.0f, across) / (0.25f * static_cast<float>(px)))) + 1;
    const auto lines = static_cast<std::size_t>(std::ceil(std::max(0.0f, down) / static_cast<float>(std::max(1, lineHeight)))) + 1;
    return {2 * perLine, 2 * perLine * lines};
}

// A run cut into pieces at spaces (each piece keeps its trailing spaces), for wrapping.
struct Piece {
    std::string text;
    Color color;
    int px;
    bool bold;
    int width;
    bool cut{false};  // a word longer than can be seen on a line, cut to its visible start
};

struct LaidLine {
    std::vector<Piece> pieces;
    int width{0};
    int height{0};
    int ascent{0};
    bool cut{false};
};

std::vector<LaidLine> LayOut(FontCache& fonts, const std::vector<TextLine>& lines, float scale, float maxWidth,
                             int basePx, bool baseBold, std::size_t maxPiece) {
    std::vector<LaidLine> out;
    for (const TextLine& line : lines) {
        std::vector<Piece> pieces;
        for (const TextRun& run : line) {
            const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
            size_t start = 0;
            while (start < run.text.size()) {
                size_t end = run.text.find(' ', start);
                end = (end == std::string::npos) ? run.text.size() : run.text.find_first_not_of(' ', end);
                if (end == std::string::npos) end = run.text.size();
                std::string part = run.text.substr(start, end - start);
                const std::size_t keep = part.size() > maxPiece ? CodePointsEnd(part, maxPiece) : part.size();
                const bool cut = keep < part.size();
                part.resize(keep);
                const int w = fonts.Width(part, px, run.bold);
                pieces.push_back({std::move(part), run.color, px, run.bold, w, cut});
                start = end;
            }
        }
        LaidLine current;
        auto finish = [&] {
            if (current.pieces.empty()) {
                current.height = fonts.LineHeight(basePx, baseBold);
                if (TTF_Font* f = fonts.Font(basePx, baseBold)) current.ascent = TTF_FontAscent(f);
            }
            out.push_back(std::move(current));
            current = LaidLine{};
        };
        for (Piece& p : pieces) {
            if (!current.pieces.empty() && maxWidth > 0 && current.width + p.width > maxWidth + 0.5f) finish();
            current.width += p.width;
            current.cut = current.cut || p.cut;
            current.height = std::max(current.height, fonts.LineHeight(p.px, p.bold));
            if (TTF_Font* f = fonts.Font(p.px, p.bold)) current.ascent = std::max(current.ascent, TTF_FontAscent(f));
            // Neighbours of one style are drawn as one texture.
            Piece* last = current.pieces.empty() ? nullptr : &current.pieces.back();
            if (last && last->px == p.px && last->bold == p.bold && last->color == p.color) {
                last->text += p.text;
                last->width += p.width;
            } else {
                current.pieces.push_back(std::move(p));
            }
        }
        finish();
    }
    return out;
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, SDL_Surface* frame, FontCache& fonts)
    : m_renderer(renderer), m_frameSurface(frame), m_fonts(fonts) {}

UiRenderer::~UiRenderer() {
    for (auto& [key, e] : m_textures) SDL_DestroyTexture(e->texture);
}

float UiRenderer::MeasureText(FontCache& fonts, const ui::Text& text) {
    const bool bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
    float longest = 0;
    for (const TextLine& line : RichText::Parse(text.text, text.color, static_cast<float>(text.fontSize), bold, text.richText)) {
        float w = 0;
        for (const TextRun& run : line) w += static_cast<float>(fonts.Width(run.text, std::max(1, static_cast<int>(std::lround(run.size))), run.bold));
        longest = std::max(longest, w);
    }
    return longest;
}

void UiRenderer::DrawFrame(int width, int height) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_width = width;
    m_height = height;
    m_clips.clear();
    m_openLists.clear();
    m_textBytes = 0;
    if (m_record) m_record->clear();
    if (m_frameSurface) {
        // The screen's background: held like any opaque fill, so that what is drawn over it is not
        // written twice.
        const Color c = PlaceholderArt::Controls().screenClear;
        const std::uint32_t solid = 0xff000000u | static_cast<std::uint32_t>(Byte(c.r)) << 16 |
                                    static_cast<std::uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
        WriteSolid({0, 0, m_frameSurface->w, m_frameSurface->h}, solid);
    }
    const std::vector<ui::Canvas*> canvases = ui::Canvas::RootCanvases();
    std::vector<View> views;
    views.reserve(canvases.size());
    for (ui::Canvas* canvas : canvases) {
        canvas->Refresh();  // the screen may have changed size since its last LateUpdate
        views.push_back({canvas->scaleFactor(), static_cast<float>(height)});
    }
    if (m_shortcuts) FindCover(canvases, views);
    View last;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        if (views[i].scale <= 0) continue;
        DrawObject(canvases[i]->gameObject(), views[i]);
        last = views[i];
    }
    m_cover = nullptr;
    m_coverPath.clear();
    if (!m_openLists.empty()) DrawOpenLists(last);
    DrawAdvertOverlay();
    WriteHeldFills();
    SDL_RenderFlush(m_renderer);
    EndFrame();
}

// A shown interstitial covers the whole screen until it closes by itself.
void UiRenderer::DrawAdvertOverlay() {
    const auto& adverts = device::Adverts::Get();
    if (!adverts.IsOverlayShown()) return;
    const SDL_FRect all{0, 0, static_cast<float>(m_width), static_cast<float>(m_height)};
    FillRect(all, {0.05f, 0.05f, 0.1f, 1});
    Note(Drawn::Kind::Fill, nullptr, all, 1);
    const float px = std::max(12.0f, m_height * 0.03f);
    DrawLabel("Anuncio", {0, m_height * 0.4f, all.w, px * 1.6f}, px, true, ui::kWhite, 1);
    DrawLabel(adverts.OverlayUnit(), {0, m_height * 0.4f + px * 2, all.w, px * 1.2f}, px * 0.6f, false, ui::kWhite, 1);
}

UiRenderer::Quad UiRenderer::QuadOf(const ui::RectTransform& rt, const View& view) {
    Quad quad;
    const auto corners = rt.WorldCorners();
    for (int i = 0; i < 4; ++i) quad.p[i] = ToPixels(corners[static_cast<size_t>(i)], view.scale, view.height);
    quad.axisAligned = std::fabs(quad.p[0].x - quad.p[1].x) < 0.01f && std::fabs(quad.p[0].y - quad.p[3].y) < 0.01f;
    const float x0 = std::min(quad.p[1].x, quad.p[2].x), x1 = std::max(quad.p[1].x, quad.p[2].x);
    const float y0 = std::min(quad.p[1].y, quad.p[0].y), y1 = std::max(quad.p[1].y, quad.p[0].y);
    quad.box = {x0, y0, x1 - x0, y1 - y0};
    return quad;
}

// Whether the image is drawn as one opaque plain fill of the whole frame, with nothing clipping it:
// what DrawImage and FillRect do with it, and every pixel written at full alpha. The placement is
// worked out last, only for opaque plain images.
bool UiRenderer::CoversFrame(const ui::Image& image, const ui::RectTransform& rt, const View& view) const {
    Color color = image.color;
    if (image.sprite.IsSet()) {
        const PlaceholderStyle style = PlaceholderArt::StyleFor(image.sprite);
        if (style.shape != PlaceholderStyle::Shape::Rect) return false;
        color = Tint(style.color, image.color);
    }
    if (Byte(color.a) < 255) return false;
    if (image.type == ui::Image::Type::Filled && image.fillAmount() < 1.0f) return false;
    const Quad quad = QuadOf(rt, view);
    const SDL_FRect& r = quad.box;
    return quad.axisAligned && r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<float>(m_width) &&
           r.y + r.h >= static_cast<float>(m_height);
}

unsigned UiRenderer::KindOf(const Component& c) { return ComponentKindOf(c); }

// A full-screen opaque panel (a wallet, a menu) hides all that was drawn before it: the last one in
// drawing order is found, and what comes before it is left undrawn. The search runs backwards from
// the end of the drawing order (children before their parent, last sibling first), so it usually
// looks only at what is drawn anyway. An open dropdown draws its list over everything at the end of
// the frame, so a cover counts only before the first open one: with one open, the search goes
// forwards and stops there.
void UiRenderer::FindCover(const std::vector<ui::Canvas*>& canvases, const std::vector<View>& views) {
    m_cover = nullptr;
    m_coverPath.clear();
    std::vector<GameObject*> path;
    // What the search needs of an object: its rect and first image, an open dropdown, a scroll clip.
    struct Parts {
        ui::RectTransform* rt{nullptr};
        ui::Image* image{nullptr};
        bool openDropdown{false};
        bool clipped{false};
    };
    auto partsOf = [&](GameObject* object) {
        Parts parts;
        for (int i = 0, n = object->componentCount(); i < n; ++i) {
            Component* c = object->GetComponentAt(i);
            if (!c->IsAlive()) continue;
            const unsigned kind = KindOf(*c);
            if (kind & kRect) {
                if (!parts.rt) parts.rt = static_cast<ui::RectTransform*>(c);
            } else if (kind & kImage) {
                if (!parts.image) parts.image = static_cast<ui::Image*>(c);
            } else if (auto* d = kind & kDropdown ? static_cast<ui::Dropdown*>(c) : nullptr; d && d->enabled() && d->isExpanded()) {
                parts.openDropdown = true;
            } else if (auto* scroll = kind & kScroll ? static_cast<ui::ScrollRect*>(c) : nullptr; scroll && scroll->enabled()) {
                parts.clipped = true;
            }
        }
        if (!parts.rt) parts.clipped = false;  // only a rect's scroll view clips its children
        return parts;
    };
    auto covers = [&](const Parts& parts, const View& view) {
        return parts.image && parts.image->enabled() && CoversFrame(*parts.image, *parts.rt, view);
    };
    auto drawn = [](GameObject* object) { return object->activeSelf() && !object->isPendingRemoval(); };

    bool openDropdown = false;
    auto backwards = [&](auto&& self, GameObject* object, const View& view) -> bool {
        if (openDropdown || !drawn(object)) return false;
        const Parts parts = partsOf(object);
        if (parts.openDropdown) {
            openDropdown = true;
            return false;
        }
        path.push_back(object);
        // Nothing inside a scroll view's clip covers the frame.
        if (!parts.clipped)
            for (int i = object->childCount(); i-- > 0;)
                if (self(self, object->GetChild(i), view)) return true;
        if (openDropdown) return false;
        if (parts.rt && covers(parts, view)) {
            m_cover = object;
            m_coverPath = path;
            return true;
        }
        path.pop_back();
        return false;
    };
    bool found = false;
    for (std::size_t i = canvases.size(); i-- > 0 && !found && !openDropdown;)
        if (views[i].scale > 0) found = backwards(backwards, canvases[i]->gameObject(), views[i]);
    if (!found && !openDropdown) return;
    if (found) {
        // The cover counts if no open dropdown comes before it.
        bool reached = false;
        auto before = [&](auto&& self, GameObject* object) -> void {
            if (reached || openDropdown || !drawn(object)) return;
            if (object == m_cover) {
                reached = true;
                return;
            }
            const Parts parts = partsOf(object);
            if (parts.openDropdown) {
                openDropdown = true;
                return;
            }
            if (!parts.clipped)
                for (int i = 0; i < object->childCount(); ++i) self(self, object->GetChild(i));
        };
        for (std::size_t i = 0; i < canvases.size() && !reached && !openDropdown; ++i)
            if (views[i].scale > 0) before(before, canvases[i]->gameObject());
        if (!openDropdown) return;
    }

    m_cover = nullptr;
    m_coverPath.clear();
    path.clear();
    bool stop = false;
    auto forwards = [&](auto&& self, GameObject* object, const View& view) -> void {
        if (stop || !drawn(object)) return;
        const Parts parts = partsOf(object);
        if (parts.openDropdown) {
            stop = true;
            return;
        }
        path.push_back(object);
        if (parts.rt && covers(parts, view)) {
            m_cover = object;
            m_coverPath = path;
        }
        if (!parts.clipped)
            for (int i = 0; i < object->childCount(); ++i) self(self, object->GetChild(i), view);
        path.pop_back();
    };
    for (std::size_t i = 0; i < canvases.size() && !stop; ++i)
        if (views[i].scale > 0) forwards(forwards, canvases[i]->gameObject(), views[i]);
}

void UiRenderer::DrawObject(GameObject* object, const View& view) {
    if (!object->activeSelf() || object->isPendingRemoval()) return;
    if (m_cover) {
        // Before the cover: only the way down to it is walked, and nothing is drawn.
        if (object == m_cover) {
            m_cover = nullptr;
        } else {
            if (std::find(m_coverPath.begin(), m_coverPath.end(), object) == m_coverPath.end()) return;
            for (int i = 0; i < object->childCount(); ++i) DrawObject(object->GetChild(i), view);
            return;
        }
    }
    // The first live component of each kind, as GetComponent would find it.
    ui::RectTransform* rt = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::Slider* slider = nullptr;
    ui::InputField* field = nullptr;
    ui::Dropdown* dropdown = nullptr;
    ui::ScrollRect* scroll = nullptr;
    const int components = object->componentCount();
    for (int i = 0; i < components; ++i) {
        Component* c = object->GetComponentAt(i);
        if (!c->IsAlive()) continue;
        const unsigned kind = KindOf(*c);
        if ((kind & kRect) && !rt) rt = static_cast<ui::RectTransform*>(c);
        if ((kind & kToggle) && !toggle) toggle = static_cast<ui::Toggle*>(c);
        if ((kind & kSlider) && !slider) slider = static_cast<ui::Slider*>(c);
        if ((kind & kInputField) && !field) field = static_cast<ui::InputField*>(c);
        if ((kind & kDropdown) && !dropdown) dropdown = static_cast<ui::Dropdown*>(c);
        if ((kind & kScroll) && !scroll) scroll = static_cast<ui::ScrollRect*>(c);
    }
    bool clipped = false;
    if (rt) {
        const Quad quad = QuadOf(*rt, view);
        m_drawing = object;
        m_drawingUpright = quad.axisAligned;
        Note(Drawn::Kind::Visit, object, quad.box, 1);
        // A multi-line field beside a Text shows its text through it, as the text of a message does:
        // wrapped in the box from its start, not as one line that keeps its end in view.
        std::string fieldText;
        bool throughText = false;
        if (field && field->enabled() && field->lineType != ui::InputField::LineType::SingleLine) {
            for (int i = 0; i < components && !throughText; ++i) {
                Component* c = object->GetComponentAt(i);
                throughText = c->IsAlive() && (KindOf(*c) & kText) && static_cast<ui::Graphic*>(c)->enabled();
            }
            if (throughText) fieldText = field->DisplayText();
        }

        for (int i = 0; i < components; ++i) {
            Component* c = object->GetComponentAt(i);
            if (!c->IsAlive()) continue;
            const unsigned kind = KindOf(*c);
            if (!(kind & kGraphic) || !static_cast<ui::Graphic*>(c)->enabled()) continue;
            if (kind & kImage) DrawImage(*static_cast<ui::Image*>(c), quad, view);
            else if (kind & kRawImage) DrawRawImage(*static_cast<ui::RawImage*>(c), quad);
            else if (kind & kText) DrawText(*static_cast<ui::Text*>(c), *rt, view, throughText ? &fieldText : nullptr);
        }
        if (throughText) field = nullptr;
        if (toggle && toggle->enabled()) DrawToggle(*toggle, quad);
        if (slider && slider->enabled()) {
            DrawSlider(*slider, quad);
            Note(Drawn::Kind::Control, object, quad.box, 1);
        }
        if (field && field->enabled()) DrawInputField(*field, quad);
        if (dropdown && dropdown->enabled()) DrawDropdown(*dropdown, *rt, quad, view);

        if (scroll && scroll->enabled()) {
            ui::RectTransform* port = scroll->viewport ? scroll->viewport.Get() : rt;
            const ui::Rect r = port->WorldRect();
            const SDL_FPoint a = ToPixels({r.x, r.yMax()}, view.scale, view.height);
            PushClip({a.x, a.y, r.width * view.scale, r.height * view.scale});
            clipped = true;
        }
    }
    for (int i = 0; i < object->childCount(); ++i) DrawObject(object->GetChild(i), view);
    if (clipped) PopClip();
}

void UiRenderer::DrawImage(const ui::Image& image, const Quad& quad, const View& view) {
    const bool hasSprite = image.sprite.IsSet();
    PlaceholderStyle style;
    Color color = image.color;
    if (hasSprite) {
        style = PlaceholderArt::StyleFor(image.sprite);
        color = Tint(style.color, image.color);
    }
    if (!Visible(color)) return;
    Note(Drawn::Kind::Fill, m_drawing, quad.box, color.a);

    if (image.type == ui::Image::Type::Filled && image.fillAmount() < 1.0f) {
        const float amount = image.fillAmount();
        if (amount <= 0) return;
        const int origin = image.fillOrigin;
        std::vector<SDL_FPoint> poly;
        switch (image.fillMethod) {
            case ui::Image::FillMethod::Horizontal:
                poly = origin == 1 ? std::vector<SDL_FPoint>{{1 - amount, 0}, {1 - amount, 1}, {1, 1}, {1, 0}}
                                   : std::vector<SDL_FPoint>{{0, 0}, {0, 1}, {amount, 1}, {amount, 0}};
                break;
            case ui::Image::FillMethod::Vertical:
                poly = origin == 1 ? std::vector<SDL_FPoint>{{0, 1 - amount}, {0, 1}, {1, 1}, {1, 1 - amount}}
                                   : std::vector<SDL_FPoint>{{0, 0}, {0, amount}, {1, amount}, {1, 0}};
                break;
            default: {
                // Sweeps in the image's own proportions from a pivot: the centre (360), an edge's
                // middle (180) or a corner (90); angles in degrees, y up, clockwise = decreasing.
                const Vector2 size = {std::max(1e-3f, std::hypot(quad.p[3].x - quad.p[0].x, quad.p[3].y - quad.p[0].y)),
                                      std::max(1e-3f, std::hypot(quad.p[1].x - quad.p[0].x, quad.p[1].y - quad.p[0].y))};
                Vector2 pivot{0.5f, 0.5f};
                float start = 90, sweep = 360;
                const int o = ((origin % 4) + 4) % 4;
                if (image.fillMethod == ui::Image::FillMethod::Radial360) {
                    static constexpr float kStarts[4] = {-90, 0, 90, 180};
                    start = kStarts[o];
                } else if (image.fillMethod == ui::Image::FillMethod::Radial180) {
                    static constexpr Vector2 kPivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                    static constexpr float kStarts[4] = {180, 90, 0, -90};
                    pivot = kPivots[o];
                    start = kStarts[o];
                    sweep = 180;
                } else {
                    static constexpr Vector2 kPivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                    static constexpr float kStarts[4] = {90, 0, -90, 180};
                    pivot = kPivots[o];
                    start = kStarts[o];
                    sweep = 90;
                }
                float dir = -1;
                if (!image.fillClockwise) {
                    start -= sweep;
                    dir = 1;
                }
                const Vector2 c{pivot.x * size.x, pivot.y * size.y};
                poly.push_back({pivot.x, pivot.y});
                const int steps = std::max(2, static_cast<int>(std::ceil(amount * 96)));
                for (int i = 0; i <= steps; ++i) {
                    const float a = (start + dir * sweep * amount * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
                    const float dx = std::cos(a), dy = std::sin(a);
                    // Out from the pivot to the edge of the box.
                    float t = 1e9f;
                    if (dx > 1e-6f) t = std::min(t, (size.x - c.x) / dx);
                    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
                    if (dy > 1e-6f) t = std::min(t, (size.y - c.y) / dy);
                    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
                    poly.push_back({(c.x + dx * t) / size.x, (c.y + dy * t) / size.y});
                }
                break;
            }
        }
        FillFan(quad, poly, color);
        return;
    }

    auto fill = [&](const SDL_FRect& box, Color c) {
        if (!quad.axisAligned) FillQuad(quad, c);
        else if (!hasSprite || style.shape == PlaceholderStyle::Shape::Rect) FillRect(box, c);
        else if (style.shape == PlaceholderStyle::Shape::Circle) FillEllipse(box, c);
        else FillRounded(box, std::min(box.w, box.h) * style.cornerFraction, c);
    };
    fill(quad.box, color);
    if (hasSprite && style.glow && quad.axisAligned) {
        // A lit lamp's glow: a core of light towards white in the middle of its colour.
        const SDL_FRect& b = quad.box;
        const float inset = std::min(b.w, b.h) * 0.18f;
        fill({b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset}, {1, 1, 0.92f, 0.45f * color.a});
    }
    if (hasSprite && !style.label.empty()) {
        const SDL_FRect& b = quad.box;
        const size_t letters = std::max<size_t>(1, ui::Text::StripRichText(style.label).size());
        float px = std::min(b.h * 0.30f, b.w * 0.85f / (0.62f * static_cast<float>(letters)));
        const float room = b.w * 0.88f;
        const int measured = m_fonts.Width(style.label, std::max(1, static_cast<int>(std::lround(px))), true);
        if (static_cast<float>(measured) > room) px *= room / static_cast<float>(measured);
        if (px >= 7) {
            Color lc = style.labelColor;
            lc.a *= image.color.a;
            DrawLabel(style.label, b, px, true, lc, 1);
        }
    }
    (void)view;
}

void UiRenderer::DrawRawImage(const ui::RawImage& raw, const Quad& quad) {
    const Color c = raw.color;
    if (!Visible(c)) return;
    Note(Drawn::Kind::Fill, m_drawing, quad.box, c.a);
    SDL_Texture* texture = raw.texture && raw.texture->IsValid() ? TextureFor(*raw.texture, raw.texture) : nullptr;
    if (!texture) {
        FillQuad(quad, Tint(PlaceholderArt::Controls().missingTexture, c));
        return;
    }
    const SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    const ui::Rect uv = raw.uvRect;
    WriteHeldFills();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (quad.axisAligned) {
        // An upright picture is a plain copy: the software renderer's triangle path crashes on
        // screen-sized textures (a saved play is a capture of the whole screen).
        const float tw = static_cast<float>(raw.texture->width), th = static_cast<float>(raw.texture->height);
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround((1 - uv.yMax()) * th)),
                           static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
        // Corners 0..3 run bottom-left, top-left, top-right, bottom-right; a mirrored rect swaps them.
        int flip = SDL_FLIP_NONE;
        if (quad.p[3].x < quad.p[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (quad.p[1].y > quad.p[0].y) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, vc.r, vc.g, vc.b);
        SDL_SetTextureAlphaMod(texture, vc.a);
        SDL_RenderCopyExF(m_renderer, texture, &src, &quad.box, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // Texture rows run from the top; uv from the bottom.
    const SDL_FPoint tex[4] = {{uv.x, 1 - uv.y}, {uv.x, 1 - uv.yMax()}, {uv.xMax(), 1 - uv.yMax()}, {uv.xMax(), 1 - uv.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {quad.p[i], vc, tex[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, texture, v, 4, kIndices, 6);
}

void UiRenderer::DrawText(const ui::Text& text, const ui::RectTransform& rt, const View& view, const std::string* shown) {
    const std::string& content = shown ? *shown : text.text;
    if (!Visible(text.color) || content.empty()) return;
    const auto corners = rt.WorldCorners();
    const Vector2 centre = rt.WorldCenter();
    const float w = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y) * view.scale;
    const float h = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y) * view.scale;
    const SDL_FPoint c = ToPixels(centre, view.scale, view.height);
    const SDL_FRect box{c.x - w / 2, c.y - h / 2, w, h};
    // The font follows the object's scale, as the glyphs of a scaled label would.
    const Vector3 s = rt.transform().lossyScale();
    const float scale = view.scale * std::max(0.01f, std::fabs(s.y));
    const bool bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
    const int basePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    // Only what can be seen is laid out and drawn: a reply's text of megabytes in a popup costs what
    // the screen shows of it. A text cut so is shown from its start, and so is a line whose word was cut.
    const TextBudget budget = BudgetFor(box, VisibleArea(), basePx, m_fonts.LineHeight(basePx, bold));
    const std::string_view visible = std::string_view(content).substr(0, CodePointsEnd(content, budget.total));
    const bool cut = visible.size() < content.size();
    m_textBytes += visible.size();
    const auto lines = RichText::Parse(visible, text.color, static_cast<float>(text.fontSize), bold, text.richText);
    const std::vector<LaidLine> laid = LayOut(m_fonts, lines, scale, w, basePx, bold, budget.perLine);
    int total = 0;
    for (const LaidLine& l : laid) total += l.height;
    const Layout align = AlignmentOf(text.alignment);
    float y = box.y;
    if (align.vAlign == 1 && !cut) y = box.y + (box.h - static_cast<float>(total)) / 2;
    if (align.vAlign == 2 && !cut) y = box.y + box.h - static_cast<float>(total);
    if (m_record) {
        // Where the lines land, and whether they need more room than the box gives them.
        float left = box.x + box.w, right = box.x;
        bool overflows = cut || static_cast<float>(total) > box.h + 1;
        for (const LaidLine& line : laid) {
            if (line.width == 0) continue;
            float x = box.x;
            if (align.hAlign == 1 && !line.cut) x = box.x + (box.w - static_cast<float>(line.width)) / 2;
            if (align.hAlign == 2 && !line.cut) x = box.x + box.w - static_cast<float>(line.width);
            left = std::min(left, x);
            right = std::max(right, x + static_cast<float>(line.width));
            overflows = overflows || line.cut || static_cast<float>(line.width) > box.w + 1;
        }
        if (right > left) {
            Note(Drawn::Kind::Text, m_drawing, {left, y, right - left, static_cast<float>(total)}, text.color.a);
            if (!m_record->empty() && m_record->back().kind == Drawn::Kind::Text) {
                m_record->back().frame = box;
                m_record->back().overflows = overflows;
            }
        }
    }
    for (const LaidLine& line : laid) {
        float x = box.x;
        if (align.hAlign == 1 && !line.cut) x = box.x + (box.w - static_cast<float>(line.width)) / 2;
        if (align.hAlign == 2 && !line.cut) x = box.x + box.w - static_cast<float>(line.width);
        for (const Piece& p : line.pieces) {
            int ascent = p.px;
            if (TTF_Font* f = m_fonts.Font(p.px, p.bold)) ascent = TTF_FontAscent(f);
            DrawRun(p.text, p.px, p.bold, p.color, x, y + static_cast<float>(line.ascent - ascent));
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(line.height);
    }
}

void UiRenderer::DrawToggle(const ui::Toggle& toggle, const Quad& quad) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    const float side = std::min(b.w, b.h) * 0.8f;
    const SDL_FRect box{b.x + (b.h - side) / 2 * (b.w > b.h ? 1.0f : 0.0f) + (b.w <= b.h ? (b.w - side) / 2 : 0),
                        b.y + (b.h - side) / 2, side, side};
    const float border = std::max(1.0f, side * 0.08f);
    Note(Drawn::Kind::Control, m_drawing, box, 1);
    FillRect(box, art.toggleBorder);
    FillRect({box.x + border, box.y + border, side - 2 * border, side - 2 * border}, art.toggleBox);
    if (toggle.isOn()) FillRect({box.x + side * 0.25f, box.y + side * 0.25f, side * 0.5f, side * 0.5f}, art.toggleCheck);
}

void UiRenderer::DrawSlider(const ui::Slider& slider, const Quad& quad) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    const float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    const SDL_FRect track{b.x, b.y + b.h * 0.35f, b.w, b.h * 0.3f};
    FillRounded(track, track.h / 2, art.sliderTrack);
    FillRounded({track.x, track.y, track.w * t, track.h}, track.h / 2, art.sliderFill);
    const float d = b.h * 0.9f;
    FillEllipse({b.x + b.w * t - d / 2, b.y + (b.h - d) / 2, d, d}, art.sliderHandle);
}

void UiRenderer::DrawInputField(const ui::InputField& field, const Quad& quad) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    const float px = b.h * 0.45f;
    const float pad = b.h * 0.2f;
    const SDL_FRect inner{b.x + pad, b.y, std::max(0.0f, b.w - 2 * pad), b.h};
    const std::string shown = field.DisplayText();
    PushClip(b);
    const int width = m_fonts.Width(shown, std::max(1, static_cast<int>(std::lround(px))), false);
    // A long text keeps its end in view, where typing happens.
    SDL_FRect textBox = inner;
    if (static_cast<float>(width) > inner.w) textBox.x -= static_cast<float>(width) - inner.w;
    textBox.w = std::max(inner.w, static_cast<float>(width));
    DrawLabel(shown, textBox, px, false, art.fieldText, 0);
    if (field.isFocused() && std::fmod(Time::unscaledTime(), 1.0f) < 0.55f) {
        const float x = std::min(inner.x + static_cast<float>(width), inner.x + inner.w) + 1;
        FillRect({x, b.y + b.h * 0.2f, std::max(1.0f, b.h * 0.04f), b.h * 0.6f}, art.caret);
    }
    PopClip();
}

void UiRenderer::DrawDropdown(ui::Dropdown& dropdown, const ui::RectTransform& rt, const Quad& quad, const View& view) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    if (!dropdown.captionText) {
        const float pad = b.h * 0.2f;
        DrawLabel(dropdown.selectedText(), {b.x + pad, b.y, std::max(0.0f, b.w - b.h - pad), b.h}, b.h * 0.45f, false, art.fieldText, 0);
    }
    // The arrow: a small triangle pointing down at the right end.
    const float s = b.h * 0.3f;
    const float cx = b.x + b.w - b.h * 0.5f, cy = b.y + b.h * 0.5f;
    const SDL_Color ac{Byte(art.dropdownArrow.r), Byte(art.dropdownArrow.g), Byte(art.dropdownArrow.b), 255};
    SDL_Vertex tri[3] = {{{cx - s, cy - s / 2}, ac, {0, 0}}, {{cx + s, cy - s / 2}, ac, {0, 0}}, {{cx, cy + s / 2}, ac, {0, 0}}};
    Note(Drawn::Kind::Control, m_drawing, {cx - s, cy - s / 2, 2 * s, s}, 1);
    WriteHeldFills();
    SDL_RenderGeometry(m_renderer, nullptr, tri, 3, nullptr, 0);

    if (!dropdown.isExpanded() || dropdown.options().empty()) return;
    const ui::Rect r = rt.WorldRect();
    OpenList list{Ref<ui::Dropdown>(&dropdown), {}};
    const int n = static_cast<int>(dropdown.options().size());
    const float screenTop = view.height / view.scale;
    const bool below = r.y - r.height * static_cast<float>(n) >= 0 || r.yMax() + r.height * static_cast<float>(n) > screenTop;
    for (int i = 0; i < n; ++i) {
        const float y = below ? r.y - r.height * static_cast<float>(i + 1) : r.yMax() + r.height * static_cast<float>(n - 1 - i);
        list.rows.push_back({r.x, y, r.width, r.height});
    }
    m_openLists.push_back(std::move(list));
}

void UiRenderer::DrawOpenLists(const View& view) {
    const ControlArt& art = PlaceholderArt::Controls();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (const OpenList& list : m_openLists) {
        ui::Dropdown* dd = list.dropdown.Get();
        if (!dd) continue;
        for (size_t i = 0; i < list.rows.size() && i < dd->options().size(); ++i) {
            const ui::Rect& r = list.rows[i];
            const SDL_FPoint a = ToPixels({r.x, r.yMax()}, view.scale, view.height);
            const SDL_FRect box{a.x, a.y, r.width * view.scale, r.height * view.scale};
            Note(Drawn::Kind::Control, dd->gameObject(), box, 1);
            FillRect(box, static_cast<int>(i) == dd->value() ? art.listChosen : art.listBack);
            FillRect({box.x, box.y + box.h - 1, box.w, 1}, art.listRowLine);
            const float pad = box.h * 0.2f;
            DrawLabel(dd->options()[i].text, {box.x + pad, box.y, box.w - 2 * pad, box.h}, box.h * 0.45f, false, art.listText, 0);
        }
    }
}

void UiRenderer::Note(Drawn::Kind kind, GameObject* object, const SDL_FRect& box, float opacity) {
    if (!m_record) return;
    Drawn d{kind, object, box, opacity};
    d.upright = object != m_drawing || m_drawingUpright;
    if (!m_clips.empty()) {
        // Only what the scroll view's clip lets through can be seen.
        const SDL_Rect& c = m_clips.back();
        const float x0 = std::max(box.x, static_cast<float>(c.x)), y0 = std::max(box.y, static_cast<float>(c.y));
        const float x1 = std::min(box.x + box.w, static_cast<float>(c.x + c.w));
        const float y1 = std::min(box.y + box.h, static_cast<float>(c.y + c.h));
        d.box = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        d.clipped = true;
    }
    m_record->push_back(d);
}

void UiRenderer::WriteHeldFills() {
    if (m_frameSurface) m_held.FlushAll(*m_frameSurface);
}

void UiRenderer::WriteSolid(const SDL_Rect& r, std::uint32_t solid) {
    if (m_shortcuts) {
        m_held.Fill(*m_frameSurface, r, solid);
        return;
    }
    auto* base = static_cast<std::uint8_t*>(m_frameSurface->pixels);
    for (int row = r.y; row < r.y + r.h; ++row)
        std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(row) * static_cast<size_t>(m_frameSurface->pitch)) + r.x,
                    r.w, solid);
}

void UiRenderer::FillRect(const SDL_FRect& r, Color c) {
    if (!Visible(c) || r.w <= 0 || r.h <= 0) return;
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    WriteFill(x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0, c);
}

SDL_Rect UiRenderer::WriteBounds() const {
    SDL_Rect bounds{0, 0, m_frameSurface ? m_frameSurface->w : 0, m_frameSurface ? m_frameSurface->h : 0};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&bounds, &m_clips.back(), &both)) return {0, 0, 0, 0};
        bounds = both;
    }
    return bounds;
}

void UiRenderer::WriteFill(int x, int y, int w, int h, Color c) { Write(x, y, w, h, c, nullptr, 0, 0, 0); }

void UiRenderer::WriteMask(const std::vector<std::uint8_t>& mask, int maskWidth, int mx, int my, int x, int y, int w, int h,
                           Color c) {
    Write(x, y, w, h, c, mask.data(), maskWidth, mx, my);
}

void UiRenderer::Write(int x, int y, int w, int h, Color c, const std::uint8_t* mask, int maskWidth, int mx, int my) {
    if (!m_frameSurface || w <= 0 || h <= 0) return;
    const SDL_Rect bounds = WriteBounds();
    const SDL_Rect want{x, y, w, h};
    SDL_Rect r{};
    if (!SDL_IntersectRect(&bounds, &want, &r)) return;
    const std::uint32_t alpha = Byte(c.a);
    const std::uint32_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b);
    const std::uint32_t solid = 0xff000000u | cr << 16 | cg << 8 | cb;
    if (!mask && alpha >= 255) {
        WriteSolid(r, solid);
        return;
    }
    if (m_shortcuts) m_held.Flush(*m_frameSurface, r);
    auto* base = static_cast<std::uint8_t*>(m_frameSurface->pixels);
    for (int row = r.y; row < r.y + r.h; ++row) {
        auto* p = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(row) * static_cast<size_t>(m_frameSurface->pitch));
        const std::uint8_t* m = mask ? mask + static_cast<size_t>(my + row - y) * static_cast<size_t>(maskWidth) + (mx - x) : nullptr;
        for (int col = r.x; col < r.x + r.w; ++col) {
            const std::uint32_t a = m ? m[col] * alpha / 255 : alpha;
            if (a == 0) continue;
            if (a == 255) {
                p[col] = solid;
                continue;
            }
            const std::uint32_t d = p[col];
            const std::uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
            p[col] = 0xff000000u | ((cr * a + dr * (255 - a)) / 255) << 16 | ((cg * a + dg * (255 - a)) / 255) << 8 |
                     ((cb * a + db * (255 - a)) / 255);
        }
    }
}

void UiRenderer::FillRounded(const SDL_FRect& box, float radius, Color c) {
    // Whole pixels, so the corners and the fills meet without a seam.
    const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
    const int w = static_cast<int>(std::lround(box.x + box.w)) - x, h = static_cast<int>(std::lround(box.y + box.h)) - y;
    const int r = std::min({static_cast<int>(std::lround(radius)), w / 2, h / 2});
    const std::vector<std::uint8_t>* corners = r >= 2 ? ShapeMask(2 * r, 2 * r) : nullptr;
    if (!corners) {
        FillRect(box, c);
        return;
    }
    if (!Visible(c)) return;
    WriteFill(x + r, y, w - 2 * r, h, c);
    WriteFill(x, y + r, r, h - 2 * r, c);
    WriteFill(x + w - r, y + r, r, h - 2 * r, c);
    WriteMask(*corners, 2 * r, 0, 0, x, y, r, r, c);
    WriteMask(*corners, 2 * r, r, 0, x + w - r, y, r, r, c);
    WriteMask(*corners, 2 * r, 0, r, x, y + h - r, r, r, c);
    WriteMask(*corners, 2 * r, r, r, x + w - r, y + h - r, r, r, c);
}

void UiRenderer::FillEllipse(const SDL_FRect& r, Color c) {
    if (!Visible(c) || r.w <= 0 || r.h <= 0) return;
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    const int w = std::max(1, static_cast<int>(std::lround(r.x + r.w)) - x), h = std::max(1, static_cast<int>(std::lround(r.y + r.h)) - y);
    const std::vector<std::uint8_t>* mask = ShapeMask(w, h);
    if (!mask) return;
    WriteMask(*mask, w, 0, 0, x, y, w, h, c);
}

const std::vector<std::uint8_t>* UiRenderer::ShapeMask(int w, int h) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    auto key = std::make_pair(w, h);
    if (auto it = m_shapes.find(key); it != m_shapes.end()) {
        it->second.lastUsed = m_frame;
        return &it->second.coverage;
    }
    ShapeEntry entry;
    entry.coverage.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    entry.lastUsed = m_frame;
    // Coverage from the distance to the outline, in pixels of the shorter half-axis.
    const float a = static_cast<float>(w) / 2, b = static_cast<float>(h) / 2, m = std::min(a, b);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const float dx = (static_cast<float>(px) + 0.5f - a) / a, dy = (static_cast<float>(py) + 0.5f - b) / b;
            const float d = (std::sqrt(dx * dx + dy * dy) - 1) * m;
            entry.coverage[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
        }
    }
    return &m_shapes.emplace(key, std::move(entry)).first->second.coverage;
}

void UiRenderer::FillQuad(const Quad& q, Color c) {
    FillFan(q, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, c);
}

void UiRenderer::FillFan(const Quad& q, const std::vector<SDL_FPoint>& unit, Color c) {
    if (!Visible(c) || unit.size() < 3) return;
    WriteHeldFills();
    const SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    // Unit (u right, v up) to pixels through the quad's corners: lower-left + u * bottom + v * left side.
    const SDL_FPoint o = q.p[0];
    const SDL_FPoint ex{q.p[3].x - o.x, q.p[3].y - o.y};
    const SDL_FPoint ey{q.p[1].x - o.x, q.p[1].y - o.y};
    std::vector<SDL_Vertex> v;
    v.reserve(unit.size());
    for (const SDL_FPoint& u : unit) v.push_back({{o.x + ex.x * u.x + ey.x * u.y, o.y + ex.y * u.x + ey.y * u.y}, vc, {0, 0}});
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void UiRenderer::DrawLabel(const std::string& text, const SDL_FRect& box, float pixelSize, bool bold, Color c, int align) {
    if (text.empty() || !Visible(c)) return;
    const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const int w = m_fonts.Width(text, px, bold);
    const int h = m_fonts.LineHeight(px, bold);
    float x = box.x;
    if (align == 1) x = box.x + (box.w - static_cast<float>(w)) / 2;
    if (align == 2) x = box.x + box.w - static_cast<float>(w);
    DrawRun(text, px, bold, c, x, box.y + (box.h - static_cast<float>(h)) / 2);
}

void UiRenderer::DrawRun(const std::string& text, int pixelSize, bool bold, Color c, float x, float y) {
    const FontCache::Run* run = m_fonts.RunImage(text, pixelSize, bold, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    if (!run || !m_frameSurface) return;
    const int left = static_cast<int>(std::round(x)), top = static_cast<int>(std::round(y));
    const SDL_Rect bounds = WriteBounds();
    const SDL_Rect area{left, top, run->surface->w, run->surface->h};
    SDL_Rect under{};
    if (m_shortcuts && SDL_IntersectRect(&area, &bounds, &under)) {
        // Wholly on what a held fill has yet to write: the fill and the text written in one go.
        std::uint32_t plain = 0;
        if (run->oneColour && m_held.TakePlain(under, plain)) {
            FontCache::WriteOverPlain(*run, *m_frameSurface, left, top, under, plain);
            return;
        }
        m_held.Flush(*m_frameSurface, under);
    }
    FontCache::Blend(*run, *m_frameSurface, left, top, bounds);
}

void UiRenderer::PushClip(const SDL_FRect& r) {
    SDL_Rect next{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  static_cast<int>(std::ceil(r.x + r.w)) - static_cast<int>(std::floor(r.x)),
                  static_cast<int>(std::ceil(r.y + r.h)) - static_cast<int>(std::floor(r.y))};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&m_clips.back(), &next, &both)) both = {next.x, next.y, 0, 0};
        next = both;
    }
    m_clips.push_back(next);
    // An empty clip rectangle means "no clip" to SDL: an empty one is kept as one pixel off-screen.
    SDL_Rect applied = next.w > 0 && next.h > 0 ? next : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_renderer, &applied);
}

SDL_Rect UiRenderer::VisibleArea() const {
    const SDL_Rect frame{0, 0, m_width, m_height};
    SDL_Rect both{0, 0, 0, 0};
    if (m_clips.empty()) return frame;
    if (!SDL_IntersectRect(&frame, &m_clips.back(), &both)) return {0, 0, 0, 0};
    return both;
}

void UiRenderer::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    } else {
        SDL_Rect applied = m_clips.back().w > 0 && m_clips.back().h > 0 ? m_clips.back() : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(m_renderer, &applied);
    }
}

SDL_Texture* UiRenderer::TextureFor(const ui::Texture& texture, const std::shared_ptr<ui::Texture>& handle) {
    auto& slot = m_textures[&texture];
    if (!slot) slot = std::make_unique<TextureEntry>();
    TextureEntry& e = *slot;
    const std::uint64_t sig = Signature(texture);
    const bool sameSource = !e.source.expired() && e.source.lock() == handle;
    if (!e.texture || !sameSource || e.width != texture.width || e.height != texture.height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texture.width, texture.height);
        e.width = texture.width;
        e.height = texture.height;
        e.source = handle;
        e.data = nullptr;
    }
    if (!e.texture) return nullptr;
    if (e.data != texture.rgba.data() || e.signature != sig) {
        SDL_UpdateTexture(e.texture, nullptr, texture.rgba.data(), texture.width * 4);
        e.data = texture.rgba.data();
        e.signature = sig;
    }
    e.lastUsed = m_frame;
    return e.texture;
}

void UiRenderer::EndFrame() {
    ++m_frame;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->source.expired() || m_frame - it->second->lastUsed > kKeepTextureFrames) {
            SDL_DestroyTexture(it->second->texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_shapes.begin(); it != m_shapes.end();) {
        if (m_frame - it->second.lastUsed > kKeepTextureFrames) it = m_shapes.erase(it);
        else ++it;
    }
    m_fonts.EndFrame();
}

}  // namespace engine::present
