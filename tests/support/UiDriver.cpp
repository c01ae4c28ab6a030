/*
 * Drives UI controls by scene path and reads back their text, state and effect logs. A call
 * resolves its path with the Harness's Get, then either hands the object to the static ui::Pointer
 * or looks up a component on it and works on that directly. Pointer and mixer state lives outside
 * the driver, so the constructor resets both. Readers return a neutral value after a failed
 * lookup, so a test carries on to its next check instead of dereferencing null.
 */
#include "support/UiDriver.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Settings.h"
#include "platform/fx/Animator.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

namespace engine::test {

namespace {

// Being static, the log outlives the call, so the readers below can return a reference to it when
// the component is missing.
const fx::EffectLog& EmptyLog() {
    static const fx::EffectLog empty;
    return empty;
}

}  // namespace

// Harness is constructed first; the resets then keep a press or mixer state left by an earlier
// test in the same process out of this one.
UiDriver::UiDriver(double frameStepSeconds) : Harness(frameStepSeconds) {
    ui::Pointer::Reset();
    audio::AudioMixer::Main().Reset();
}

UiDriver::~UiDriver() { ui::Pointer::Reset(); }

// Null has two causes: Get found no object, which adds no failure here, or the object lacks a T,
// which adds one naming `what`. Callers must check the result either way.
template <typename T>
T* UiDriver::Require(std::string_view path, const char* what) const {
    GameObject* object = Get(path);
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) ADD_FAILURE() << "no " << what << " on " << path;
    return component;
}

// False means either that the path gave no object or that the pointer call itself returned false.
bool UiDriver::Press(std::string_view path) {
    GameObject* object = Get(path);
    return object && ui::Pointer::DownOn(object);
}

bool UiDriver::Release(std::string_view path) {
    GameObject* object = Get(path);
    return object && ui::Pointer::UpOn(object);
}

bool UiDriver::Click(std::string_view path) {
    GameObject* object = Get(path);
    return object && ui::Pointer::ClickOn(object);
}

GameObject* UiDriver::TapAt(Vector2 point) { return ui::Pointer::Tap(point); }

// The first component found wins, so an object with both a Text and a Button yields its own Text.
// A Button without a caption falls through to the failure.
std::string UiDriver::TextOf(std::string_view path) const {
    GameObject* object = Get(path);
    if (!object) return {};
    if (auto* text = object->GetComponent<ui::Text>()) return text->text;
    if (auto* field = object->GetComponent<ui::InputField>()) return field->text();
    if (auto* dropdown = object->GetComponent<ui::Dropdown>()) return dropdown->selectedText();
    if (auto* button = object->GetComponent<ui::Button>())
        if (auto* caption = button->Caption()) return caption->text;
    ADD_FAILURE() << "no text on " << path;
    return {};
}

void UiDriver::Type(std::string_view path, std::string_view typed) {
    if (auto* field = Require<ui::InputField>(path, "input field")) field->TypeText(typed);
}

void UiDriver::ChooseOption(std::string_view path, int index) {
    if (auto* dropdown = Require<ui::Dropdown>(path, "dropdown")) dropdown->Choose(index);
}

bool UiDriver::Interactable(std::string_view path) const {
    auto* selectable = Require<ui::Selectable>(path, "control");
    return selectable && selectable->interactable;
}

// With two entries, `entry` 1 is read while 2 or a negative value gives -1 without adding a
// failure. `listener` is passed on unchecked.
int UiDriver::TriggerListenerState(std::string_view path, int entry, int listener) const {
    auto* trigger = Require<ui::EventTrigger>(path, "event trigger");
    if (!trigger || entry < 0 || static_cast<size_t>(entry) >= trigger->triggers.size()) return -1;
    return trigger->triggers[static_cast<size_t>(entry)].callback.GetPersistentListenerState(listener);
}

int UiDriver::ClickListenerState(std::string_view path, int listener) const {
    auto* button = Require<ui::Button>(path, "button");
    return button ? button->onClick.GetPersistentListenerState(listener) : -1;
}

const fx::EffectLog& UiDriver::AnimatorLog(std::string_view path) const {
    auto* c = Require<fx::Animator>(path, "animator");
    return c ? c->Log() : EmptyLog();
}

const fx::EffectLog& UiDriver::AudioLog(std::string_view path) const {
    auto* c = Require<audio::AudioSource>(path, "audio source");
    return c ? c->Log() : EmptyLog();
}

const fx::EffectLog& UiDriver::ParticleLog(std::string_view path) const {
    auto* c = Require<fx::ParticleSystem>(path, "particle system");
    return c ? c->Log() : EmptyLog();
}

const fx::EffectLog& UiDriver::ShakeLog(std::string_view path) const {
    auto* c = Require<fx::CameraShake>(path, "camera shake");
    return c ? c->Log() : EmptyLog();
}

const fx::EffectLog& UiDriver::MixerLog() const { return audio::AudioMixer::Main().Log(); }

// An AudioSource decides alone: if it is silent the answer is false, even when a ParticleSystem on
// the same object is playing.
bool UiDriver::IsPlaying(std::string_view path) const {
    GameObject* object = Get(path);
    if (!object) return false;
    if (auto* source = object->GetComponent<audio::AudioSource>()) return source->isPlaying();
    if (auto* particles = object->GetComponent<fx::ParticleSystem>()) return particles->isPlaying();
    ADD_FAILURE() << "no audio source or particle system on " << path;
    return false;
}

}  // namespace engine::test
