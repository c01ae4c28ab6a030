// Text layout: lines broken and aligned in their box, rich-text runs, labels and measuring.

#include "platform/present/UiRenderer.h"

#include "platform/present/RichText.h"
#include "platform/present/UiRendererPaint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::present {

using ui::Color;
using namespace paint;

namespace {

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
    const auto perLine =
        static_cast<std::size_t>(std::ceil(std::max(0.0f, across) / (0.25f * static_cast<float>(px)))) + 1;
    const auto lines =
        static_cast<std::size_t>(std::ceil(std::max(0.0f, down) / static_cast<float>(std::max(1, lineHeight)))) + 1;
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

float UiRenderer::MeasureText(FontCache& fonts, const ui::Text& text) {
    const bool bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
    float longest = 0;
    for (const TextLine& line :
         RichText::Parse(text.text, text.color, static_cast<float>(text.fontSize), bold, text.richText)) {
        float w = 0;
        for (const TextRun& run : line)
            w += static_cast<float>(
                fonts.Width(run.text, std::max(1, static_cast<int>(std::lround(run.size))), run.bold));
        longest = std::max(longest, w);
    }
    return longest;
}

void UiRenderer::DrawText(const ui::Text& text, const ui::RectTransform& rt, const View& view,
                          const std::string* shown) {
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

void UiRenderer::DrawLabel(const std::string& text, const SDL_FRect& box, float pixelSize, bool bold, Color c,
                           int align) {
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

}  // namespace engine::present
