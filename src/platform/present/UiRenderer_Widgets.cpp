// The painters of the widgets: images (plain, sliced, filled, placeholder art), raw images, toggles,
// sliders, input fields and dropdowns with their open lists.

#include "platform/present/UiRenderer.h"

#include "platform/engine/Time.h"
#include "platform/present/PlaceholderArt.h"
#include "platform/present/UiRendererPaint.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace engine::present {

using ui::Color;
using namespace paint;

// An image without a sprite has just its own colour; one with a sprite takes its look from
// PlaceholderArt, tinted by that colour. A partial fill becomes a polygon for FillFan; anything
// else is painted as shape, then glow, then label, each over the one before.
void UiRenderer::DrawImage(const ui::Image& image, const Quad& quad, const View& view) {
    const bool hasSprite = image.sprite.IsSet();
    PlaceholderStyle style;
    Color color = image.color;
    if (hasSprite) {
        style = PlaceholderArt::StyleFor(image.sprite);
        color = Tint(style.color, image.color);
    }
    // Comes before Note, so an image that shows nothing isn't noted either.
    if (!Visible(color)) return;
    Note(Drawn::Kind::Fill, m_drawing, quad.box, color.a);

    // An amount of 1 or more goes on to the ordinary path below and so keeps its shape, glow and
    // label; a partial fill is a bare polygon without them.
    if (image.type == ui::Image::Type::Filled && image.fillAmount() < 1.0f) {
        const float amount = image.fillAmount();
        if (amount <= 0) return;
        const int origin = image.fillOrigin;
        std::vector<SDL_FPoint> poly;
        switch (image.fillMethod) {
            case ui::Image::FillMethod::Horizontal:
                // The corners are fractions of the quad, x from the left and y from the bottom.
                // With amount 0.25, origin 1 keeps the strip from x 0.75 to 1, other origins the
                // one from 0 to 0.25.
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
                const Vector2 size = {
                    std::max(1e-3f, std::hypot(quad.p[3].x - quad.p[0].x, quad.p[3].y - quad.p[0].y)),
                    std::max(1e-3f, std::hypot(quad.p[1].x - quad.p[0].x, quad.p[1].y - quad.p[0].y))};
                Vector2 pivot{0.5f, 0.5f};
                float start = 90, sweep = 360;
                // Folds the origin into 0..3, the range of the tables below. The added 4 takes
                // care of negative values: -1 % 4 is -1 in C++, which becomes 3.
                const int o = ((origin % 4) + 4) % 4;
                if (image.fillMethod == ui::Image::FillMethod::Radial360) {
                    static constexpr float kStarts[4] = {-90, 0, 90, 180};
                    start = kStarts[o];
                } else if (image.fillMethod == ui::Image::FillMethod::Radial180) {
                    // Pivots at the middle of the bottom, left, top and right edges. Each start
                    // angle runs along the pivot's edge, so 180 degrees clockwise cross the inside
                    // of the box: origin 0 goes from 180 (left) over 90 (up) to 0 (right).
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
                // Counter-clockwise starts at the other end of the same arc and runs back: the
                // corner sweep of origin 0 then goes from 0 to 90 instead of from 90 to 0.
                if (!image.fillClockwise) {
                    start -= sweep;
                    dir = 1;
                }
                const Vector2 c{pivot.x * size.x, pivot.y * size.y};
                poly.push_back({pivot.x, pivot.y});
                const int steps = std::max(2, static_cast<int>(std::ceil(amount * 96)));
                for (int i = 0; i <= steps; ++i) {
                    const float a =
                        (start + dir * sweep * amount * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
                    const float dx = std::cos(a), dy = std::sin(a);
                    // Out from the pivot to the edge of the box.
                    float t = 1e9f;
                    // Each test gives the distance along the ray to one side of the box; the
                    // smallest is where the ray leaves it. The 1e-6 limits also matter for a pivot
                    // on an edge: a rounding error in cos or sin that points just outside would
                    // give distance 0 and drop the rim point onto the pivot. From the centre of a
                    // 200 by 100 box, 90 degrees gives t = 50.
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
    // Upright quads only, since fill ignores its box for a turned one and would lay the pale core
    // over the entire image.
    if (hasSprite && style.glow && quad.axisAligned) {
        // A lit lamp's glow: a core of light towards white in the middle of its colour.
        const SDL_FRect& b = quad.box;
        const float inset = std::min(b.w, b.h) * 0.18f;
        fill({b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset}, {1, 1, 0.92f, 0.45f * color.a});
    }
    if (hasSprite && !style.label.empty()) {
        const SDL_FRect& b = quad.box;
        const size_t letters = std::max<size_t>(1, ui::Text::StripRichText(style.label).size());
        // A first guess from the label's length, taking 0.62 of the font size as the width of a
        // letter: a 100 by 100 box and length 10 give min(30, 85 / 6.2) = 13.7.
        float px = std::min(b.h * 0.30f, b.w * 0.85f / (0.62f * static_cast<float>(letters)));
        const float room = b.w * 0.88f;
        const int measured = m_fonts.Width(style.label, std::max(1, static_cast<int>(std::lround(px))), true);
        // The measured width then corrects the guess, downwards only: 110 measured in a room of 88
        // scales px by 0.8.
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
    // Fills held back so far have to reach the renderer first; otherwise they would be painted
    // later, over this picture.
    WriteHeldFills();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (quad.axisAligned) {
        // An upright picture is a plain copy: the software renderer's triangle path crashes on
        // screen-sized textures (a saved play is a capture of the whole screen).
        const float tw = static_cast<float>(raw.texture->width), th = static_cast<float>(raw.texture->height);
        // uv counts rows from the bottom, the texture from the top, hence 1 - yMax: uv y 0.5 with
        // height 0.5 on a 128-row texture gives rows 0 to 63.
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)),
                           static_cast<int>(std::lround((1 - uv.yMax()) * th)),
                           static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
        // Corners 0..3 run bottom-left, top-left, top-right, bottom-right; a mirrored rect swaps them.
        int flip = SDL_FLIP_NONE;
        if (quad.p[3].x < quad.p[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (quad.p[1].y > quad.p[0].y) flip |= SDL_FLIP_VERTICAL;
        // The modulation stays with the texture, so it is set back to 255 after the copy;
        // otherwise this tint would colour its next use.
        SDL_SetTextureColorMod(texture, vc.r, vc.g, vc.b);
        SDL_SetTextureAlphaMod(texture, vc.a);
        SDL_RenderCopyExF(m_renderer, texture, &src, &quad.box, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // Texture rows run from the top; uv from the bottom.
    const SDL_FPoint tex[4] = {
        {uv.x, 1 - uv.y}, {uv.x, 1 - uv.yMax()}, {uv.xMax(), 1 - uv.yMax()}, {uv.xMax(), 1 - uv.y}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {quad.p[i], vc, tex[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, texture, v, 4, kIndices, 6);
}

void UiRenderer::DrawToggle(const ui::Toggle& toggle, const Quad& quad) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    const float side = std::min(b.w, b.h) * 0.8f;
    // A wide box puts the square at the left with the same gap as above it, a tall one centres it:
    // 200 by 50 gives side 40 at offset 5, 5; 50 by 200 gives offset 5, 80.
    const SDL_FRect box{b.x + (b.h - side) / 2 * (b.w > b.h ? 1.0f : 0.0f) + (b.w <= b.h ? (b.w - side) / 2 : 0),
                        b.y + (b.h - side) / 2, side, side};
    const float border = std::max(1.0f, side * 0.08f);
    Note(Drawn::Kind::Control, m_drawing, box, 1);
    FillRect(box, art.toggleBorder);
    FillRect({box.x + border, box.y + border, side - 2 * border, side - 2 * border}, art.toggleBox);
    if (toggle.isOn())
        FillRect({box.x + side * 0.25f, box.y + side * 0.25f, side * 0.5f, side * 0.5f}, art.toggleCheck);
}

void UiRenderer::DrawSlider(const ui::Slider& slider, const Quad& quad) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    const float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    const SDL_FRect track{b.x, b.y + b.h * 0.35f, b.w, b.h * 0.3f};
    FillRounded(track, track.h / 2, art.sliderTrack);
    FillRounded({track.x, track.y, track.w * t, track.h}, track.h / 2, art.sliderFill);
    // The handle is centred on the value, so at either end half of it hangs over the box: height
    // 20 gives a diameter of 18, with 9 pixels outside.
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
    // With 100 pixels of room and a text of 130, the box moves 30 to the left and becomes 130
    // wide, so both right ends meet. The clip set above cuts off what sticks out on the left.
    if (static_cast<float>(width) > inner.w) textBox.x -= static_cast<float>(width) - inner.w;
    textBox.w = std::max(inner.w, static_cast<float>(width));
    DrawLabel(shown, textBox, px, false, art.fieldText, 0);
    // Shown for the first 0.55 of each second, on unscaled time so that the blinking doesn't
    // follow the game's time scale.
    if (field.isFocused() && std::fmod(Time::unscaledTime(), 1.0f) < 0.55f) {
        const float x = std::min(inner.x + static_cast<float>(width), inner.x + inner.w) + 1;
        FillRect({x, b.y + b.h * 0.2f, std::max(1.0f, b.h * 0.04f), b.h * 0.6f}, art.caret);
    }
    PopClip();
}

// Paints the closed control at once but only queues the rows of an open list in m_openLists;
// DrawOpenLists paints them later, over what has been drawn meanwhile.
void UiRenderer::DrawDropdown(ui::Dropdown& dropdown, const ui::RectTransform& rt, const Quad& quad, const View& view) {
    const ControlArt& art = PlaceholderArt::Controls();
    const SDL_FRect& b = quad.box;
    if (!dropdown.captionText) {
        const float pad = b.h * 0.2f;
        DrawLabel(dropdown.selectedText(), {b.x + pad, b.y, std::max(0.0f, b.w - b.h - pad), b.h}, b.h * 0.45f, false,
                  art.fieldText, 0);
    }
    // The arrow: a small triangle pointing down at the right end.
    const float s = b.h * 0.3f;
    const float cx = b.x + b.w - b.h * 0.5f, cy = b.y + b.h * 0.5f;
    const SDL_Color ac{Byte(art.dropdownArrow.r), Byte(art.dropdownArrow.g), Byte(art.dropdownArrow.b), 255};
    SDL_Vertex tri[3] = {
        {{cx - s, cy - s / 2}, ac, {0, 0}}, {{cx + s, cy - s / 2}, ac, {0, 0}}, {{cx, cy + s / 2}, ac, {0, 0}}};
    Note(Drawn::Kind::Control, m_drawing, {cx - s, cy - s / 2, 2 * s, s}, 1);
    WriteHeldFills();
    SDL_RenderGeometry(m_renderer, nullptr, tri, 3, nullptr, 0);

    if (!dropdown.isExpanded() || dropdown.options().empty()) return;
    const ui::Rect r = rt.WorldRect();
    OpenList list{Ref<ui::Dropdown>(&dropdown), {}};
    const int n = static_cast<int>(dropdown.options().size());
    const float screenTop = view.height / view.scale;
    // Opens downwards if all rows fit above y 0, or if they wouldn't fit upwards either. Take a
    // control at y 100, height 30, with four options: 100 - 120 is below 0, so the list goes up
    // unless 130 + 120 passes the top of the screen.
    const bool below =
        r.y - r.height * static_cast<float>(n) >= 0 || r.yMax() + r.height * static_cast<float>(n) > screenTop;
    for (int i = 0; i < n; ++i) {
        // y is the row's bottom edge. Both directions keep the first option on top: for that
        // control its row lies at 70 when below and at 130 + 90 = 220 when above.
        const float y =
            below ? r.y - r.height * static_cast<float>(i + 1) : r.yMax() + r.height * static_cast<float>(n - 1 - i);
        list.rows.push_back({r.x, y, r.width, r.height});
    }
    m_openLists.push_back(std::move(list));
}

void UiRenderer::DrawOpenLists(const View& view) {
    const ControlArt& art = PlaceholderArt::Controls();
    // A clip still set from the widgets would cut the lists, which reach beyond their controls.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (const OpenList& list : m_openLists) {
        ui::Dropdown* dd = list.dropdown.Get();
        if (!dd) continue;
        // Both limits count, as the options may have changed since the rows were queued.
        for (size_t i = 0; i < list.rows.size() && i < dd->options().size(); ++i) {
            const ui::Rect& r = list.rows[i];
            const SDL_FPoint a = ToPixels({r.x, r.yMax()}, view.scale, view.height);
            const SDL_FRect box{a.x, a.y, r.width * view.scale, r.height * view.scale};
            Note(Drawn::Kind::Control, dd->gameObject(), box, 1);
            FillRect(box, static_cast<int>(i) == dd->value() ? art.listChosen : art.listBack);
            FillRect({box.x, box.y + box.h - 1, box.w, 1}, art.listRowLine);
            const float pad = box.h * 0.2f;
            DrawLabel(dd->options()[i].text, {box.x + pad, box.y, box.w - 2 * pad, box.h}, box.h * 0.45f, false,
                      art.listText, 0);
        }
    }
}

}  // namespace engine::present
