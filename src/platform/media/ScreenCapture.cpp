/*
 * Keeps one process-wide capture function and calls it on request, turning a missing source or a
 * standard exception into an empty result.
 */
#include "platform/media/ScreenCapture.h"

#include "platform/engine/Log.h"

#include <exception>

namespace engine::media {
namespace {

ScreenCapture::Source& CurrentSource() {
    // Built on first use, so a source can be installed even while other static objects are being
    // initialised.
    static ScreenCapture::Source source;
    return source;
}

}  // namespace

ScreenCapture::Source ScreenCapture::SetSource(Source source) {
    Source previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}

bool ScreenCapture::HasSource() { return static_cast<bool>(CurrentSource()); }

std::optional<Image> ScreenCapture::Capture() {
    if (!CurrentSource()) {
        LogWarning("media: screen capture asked with no presenter");
        return std::nullopt;
    }
    try {
        return CurrentSource()();
    } catch (const std::exception& e) {
        LogError("media: screen capture failed: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace engine::media
