#include "scenes/DontDestroyPrefab.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "messaging/Admob.h"
#include "messaging/FCM.h"
#include "platform/engine/GameObject.h"

namespace karuvel {

engine::GameObject* CreateDontDestroy(engine::GameObject* parent) {
    auto* dontDestroy = engine::GameObject::Create("dontDestroy", parent);
    dontDestroy->AddComponent<Config>();
    dontDestroy->AddComponent<Dont_Destroy_datos>();
    // The advert and push components are kept on objects of their own, one each for the whole run,
    // there before the first scene that needs them asks.
    engine::GameObject::Create("Admob", parent)->AddComponent<Admob>();
    engine::GameObject::Create("FCM", parent)->AddComponent<FCM>();
    return dontDestroy;
}

}  // namespace karuvel
