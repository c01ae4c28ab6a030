// The screenshot of every finished play: the screen as the player saw it at the end, as JPEG bytes in
// the persistent data folder, one folder per user. The names end in ".png" because the saved-plays
// viewer finds the files by those names.

#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScreenCapture.h"
#include "platform/threads/Workers.h"

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace karuvel {
namespace {

// Without a presenter there is no drawn frame: the play is still recorded, with a blank screen.
engine::media::Image PantallaEnBlanco() {
    engine::media::Image imagen;
    imagen.width = std::max(1, engine::Screen::width());
    imagen.height = std::max(1, engine::Screen::height());
    imagen.pixels.assign(static_cast<std::size_t>(imagen.width) * static_cast<std::size_t>(imagen.height) * 4, 0);
    return imagen;
}

}  // namespace

std::string Management_game::NombreCaptura(const std::string& contador, const std::string& ciUsu,
                                           std::int32_t idJugada) {
    return engine::io::SafePathPart(contador + ciUsu + "_" + std::to_string(idJugada) + ".png");
}

std::filesystem::path Management_game::PathScreenShot(const std::string& contador, const std::string& ciUsu) const {
    // The folder is made by the worker that writes the picture: no frame waits for the file system.
    const std::filesystem::path carpeta =
        std::filesystem::path(engine::Application::persistentDataPath()) / "Jugadas" / engine::io::SafePathPart(ciUsu);
    const std::int32_t idJugada = dontDestroy ? dontDestroy->idJugada : 0;
    return carpeta / NombreCaptura(contador, ciUsu, idJugada);
}

engine::Routine Management_game::CapturaPantalla(std::string contador, std::string ciUsu) {
    co_await engine::WaitForSeconds(0.7f);
    co_await engine::EndOfFrame{};
    // The capture is the presenter's drawn frame itself, not a copy: taking it costs the frame nothing.
    auto capturada = engine::media::ScreenCapture::Capture();
    // Without a presenter the picture is a blank one of our own, on the heap.
    const bool enElHeap = !capturada;
    auto textura =
        std::make_shared<engine::media::CapturedScreen>(capturada ? std::move(*capturada) : PantallaEnBlanco());
    const std::filesystem::path ruta = PathScreenShot(contador, ciUsu);

    // Encoding the screen-sized picture takes milliseconds: the worker that writes the file does it,
    // straight from the captured pixels, so no frame of the play waits for it. The picture stays the
    // main thread's to release: the release below holds it until the worker is done.
    co_await engine::WaitForSeconds(0.25f);
    co_await engine::WaitForSeconds(0.25f);
    const engine::media::CapturedScreen* imagen = textura.get();
    engine::RunOnWorker(
        [ruta, imagen] {
            std::string error;
            auto bytes = imagen->EncodeJpeg(10, &error);
            if (!bytes) engine::LogWarning("Management_game: screenshot not encoded: {}", error);
            else if (!bytes->empty() && engine::io::EnsureFolder(ruta.parent_path()))
                engine::io::WriteFileAtomic(ruta, *bytes);
        },
        [textura, enElHeap]() mutable {
            textura.reset();  // a presenter's frame goes back to the presenter
#if defined(__GLIBC__)
            // A blank picture of our own (8 MB) came from the heap, where glibc keeps a freed block of
            // that size resident; handing its pages back keeps a machine that plays for hours at its
            // first minute's size.
            if (enElHeap) malloc_trim(0);
#endif
        },
        AliveToken());
}

}  // namespace karuvel
