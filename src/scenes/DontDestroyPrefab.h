#pragma once
// The shared "dontDestroy" object: the settings (Config) and the session store (Dont_Destroy_datos).
// Every scene that can be the first to need them composes one; the store keeps only the first.

namespace engine {
class GameObject;
}

namespace karuvel {

// Makes "dontDestroy" under `parent` (null: a root of the scene being composed) and returns it.
engine::GameObject* CreateDontDestroy(engine::GameObject* parent = nullptr);

}  // namespace karuvel
