#pragma once
// Stand-ins for the boot scene (0) and the onboarding scene (1) so the app runs end to end before the
// real scenes are registered. Each is registered only when its index is still free.

namespace karuvel {

void RegisterPlaceholderScenes();

}  // namespace karuvel
