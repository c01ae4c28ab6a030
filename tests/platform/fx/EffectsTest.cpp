/*
 * Drives animator clips, particle systems, camera shake and copied effect objects through
 * simulated frames, and checks the log they share as a means of observation. Most tests register a
 * small scene, load it, trigger an effect and then step to chosen clip times. Results are read
 * from transforms, active flags and state queries, and the order of happenings from each effect's
 * log. Frame lengths are binary fractions, so adding them up brings no rounding and many checks
 * can compare exactly. The final test works on a log alone, filling it far past its cap.
 */
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/fx/Animator.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ParticleSystem.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::fx::AnimationClip;
using engine::fx::Animator;
using engine::fx::ParticleSystem;

// Receives animation events by name, as a game component does.
class Receiver : public engine::Component {
public:
    // Ties each event name to a member function. The animator knows just the strings, so an event
    // whose name is not bound here has no handler to reach.
    Receiver() {
        Bind("Inicio", &Receiver::Inicio);
        Bind("FinAnimacion", &Receiver::FinAnimacion);
    }
    std::vector<float> inicio;
    std::vector<float> fin;

private:
    // Keeping the game time of each call lets the test check how often an event fired as well as
    // when.
    void Inicio() { inicio.push_back(engine::Time::time()); }
    void FinAnimacion() { fin.push_back(engine::Time::time()); }
};

constexpr double kFrame = 0.125;  // exact in binary, so clip times land on frames

TEST(Animator, TriggerPlaysTheClipWhichMovesShowsAndFiresEventsByName) {
    engine::test::UiDriver ui{kFrame};
    ui.RegisterScene(0, "s", [](engine::Scene&) {
        auto* panel = engine::GameObject::Create("Panel");
        panel->AddComponent<Receiver>();
        auto* glow = engine::GameObject::Create("Glow", panel);
        // Starts hidden, so its appearance can only come from the clip's step at 0.25 s.
        glow->SetActive(false);
        auto* animator = panel->AddComponent<Animator>();
        // The empty path moves the animator's own object, while "Glow" names a child. Two events
        // share the end time 0.5 and must fire in the order added. "Nadie" has no binding in
        // Receiver.
        AnimationClip clip("apareceDer", 0.5f);
        clip.Move("", {1080, 0, 0}, {0, 0, 0}, 0, 0.5f)
            .SetActive("Glow", true, 0.25f)
            .AddEvent(0, "Inicio")
            .AddEvent(0.5f, "FinAnimacion")
            .AddEvent(0.5f, "Nadie");
        animator->AddClip(clip);
        animator->AddTriggerTransition("apareceDer", "apareceDer");
        animator->AddClip(AnimationClip("listo", 1));
        animator->AddBoolTransition("completadaRuleta", true, "listo");
    });
    // No frame is run after loading, so the first Step below is both the first frame and the one
    // that takes the trigger, at game time 0.125.
    ui.LoadScene(0);
    auto* animator = ui.GetComponent<Animator>("Panel");
    auto* receiver = ui.GetComponent<Receiver>("Panel");
    // A reference into the live transform, so it shows the new pose after each Step.
    auto& position = ui.Get("Panel")->transform().localPosition;

    animator->SetTrigger("apareceDer");
    EXPECT_TRUE(animator->IsTriggerSet("apareceDer"));
    ui.Step();  // taken up in this frame's LateUpdate: pose and events at 0
    EXPECT_FALSE(animator->IsTriggerSet("apareceDer"));
    EXPECT_EQ(position.x, 1080);
    EXPECT_EQ(receiver->inicio, (std::vector<float>{0.125f}));
    ui.Step();
    // A quarter of the 0.5 s move is done: 1080 * 0.75 = 810.
    EXPECT_EQ(position.x, 810);
    EXPECT_FALSE(ui.IsActiveSelf("Panel/Glow"));
    ui.Step();
    EXPECT_TRUE(ui.IsActiveSelf("Panel/Glow"));
    // Clip time reaches 0.5. The clip began at game time 0.125, so the end event is stamped 0.625.
    ui.Step(2);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(receiver->fin, (std::vector<float>{0.625f}));
    EXPECT_TRUE(ui.LogContains("Nadie"));  // an event nobody binds is logged
    // Another half second, as long as the clip itself, shows that it neither loops nor fires its
    // end event again.
    ui.Step(4);
    EXPECT_EQ(receiver->fin.size(), 1u);
    EXPECT_FALSE(animator->isPlayingClip());

    // A trigger that nothing takes stays set until reset; a boolean plays its clip when it changes.
    animator->SetTrigger("ocultarIzq");
    ui.Step();
    EXPECT_TRUE(animator->IsTriggerSet("ocultarIzq"));
    animator->ResetTrigger("ocultarIzq");
    EXPECT_FALSE(animator->IsTriggerSet("ocultarIzq"));
    animator->SetBool("completadaRuleta", true);
    // The clip is taken up at time 0 in this frame. Two more frames bring it to 0.25 and one more
    // to 0.375; a restart by the repeated SetBool would read less.
    ui.Step();
    EXPECT_EQ(animator->currentState(), "listo");
    ui.Step(2);
    animator->SetBool("completadaRuleta", true);  // unchanged: no restart
    ui.Step();
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.375f);
    EXPECT_TRUE(animator->GetBool("completadaRuleta"));
    // Commands are logged even when they have no effect, hence the boolean twice. "listo" lasts 1
    // s and is still running, so it has no end entry.
    EXPECT_EQ(ui.AnimatorLog("Panel").Events(),
              (std::vector<std::string>{"trigger apareceDer", "event Inicio", "event FinAnimacion", "event Nadie",
                                        "end apareceDer", "trigger ocultarIzq", "reset ocultarIzq",
                                        "bool completadaRuleta true", "bool completadaRuleta true"}));
}

