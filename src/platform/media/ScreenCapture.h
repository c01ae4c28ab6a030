#pragma once
// The screen as a picture: the last frame the presenter drew, as RGBA. The presenter installs the
// source when it starts; without one (the headless loop, most tests) there is no picture and callers
// take the failure path. A test may install a source of its own.

#include "platform/media/Image.h"

#include <functional>
#include <optional>

namespace engine::media {

class ScreenCapture {
public:
    using Source = std::function<std::optional<Image>()>;

    // Returns the previous source; null removes it.
    static Source SetSource(Source source);
    static bool HasSource();
    // The last drawn frame, or nothing without a source.
    static std::optional<Image> Capture();
};

}  // namespace engine::media
