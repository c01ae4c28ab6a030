#pragma once
// Internal: runs the hooks of one frame stage (see FrameHook.h).

#include "platform/engine/FrameHook.h"

namespace engine {

void RunFrameHooks(FrameStage stage);

}  // namespace engine
