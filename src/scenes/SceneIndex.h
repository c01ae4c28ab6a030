#pragma once
// The app's scenes by build index, as the app registers them: the boot scene starts the app and hands
// over to the onboarding at once; the machine scene follows a machine login.

namespace karuvel {

inline constexpr int kBootSceneIndex = 0;
inline constexpr int kOnboardingSceneIndex = 1;
inline constexpr int kMachineSceneIndex = 2;

}  // namespace karuvel
