#pragma once
// The one-per-session rule of the messaging components: the first one that wakes becomes the
// instance and is kept across scene loads; a later copy (each scene load brings its own) takes its
// whole object away at the end of the frame.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace karuvel {

// True when `self` is (or has just become) the kept instance.
template <class T>
bool KeepFirstInstance(engine::Ref<T>& instance, T* self) {
    if (!instance) {
        instance = self;
    } else if (instance.Get() != self) {
        engine::Destroy(self->gameObject());
        return false;
    }
    engine::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace karuvel
