#include "platform/present/Presenter.h"

#include "platform/engine/Application.h"
#include "platform/engine/FrameHook.h"
#include "platform/present/FrameSignature.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScreenCapture.h"
#include "platform/present/FontCache.h"
#include "platform/present/InputRouter.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine::present {
namespace {

constexpr int kDefaultWindowHeight = 960;

// A 9:16 window as tall as the display allows, up to half the reference height.
void FitWindow(int* w, int* h) {
    int height = kDefaultWindowHeight;
    SDL_Rect usable{};
    // The 80 pixels leave room for the window's frame and title. A usable height of 768 gives 688
    // by 387; one of 1200 stays at 960 by 540. Heights of 200 or less are not believed and the
    // default is kept.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) height = std::min(height, usable.h - 80);
    *h = height;
    *w = height * 9 / 16;
}

}  // namespace

// Frame buffers of the current size that no one draws into or holds. A capture hands its buffer back
// here when its last holder lets it go, on whatever thread that is; one spare is kept, and a buffer of
// another size (the frame was resized meanwhile) or past the spare is freed.
struct Presenter::FrameBuffers {
    std::mutex mutex;
    std::size_t words{0};
    std::vector<std::unique_ptr<std::uint32_t[]>> spare;

    static constexpr std::size_t kMaxSpare = 1;

    // A buffer of `n` words whose pages are already in memory: drawing into it takes no page faults.
    static std::unique_ptr<std::uint32_t[]> Make(std::size_t n) {
        auto buffer = std::make_unique_for_overwrite<std::uint32_t[]>(n);
        std::fill_n(buffer.get(), n, 0u);
        return buffer;
    }
    std::unique_ptr<std::uint32_t[]> Take() {
        std::lock_guard lock(mutex);
        if (spare.empty()) return nullptr;
        auto buffer = std::move(spare.back());
        spare.pop_back();
        return buffer;
    }
    void GiveBack(std::uint32_t* buffer, std::size_t n) {
        std::unique_ptr<std::uint32_t[]> owned(buffer);
        std::lock_guard lock(mutex);
        if (n == words && spare.size() < kMaxSpare) spare.push_back(std::move(owned));
    }
};

Presenter::Presenter() = default;

Presenter::~Presenter() { Stop(); }

bool Presenter::Start(const Options& options) {
    if (m_started) Stop();
    // Commands run as they are issued: colour and alpha mods of shared text textures change between draws.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    m_sdlSystems = options.window ? SDL_INIT_VIDEO : SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(m_sdlSystems) != 0) {
        LogWarning("present: {} unavailable: {}", options.window ? "display" : "SDL events", SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    if (options.window) {
        // SDL falls back to drivers with no screen behind them; a window there is no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
            LogWarning("present: no display (video driver \"{}\")", name);
            Stop();
            return false;
        }
    }

    int w = options.width, h = options.height;
    if (options.window) {
        if (w <= 0 || h <= 0) FitWindow(&w, &h);
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!m_window) {
            LogWarning("present: no window: {}", SDL_GetError());
            Stop();
            return false;
        }
        SDL_GetWindowSize(m_window, &w, &h);
    } else if (w <= 0 || h <= 0) {
        w = Screen::width();
        h = Screen::height();
    }

    m_fonts = std::make_unique<FontCache>();
    if (!m_fonts->Open() || !MakeFrame(w, h)) {
        Stop();
        return false;
    }
    m_input = std::make_unique<InputRouter>(*this);
    m_started = true;

    FontCache* fonts = m_fonts.get();
    ui::Text::SetMeasureHook([fonts](const ui::Text& t) { return UiRenderer::MeasureText(*fonts, t); });
    media::ScreenCapture::SetSource([this] { return Capture(); });
    m_inputHook = std::make_unique<FrameHookHandle>(AddFrameHook(FrameStage::Input, [this] { m_input->Poll(); }));
    if (m_window) SDL_AddEventWatch(&Presenter::WatchWindow, this);
    m_renderHook = std::make_unique<FrameHookHandle>(AddFrameHook(FrameStage::LayoutRender, [this] {
        // A frame that would draw what is on screen already is neither drawn nor presented: a still
        // screen costs the walk of its tree, not its pixels.
        const std::uint64_t signature = FrameSignature(Screen::width(), Screen::height());
        if (m_stale || signature != m_shownSignature) {
            RenderNow();
            m_shownSignature = signature;
            m_stale = false;
        }
        CheckScreenshot();
    }));
    LogInfo("present: {} {}x{}", m_window ? "window" : "offscreen", m_width, m_height);
    return true;
}

