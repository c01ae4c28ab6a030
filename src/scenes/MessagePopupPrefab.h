#pragma once
// The message popup every screen shows its waits and failures in. Screens reach its parts by child
// position, so the order is fixed here: child 0 the message view (its text, then the left and the right
// button, each with one caption text), child 1 the loading view (its text, then the frame image), and,
// when asked for, a last child: the scene-load progress view (a bar and its percentage text).

#include "platform/ui/Color.h"
#include "platform/ui/Texture.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

struct MessagePopup {
    engine::GameObject* panel{nullptr};
    engine::ui::Text* mensaje{nullptr};
    engine::GameObject* btnLeft{nullptr};
    engine::GameObject* btnRight{nullptr};
    engine::ui::Text* txtGif{nullptr};
    engine::ui::RawImage* imgGif{nullptr};
    engine::GameObject* progreso{nullptr};  // null unless asked for
};

// Makes the popup, hidden, under `parent`.
MessagePopup CreateMessagePopup(engine::GameObject* parent, std::string name, bool withProgress);

// The popup fills its canvas: the box (in `box`) with the message and its two buttons (in `button`),
// the loading view with its text over the frames, and the progress bar with its percentage.
// `plainText` turns rich text off on the captions.
void LayOutMessagePopup(const MessagePopup& popup, bool plainText, engine::ui::Color box, engine::ui::Color button);

// The frames of the loading animation (placeholder pictures: there is no original artwork).
std::vector<engine::ui::TextureHandle> LoadingFrames();

}  // namespace karuvel