TEST(ParticleSystem, EmitsForItsDurationAndPlaysUntilTheLastParticleDies) {
    engine::test::UiDriver ui{kFrame};
    ui.RegisterScene(0, "s", [](engine::Scene&) {
        auto* burst = engine::GameObject::Create("Burst");
        auto* ps = burst->AddComponent<ParticleSystem>();
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        // The child emits for 2 s, twice as long as its parent, so the two can be told apart
        // later.
        engine::GameObject::Create("Sparks", burst)->AddComponent<ParticleSystem>()->duration = 2;
    });
    ui.LoadScene(0);
    ui.Step();
    auto* ps = ui.GetComponent<ParticleSystem>("Burst");
    auto* sparks = ui.GetComponent<ParticleSystem>("Burst/Sparks");

    ps->Play();
    EXPECT_TRUE(sparks->isEmitting());  // children play along
    ui.AdvanceSeconds(0.5);
    // False leaves the children out. The clock stands at 0.5 and goes on to 0.875, still inside
    // the duration of 1; the next frame reaches 1 and ends emission.
    ps->Play(false);  // already playing: it goes on, the clock is not reset
    ui.AdvanceSeconds(0.375);
    EXPECT_TRUE(ps->isEmitting());
    ui.Step();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The last particles came out by 1 s and live for 0.5 s, so the parent is finished at 1.5 s
    // while the child, with 2 s to emit, is not.
    ui.AdvanceSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(sparks->isEmitting());

    ui.AdvanceSeconds(0.5);
    ps->Restart(false);  // from the beginning: a full duration again
    // At 0.875 of the new run it still emits. Continuing the old clock would have put it long past
    // its duration.
    ui.AdvanceSeconds(0.875);
    EXPECT_TRUE(ps->isEmitting());
    // Stopping ends emission and playing at once but leaves the particles that are out, so being
    // alive and playing are separate states. Clear removes those too.
    ps->Stop(false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());  // what is out fades over its lifetime
    ps->Clear(false);
    EXPECT_FALSE(ps->IsAlive());

    ui.Get("Burst")->SetActive(false);
    EXPECT_FALSE(sparks->isPlaying());
    // A Play on a running system is logged although it changes nothing, and Restart writes its own
    // entry followed by a play.
    EXPECT_EQ(ui.ParticleLog("Burst").Events(),
              (std::vector<std::string>{"play", "play", "restart", "play", "stop", "clear"}));
}

TEST(CameraShake, ShakesForFadeInPlusFadeOutThenRests) {
    // Frames of 0.0625 s, so the 16 steps below cover exactly 1 s.
    engine::test::UiDriver ui{kFrame / 2};
    ui.RegisterScene(0, "s", [](engine::Scene&) {
        auto* camera = engine::GameObject::Create("Camera");
        camera->transform().localPosition = {0, 0, -10};
        camera->AddComponent<engine::fx::CameraShake>();
    });
    ui.LoadScene(0);
    ui.Step();
    auto* shake = engine::fx::CameraShake::Instance();
    ASSERT_NE(shake, nullptr);
    // The last two arguments are fade-in and fade-out, 1.1 s together: still shaking at 1 s, over
    // at 1.25 s.
    shake->ShakeOnce(2, 4, 0.1f, 1);
    bool moved = false;
    for (int i = 0; i < 16; ++i) {
        ui.Step();
        auto p = ui.Get("Camera")->transform().localPosition;
        // Collected over all frames, because a single frame's offset may happen to be zero.
        moved = moved || p.x != 0 || p.y != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shake->IsShaking());
    ui.AdvanceSeconds(0.25);
    EXPECT_FALSE(shake->IsShaking());
    // Compared exactly: the camera must return to its starting position with no remainder of the
    // shake.
    EXPECT_EQ(ui.Get("Camera")->transform().localPosition, (engine::Vector3{0, 0, -10}));
    EXPECT_EQ(ui.ShakeLog("Camera").Events(), (std::vector<std::string>{"shake 2 4 0.1 1", "shake end"}));
}

