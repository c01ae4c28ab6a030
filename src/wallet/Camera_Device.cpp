#include "wallet/Camera_Device.h"

namespace karuvel {

// No preview is ever started yet, so there is nothing to stop.
void Camera_Device::Stop_Camera(std::function<void()> /*followUp*/) {}

}  // namespace karuvel
