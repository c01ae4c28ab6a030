#pragma once
// Large opaque fills of a frame (a screen's background, a panel over the whole screen) held back until
// something is blended over their pixels or the frame ends. An opaque fill replaces what is under it,
// so where a later large opaque box lands on a held fill, the held fill never writes: a screen-wide
// panel with boxes on it costs about one write a pixel, not two.
//
// The picture is the one of writing every fill at once: before anything reads or blends over an area,
// Flush(area) writes there what the held fills would have left; a held fill writes each of its pixels
// at most once (what was blended over it since stays), and never under a later opaque box. Smaller
// boxes are written at once, over what they cover settled first.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::present {

class HeldFills {
public:
    // By default a fill is held when it covers at least a quarter of the frame (a background, a panel
    // over the screen), and a later box is kept out of it from 128 x 128 pixels up: smaller ones are
    // written at once over it, which costs less than the scattered writes of working round them.
    static constexpr int kQuarterOfTheFrame = 0;
    static constexpr int kDefaultHoleArea = 128 * 128;
    explicit HeldFills(int heldArea = kQuarterOfTheFrame, int holeArea = kDefaultHoleArea)
        : m_heldArea(heldArea), m_holeArea(holeArea) {}

    // An opaque fill of `r` (already cut to the frame) with the pixel value `pixel` (ARGB8888).
    void Fill(SDL_Surface& frame, const SDL_Rect& r, std::uint32_t pixel);
    // Writes what the held fills leave in `area`, which is about to be blended over.
    void Flush(SDL_Surface& frame, const SDL_Rect& area);
    // When every pixel of `area` is, as things stand, what one held fill has yet to write there, hands
    // the area over: the fill leaves it be from now on, `pixel` is its value, and the caller writes
    // every pixel of it (a text over a panel, written once rather than filled and then read back).
    // False, with nothing changed, otherwise.
    bool TakePlain(const SDL_Rect& area, std::uint32_t& pixel);
    // Writes everything held and lets it go.
    void FlushAll(SDL_Surface& frame);
    bool empty() const { return m_fills.empty(); }

private:
    struct Held {
        SDL_Rect rect;
        std::uint32_t pixel;
        std::vector<SDL_Rect> later;    // opaque boxes drawn over it since
        std::vector<SDL_Rect> written;  // parts already flushed
        bool finished;                  // written whole
    };
    // Held fills past this many are written out first; a held fill cut into more pieces than this is
    // written whole (what is left of it).
    static constexpr std::size_t kMaxHeld = 8;
    static constexpr std::size_t kMaxPieces = 16;

    // Writes `part` of a held fill, less its later boxes and what it has written already.
    void WritePart(SDL_Surface& frame, Held& fill, SDL_Rect part);
    // Lets go of the held fills written whole.
    void Forget();
    // Fills `r` with `pixel` except where m_holes (each inside `r`) lie.
    void FillAroundHoles(SDL_Surface& frame, const SDL_Rect& r, std::uint32_t pixel);

    int m_heldArea;
    int m_holeArea;
    std::vector<Held> m_fills;
    // Scratch, kept to spare allocations.
    std::vector<SDL_Rect> m_holes;
    std::vector<int> m_edges;
    std::vector<std::pair<int, int>> m_spans;
};

}  // namespace engine::present
