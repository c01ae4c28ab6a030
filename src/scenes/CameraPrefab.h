#pragma once
// The camera panel of the machine scene's account verification: the preview of the back camera and
// the capture button, in the wallet panel, hidden until the account verification shows it. The camera
// component goes on the scene's controller object, beside the wallet.

namespace engine {
class GameObject;
}

namespace karuvel {

// `walletPanel` is the wallet's own panel ("panel_monedero"); `controller` holds the wallet component.
void ComposeCameraPanel(engine::GameObject* walletPanel, engine::GameObject* controller);

}  // namespace karuvel
