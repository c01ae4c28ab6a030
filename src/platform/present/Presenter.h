#pragma once
// The program's screen. Draws the UI tree every frame (the LayoutRender stage) with SDL's software
// renderer into a frame of its own, shows that frame in a window when there is one, and keeps it as
// the screen capture (media::ScreenCapture) and for screenshots. Offscreen, nothing else changes:
// the same pixels are drawn. Window events, the mouse and keys are read in the Input stage.
//
// A capture takes the drawn frame itself rather than a copy: the presenter keeps a spare frame buffer
// and draws its next frame there, and the captured buffer comes back as the spare once the last
// capture holding it is gone. So a capture costs the frame a pointer move, and the resident frames
// are two screens' worth (three while two captures are in flight).
//
//     engine::present::Presenter presenter;
//     presenter.Start({.window = true});      // false: no display (or offscreen asked for)
//     presenter.ScreenshotAfter("shot.png", 5);  // optional: writes it at 5 s and quits
//
// While started it also measures texts for layout (ui::Text's measure hook) and sets engine::Screen
// to its frame size; when the game then sets another resolution, the frame follows it and the window
// shows it scaled. One presenter runs at a time.

#include "platform/engine/Vector3.h"
#include "platform/media/Image.h"
#include "platform/media/ScreenCapture.h"
#include "platform/present/UiRenderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {
class FrameHookHandle;
class Scene;
}  // namespace engine

namespace engine::present {

class FontCache;
class InputRouter;

class Presenter {
public:
    struct Options {
        bool window{false};  // a window on the display; false: offscreen
        int width{0};        // frame size in pixels; 0: fit a 9:16 window to the display, or
        int height{0};       // offscreen the current engine::Screen size
        std::string title{"Karuvel"};
    };

    Presenter();
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // False, logged, when the window (or the fonts) cannot be had; nothing is left installed then.
    bool Start(const Options& options);
    void Stop();
    bool started() const { return m_started; }
    bool windowed() const { return m_window != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Draws the tree now and shows it in the window. The frame hook does this in every frame whose
    // tree would draw something else than the frame last shown (FrameSignature.h).
    void RenderNow();
    // Frames drawn since the start.
    std::uint64_t framesDrawn() const { return m_framesDrawn; }
    // Draws a frame now and lists what it drew, in drawing order (a layout check reads it).
    std::vector<UiRenderer::Drawn> Survey();
    // The last drawn frame, RGBA, opaque.
    media::Image Frame() const;
    // The last drawn frame as it lies, shared (see above); what media::ScreenCapture hands out.
    std::optional<media::CapturedScreen> Capture();
    bool SavePng(const std::string& path) const;
    // At the first frame at or past `seconds` of real time: write the PNG, then ask the app to quit.
    void ScreenshotAfter(std::string path, double seconds);

    // A new frame size (window resized): engine::Screen follows.
    void Resize(int width, int height);
    // A window pixel as a frame pixel: the game may draw at a resolution of its own
    // (Screen::SetResolution), which the window shows scaled.
    Vector2 WindowToFrame(int x, int y) const;
    const std::vector<UiRenderer::OpenList>& openLists() const;
    std::size_t textBytesLastFrame() const { return m_ui ? m_ui->textBytesLastFrame() : 0; }
    InputRouter& input() { return *m_input; }
    SDL_Window* sdlWindow() const { return m_window; }  // tests: where the window is, what it shows

private:
    struct FrameBuffers;

    bool MakeFrame(int width, int height);
    void DropFrame();
    // Before drawing over a frame that a capture holds: the spare buffer (or a new one) becomes the frame.
    void DrawElsewhere();
    void Show();
    void CheckScreenshot();
    static int WatchWindow(void* self, SDL_Event* event);

    bool m_started{false};
    bool m_sdlStarted{false};
    unsigned m_sdlSystems{0};
    SDL_Window* m_window{nullptr};
    SDL_Surface* m_frame{nullptr};              // draws into the buffer below, or the one handed over
    std::shared_ptr<FrameBuffers> m_buffers;    // the spare, shared with the captures that return to it
    std::unique_ptr<std::uint32_t[]> m_pixels;  // the frame's buffer while no capture holds it
    std::shared_ptr<const void> m_handedOver;   // the frame's buffer since a capture took it
    SDL_Renderer* m_renderer{nullptr};
    int m_width{0};
    int m_height{0};
    std::unique_ptr<FontCache> m_fonts;
    std::unique_ptr<UiRenderer> m_ui;
    std::unique_ptr<InputRouter> m_input;
    std::unique_ptr<FrameHookHandle> m_inputHook;
    std::unique_ptr<FrameHookHandle> m_renderHook;
    std::string m_shotPath;
    double m_shotAfter{0};
    bool m_shotDone{false};
    const Scene* m_drawnScene{nullptr};  // the scene of the last frame drawn
    std::uint64_t m_shownSignature{0};
    bool m_stale{true};  // draw the next frame whatever its signature
    std::uint64_t m_framesDrawn{0};
};

}  // namespace engine::present
