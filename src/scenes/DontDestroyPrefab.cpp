#include "scenes/DontDestroyPrefab.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "messaging/Admob.h"
#include "platform/engine/GameObject.h"

namespace karuvel {

engine::GameObject* CreateDontDestroy(engine::GameObject* parent) {
    auto* dontDestroy = engine::GameObject::Create("dontDestroy", parent);
    dontDestroy->AddComponent<Config>();
    dontDestroy->AddComponent<Dont_Destroy_datos>();
    // The advert component is kept on its own object, one for the whole run.
    engine::GameObject::Create("Admob", parent)->AddComponent<Admob>();
    return dontDestroy;
}

}  // namespace karuvel
