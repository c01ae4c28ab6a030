#pragma once
// The loyalty club panel of the machine scene.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class EventTrigger;
}
}  // namespace engine

namespace karuvel {

class Club_veralto : public engine::Component {
public:
    engine::Ref<engine::GameObject> moneda_club_veralto;

    // The club button: the first scene-bound listener of its press entry, 0 off, 2 on.
    engine::Ref<engine::ui::EventTrigger> btn_club;
    int estadoBoton{-1};  // the last state switched to
    void Evento_btn_club_c(int state);

    // The club web sign-in for the club's main page and for its promotions page.
    void OpenUrlClubVeralto();
    void CompraBonos();
};

}  // namespace karuvel
