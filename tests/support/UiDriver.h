#pragma once
// engine::test::UiDriver: the Harness plus the UI and effects, for tests that act as a player.
//
//     engine::test::UiDriver ui;
//     ui.RegisterScene(kMachineSceneIndex, "machine", compose); ui.LoadScene(kMachineSceneIndex);
//     ui.Press("Canvas/Apuestas/cerezaBtn");  ui.Step();  ui.Release("Canvas/Apuestas/cerezaBtn");
//     ui.Click("Canvas/Monedero/btnCobrar");  EXPECT_EQ(ui.TextOf("Canvas/Credito"), "12");
//     EXPECT_EQ(ui.TriggerListenerState("Canvas/btnJugar", 0), 2);
//     EXPECT_TRUE(ui.AudioLog("Sonidos/pierde").Contains("play pierde"));
//
// Press/Release/Click deliver to the object's pointer receiver directly (no hit test; see
// engine::ui::Pointer::DownOn). TapAt goes through the hit test like a real pointer. Every reader
// records a test failure when the path or the component is missing.
//
// Each driver gives the test a fresh, empty data folder (setting "data-dir", so the preference store
// and saved files start empty) and removes it afterwards; dataFolder() names it.

#include "support/Harness.h"

#include "platform/engine/Vector3.h"
#include "platform/fx/EffectLog.h"

#include <string>
#include <string_view>

namespace engine::test {

class UiDriver : public Harness {
public:
    explicit UiDriver(double frameStepSeconds = 1.0 / 60.0);
    ~UiDriver() override;

    // --- pointer --------------------------------------------------------------------------------------
    bool Press(std::string_view path);
    bool Release(std::string_view path);
    bool Click(std::string_view path);
    // Through the hit test, at a point in canvas units; returns the receiver that got the click.
    GameObject* TapAt(Vector2 point);

    // --- controls -------------------------------------------------------------------------------------
    // The text of a Text, an InputField, a Dropdown's chosen option or a Button's caption at `path`.
    std::string TextOf(std::string_view path) const;
    void Type(std::string_view path, std::string_view typed);  // into an InputField
    void ChooseOption(std::string_view path, int index);       // of a Dropdown
    bool Interactable(std::string_view path) const;            // of a Selectable
    // Call state of scene-bound listener `listener` of event trigger entry `entry`; -1 when absent.
    int TriggerListenerState(std::string_view path, int entry, int listener = 0) const;
    // Call state of scene-bound listener `listener` of a Button's onClick; -1 when absent.
    int ClickListenerState(std::string_view path, int listener = 0) const;

    // --- effects --------------------------------------------------------------------------------------
    const fx::EffectLog& AnimatorLog(std::string_view path) const;
    const fx::EffectLog& AudioLog(std::string_view path) const;
    const fx::EffectLog& ParticleLog(std::string_view path) const;
    const fx::EffectLog& ShakeLog(std::string_view path) const;
    const fx::EffectLog& MixerLog() const;
    bool IsPlaying(std::string_view path) const;  // an AudioSource, else a ParticleSystem

private:
    template <typename T>
    T* Require(std::string_view path, const char* what) const;
};

}  // namespace engine::test
