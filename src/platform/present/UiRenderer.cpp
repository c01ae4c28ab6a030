// The frame: the walk of the canvases in drawing order, the search for a panel that covers the
// whole frame, the advert overlay and the texture cache. The painters, the text layout and the pixel
// writer are in UiRenderer_Widgets, UiRenderer_Text and UiRenderer_Pixels.

#include "platform/present/UiRenderer.h"

#include "platform/device/Adverts.h"
#include "platform/engine/GameObject.h"
#include "platform/present/PlaceholderArt.h"
#include "platform/present/UiRendererPaint.h"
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

#include <algorithm>
#include <cmath>

namespace engine::present {

using ui::Color;
using namespace paint;

namespace {

// Frames a cached texture or shape mask may go unused before EndFrame frees it, so that something
// hidden for a moment is not built anew.
constexpr std::uint64_t kKeepTextureFrames = 90;

// A cheap change check for textures filled in place (camera frames): size, address and a sample.
std::uint64_t Signature(const ui::Texture& t) {
    std::uint64_t h =
        1469598103934665603ull ^ static_cast<std::uint64_t>(t.width) << 32 ^ static_cast<std::uint64_t>(t.height);
    const size_t n = t.rgba.size();
    const size_t step = std::max<size_t>(1, n / 509);
    for (size_t i = 0; i < n; i += step) h = (h ^ t.rgba[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// An SDL copy of one engine texture. source tells whether that texture still lives, data and
// signature whether its pixels were changed since the last upload, and lastUsed, a frame number,
// when the copy may be dropped.
struct UiRenderer::TextureEntry {
    std::weak_ptr<ui::Texture> source;
    SDL_Texture* texture{nullptr};
    int width{0};
    int height{0};
    const std::uint8_t* data{nullptr};
    std::uint64_t signature{0};
    std::uint64_t lastUsed{0};
};

UiRenderer::UiRenderer(SDL_Renderer* renderer, SDL_Surface* frame, FontCache& fonts)
    : m_renderer(renderer), m_frameSurface(frame), m_fonts(fonts) {}

UiRenderer::~UiRenderer() {
    // The textures were made by the renderer given to the constructor, so this object has to be
    // destroyed before that renderer, as Presenter::DropFrame does.
    for (auto& [key, e] : m_textures) SDL_DestroyTexture(e->texture);
}

void UiRenderer::DrawFrame(int width, int height) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_width = width;
    m_height = height;
    m_clips.clear();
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
    // A shown advert covers the whole screen with an opaque fill: nothing under it need be drawn. The
    // open lists stay as last drawn, for the press that follows the advert's closing.
    if (!m_shortcuts || !device::Adverts::Get().IsOverlayShown()) {
        m_openLists.clear();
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
    }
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
    // p keeps the corner order of WorldCorners: bottom left, top left, top right, bottom right.
    for (int i = 0; i < 4; ++i) quad.p[i] = ToPixels(corners[static_cast<size_t>(i)], view.scale, view.height);
    // Upright means that the left side is vertical and the bottom horizontal, to within a
    // hundredth of a pixel. Upright quads can be filled through box alone; others have to go
    // through FillFan or SDL geometry.
    quad.axisAligned = std::fabs(quad.p[0].x - quad.p[1].x) < 0.01f && std::fabs(quad.p[0].y - quad.p[3].y) < 0.01f;
    // Minimum and maximum are used because a negative scale swaps the corners; box then still has
    // a positive size. For a rotated quad it does not describe the outline.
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
    // Tested on the byte that will be written, not on the float: alpha 0.999 rounds to 255 and
    // counts as opaque.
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
            } else if (auto* d = kind & kDropdown ? static_cast<ui::Dropdown*>(c) : nullptr;
                       d && d->enabled() && d->isExpanded()) {
                parts.openDropdown = true;
            } else if (auto* scroll = kind & kScroll ? static_cast<ui::ScrollRect*>(c) : nullptr;
                       scroll && scroll->enabled()) {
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

SDL_Texture* UiRenderer::TextureFor(const ui::Texture& texture, const std::shared_ptr<ui::Texture>& handle) {
    auto& slot = m_textures[&texture];
    if (!slot) slot = std::make_unique<TextureEntry>();
    TextureEntry& e = *slot;
    const std::uint64_t sig = Signature(texture);
    const bool sameSource = !e.source.expired() && e.source.lock() == handle;
    if (!e.texture || !sameSource || e.width != texture.width || e.height != texture.height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texture.width,
                                      texture.height);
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
    // Counted up before the ages are taken, so an image used in the frame just drawn has age 1.
    ++m_frame;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Copies of textures that no longer exist go at once, the others after 90 frames without
        // use. The SDL texture is destroyed before its entry is erased, because the entry does not
        // free it.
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