TEST(Effects, CopiesOfATemplateStartAfresh) {
    engine::test::UiDriver ui{kFrame};
    ui.RegisterScene(0, "s", [](engine::Scene&) {
        auto* burst = engine::GameObject::Create("Burst");
        burst->AddComponent<ParticleSystem>()->duration = 3;
        burst->AddComponent<engine::audio::AudioSource>()->clip = {"explota", 2};
        auto* animator = burst->AddComponent<Animator>();
        animator->AddClip(AnimationClip("brillo", 1));
        animator->AddTriggerTransition("brillar", "brillo");
    });
    ui.LoadScene(0);
    ui.Step();
    auto* original = ui.Get("Burst");
    // The template is put into a running state before it is copied, so anything carried over by
    // mistake would show in the copy.
    original->GetComponent<ParticleSystem>()->Play();
    original->GetComponent<engine::audio::AudioSource>()->Play();
    // No transition takes this trigger, so it would stay visible in the copy if triggers were
    // copied.
    original->GetComponent<Animator>()->SetTrigger("nunca");

    auto* copy = engine::Instantiate(original);
    auto* ps = copy->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    // Settings such as duration and clip are copied; running state, triggers and log entries are
    // not.
    EXPECT_EQ(ps->duration, 3);
    EXPECT_TRUE(ps->Log().Entries().empty());
    auto* source = copy->GetComponent<engine::audio::AudioSource>();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip.name, "explota");
    auto* animator = copy->GetComponent<Animator>();
    EXPECT_FALSE(animator->IsTriggerSet("nunca"));
    animator->SetTrigger("brillar");  // the scene's clips and transitions came along
    ui.Step();
    EXPECT_EQ(animator->currentState(), "brillo");
}

}  // namespace

// A sound played for hours must not grow the log without end; the latest entries stay, in order. The
// scene has dozens of logs and each fills to its cap before it trims, so what one holds at its fullest
// (the entries and their texts' own storage) must stay small: a few tens of kilobytes.
TEST(Effects, TheLogKeepsItsLatestEntriesOnlyAndStaysSmall) {
    using engine::fx::EffectLog;
    EffectLog log;
    // Enough entries to pass the cap several times over, and 7 more so that the count does not
    // stop on a multiple of it.
    const int added = 3 * static_cast<int>(EffectLog::kTrimAt) + 7;
    std::size_t mostHeld = 0;
    for (int i = 0; i < added; ++i) {
        // A text as long as the machine's own ("one shot sonido_recorrido"), past the string's inline room.
        log.Add(i, "one shot sonido_recorrido " + std::to_string(i));
        const auto& entries = log.Entries();
        ASSERT_LE(entries.size(), EffectLog::kTrimAt);
        // Memory is measured only when the log is exactly at its cap, the moment before a further
        // entry makes it trim.
        if (entries.size() < EffectLog::kTrimAt) continue;  // at its fullest
        // Capacity is counted instead of size, since the vector and strings may reserve more than
        // they use. The extra 1 per text is its terminator.
        std::size_t held = entries.capacity() * sizeof(EffectLog::Entry);
        for (const auto& entry : entries) held += entry.event.capacity() + 1;
        mostHeld = std::max(mostHeld, held);
    }
    const auto& entries = log.Entries();
    EXPECT_GE(entries.size(), EffectLog::kKept);
    EXPECT_EQ(entries.back().event, "one shot sonido_recorrido " + std::to_string(added - 1));
    // Times are the loop index, so neighbours must differ by exactly 1; a lost or reordered entry
    // would break the chain.
    for (std::size_t i = 1; i < entries.size(); ++i) ASSERT_EQ(entries[i].time, entries[i - 1].time + 1);
    EXPECT_LE(mostHeld, 64u * 1024) << "bytes one full log holds";
}