void Presenter::Stop() {
    if (m_window) SDL_DelEventWatch(&Presenter::WatchWindow, this);
    m_stale = true;
    if (m_started) {
        ui::Text::SetMeasureHook(nullptr);
        media::ScreenCapture::SetSource(nullptr);
    }
    m_inputHook.reset();
    m_renderHook.reset();
    m_input.reset();
    DropFrame();
    m_fonts.reset();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(m_sdlSystems);
        m_sdlStarted = false;
    }
    m_started = false;
}

bool Presenter::MakeFrame(int width, int height) {
    DropFrame();
    width = std::max(1, width);
    height = std::max(1, height);
    // The frame has the layout of TTF's text surfaces (ARGB8888), so text blits take SDL's fast path;
    // Frame() turns it into RGBA. Its pixels are buffers of our own, so that a capture can take one.
    const std::size_t words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_buffers = std::make_shared<FrameBuffers>();
    m_buffers->words = words;
    m_buffers->spare.push_back(FrameBuffers::Make(words));
    m_pixels = FrameBuffers::Make(words);
    m_frame =
        SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!m_frame) {
        LogError("present: no frame of {}x{}: {}", width, height, SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_frame);
    if (!m_renderer) {
        LogError("present: no software renderer: {}", SDL_GetError());
        DropFrame();
        return false;
    }
    m_ui = std::make_unique<UiRenderer>(m_renderer, m_frame, *m_fonts);
    m_width = width;
    m_height = height;
    Screen::SetResolution(width, height, false);
    return true;
}

void Presenter::DropFrame() {
    m_ui.reset();  // its textures belong to the renderer
    if (m_fonts) m_fonts->DropTextures();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_frame) SDL_FreeSurface(m_frame);
    m_frame = nullptr;
    if (m_buffers) {
        // Captures still held free their buffers when they go.
        std::lock_guard lock(m_buffers->mutex);
        m_buffers->words = 0;
        m_buffers->spare.clear();
    }
    m_buffers.reset();
    m_pixels.reset();
    m_handedOver.reset();
}

void Presenter::DrawElsewhere() {
    if (!m_handedOver) return;
    const std::size_t words = static_cast<std::size_t>(m_frame->w) * static_cast<std::size_t>(m_frame->h);
    m_pixels = m_buffers->Take();
    if (!m_pixels) m_pixels = FrameBuffers::Make(words);  // two captures in flight
    m_frame->pixels = m_pixels.get();                     // SDL reads the pointer at every drawing call
    m_handedOver.reset();
}

std::optional<media::CapturedScreen> Presenter::Capture() {
    if (!m_frame) return std::nullopt;
    if (!m_handedOver) {
        const std::size_t words = static_cast<std::size_t>(m_frame->w) * static_cast<std::size_t>(m_frame->h);
        m_handedOver = std::shared_ptr<const void>(
            m_pixels.release(), [buffers = m_buffers, words](std::uint32_t* p) { buffers->GiveBack(p, words); });
    }
    return media::CapturedScreen(m_handedOver, static_cast<const std::uint8_t*>(m_frame->pixels), m_frame->w,
                                 m_frame->h, m_frame->pitch);
}

void Presenter::Resize(int width, int height) {
    if (!m_started || (width == m_width && height == m_height)) return;
    if (!MakeFrame(width, height)) LogError("present: resize to {}x{} failed", width, height);
}

const std::vector<UiRenderer::OpenList>& Presenter::openLists() const {
    static const std::vector<UiRenderer::OpenList> kNone;
    return m_ui ? m_ui->openLists() : kNone;
}

void Presenter::RenderNow() {
    if (!m_ui) return;
    if (Screen::width() > 0 && Screen::height() > 0 && (Screen::width() != m_width || Screen::height() != m_height)) {
        LogInfo("present: drawing at {}x{}", Screen::width(), Screen::height());
        if (!MakeFrame(Screen::width(), Screen::height())) return;
    }
    DrawElsewhere();
    m_ui->DrawFrame(m_width, m_height);
    ++m_framesDrawn;
    Show();
    // A start-up or scene-change time can be read off the log's arrival of this line.
    const Scene* scene = &SceneManager::GetActiveScene();
    if (scene != m_drawnScene) {
        m_drawnScene = scene;
        LogDebug("present: first frame of scene {} \"{}\" drawn", scene->buildIndex(), scene->name());
    }
}

// The window's pixels may be lost (uncovered, resized) while the tree stays as it was: the next frame
// is drawn and shown all the same.
int Presenter::WatchWindow(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) static_cast<Presenter*>(self)->m_stale = true;
    return 0;
}

std::vector<UiRenderer::Drawn> Presenter::Survey() {
    std::vector<UiRenderer::Drawn> drawn;
    RenderNow();  // a screen of another size makes a new frame, and a new renderer, first
    if (!m_ui) return drawn;
    m_ui->RecordInto(&drawn);
    RenderNow();
    m_ui->RecordInto(nullptr);
    return drawn;
}

void Presenter::Show() {
    if (!m_window) return;
    // Asked for on each call because SDL makes the window's surface invalid when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    if (target->w == m_frame->w && target->h == m_frame->h) SDL_BlitSurface(m_frame, nullptr, target, nullptr);
    else SDL_BlitScaled(m_frame, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(m_window);
}

Vector2 Presenter::WindowToFrame(int x, int y) const {
    int ww = 0, wh = 0;
    if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
    // Without a window, or with equal sizes, the point passes unchanged. Otherwise each axis is
    // scaled by itself: in a 540x960 window over a 1080x1920 frame, (270, 480) becomes (540, 960).
    if (ww <= 0 || wh <= 0 || (ww == m_width && wh == m_height)) return {static_cast<float>(x), static_cast<float>(y)};
    return {static_cast<float>(x) * static_cast<float>(m_width) / static_cast<float>(ww),
            static_cast<float>(y) * static_cast<float>(m_height) / static_cast<float>(wh)};
}

media::Image Presenter::Frame() const {
    if (!m_frame) return {};
    // Read where it lies, as a capture would, and converted here.
    return media::CapturedScreen(nullptr, static_cast<const std::uint8_t*>(m_frame->pixels), m_frame->w, m_frame->h,
                                 m_frame->pitch)
        .ToImage();
}

bool Presenter::SavePng(const std::string& path) const {
    const media::Image image = Frame();
    auto png = image.Valid() ? media::EncodePng(image) : std::nullopt;
    if (!png || !io::WriteFileAtomic(path, *png)) {
        LogError("present: screenshot {} not written", path);
        return false;
    }
    LogInfo("present: screenshot {} ({}x{})", path, image.width, image.height);
    return true;
}

void Presenter::ScreenshotAfter(std::string path, double seconds) {
    // A new call replaces the pending request and arms it again, even after an earlier shot was
    // taken.
    m_shotPath = std::move(path);
    m_shotAfter = seconds;
    m_shotDone = false;
}

void Presenter::CheckScreenshot() {
    if (m_shotPath.empty() || m_shotDone || Time::realtimeSinceStartup() < m_shotAfter) return;
    // Set before saving, so a write that fails is not tried again on the next frame; the program
    // is asked to quit either way.
    m_shotDone = true;
    SavePng(m_shotPath);
    Application::Quit();
}

}  // namespace engine::present
