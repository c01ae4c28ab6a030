/*
 * Checks when a sound counts as playing, using declared clip lengths and simulated frames of 0.1
 * s. The fixture builds one active and one inactive source, loads the scene and steps once, so
 * tests begin with a running scene. They then alternate commands on the source with advances of
 * the clock, and read both its state and its log of commands. The mixer test stands apart and
 * needs no scene.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.RegisterScene(0, "s", [](engine::Scene&) {
            auto* source = engine::GameObject::Create("Sound")->AddComponent<AudioSource>();
            source->clip = {"pierde", 1.0};
            auto* hidden = engine::GameObject::Create("Hidden");
            hidden->AddComponent<AudioSource>()->clip = {"campana", 1.0};
            // Deactivated in the composition, so this source has not been active in any frame when
            // a test asks it to play.
            hidden->SetActive(false);
        });
        ui.LoadScene(0);
        ui.Step();
        // The member points at the component owned by the loaded scene; the local of the same name
        // in the lambda above is separate.
        source = ui.GetComponent<AudioSource>("Sound");
    }

    engine::test::UiDriver ui{0.1};
    AudioSource* source{nullptr};
};

TEST_F(AudioTest, IsPlayingFollowsTheDeclaredLength) {
    source->Play();
    // Nine frames of 0.1 s leave the 1.0 s clip running; the tenth reaches its length and ends it.
    ui.AdvanceSeconds(0.9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
    ui.Step();
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot({"tick", 0.3});  // over nothing: counts as playing, leaves `clip` alone
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip.name, "pierde");
    ui.AdvanceSeconds(0.3);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Five times the clip's length, so only looping can keep it playing.
    ui.AdvanceSeconds(5);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot({"tick", 0.3});
    source->Stop();  // ends the loop and the one shot
    EXPECT_FALSE(source->isPlaying());
    // One entry for the first Play and one for the looped Play: passing the end of a loop adds
    // none.
    EXPECT_EQ(ui.AudioLog("Sound").Count("play pierde"), 2);
    EXPECT_TRUE(ui.AudioLog("Sound").Contains("stop"));
}

TEST_F(AudioTest, ALaterPlayReplacesAPendingDelayedOne) {
    source->PlayDelayed(2);
    EXPECT_TRUE(source->isPlaying());  // pending counts as playing
    ui.AdvanceSeconds(0.5);
    source->clip = {"gana", 0.5};
    source->Play();  // the delayed "pierde" never starts
    // Now at 1.0 s, `gana` has used up its 0.5 s, while the first delay would have run until 2 s.
    // A delayed start still pending would make the source read as playing.
    ui.AdvanceSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    ui.AdvanceSeconds(2);
    EXPECT_FALSE(source->isPlaying());

    // A later delayed play replaces an earlier one too: only the last start counts.
    source->PlayDelayed(0.2f);
    source->PlayDelayed(1.0f);
    // Delay 1.0 plus length 0.5 ends at 1.5 s, so it still plays at 1.4. Had the 0.2 s start
    // counted, it would have been over at 0.7.
    ui.AdvanceSeconds(1.4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playingClip(), "gana");
    ui.AdvanceSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    // A delayed play is logged once, when it is requested; the moment the sound begins adds no
    // entry.
    EXPECT_EQ(ui.AudioLog("Sound").Events(),
              (std::vector<std::string>{"play delayed pierde 2", "play gana", "play delayed gana 0.2",
                                        "play delayed gana 1"}));
}

TEST_F(AudioTest, InactiveSourcesDoNotPlayAndDeactivationStops) {
    auto* hidden = ui.GetComponent<AudioSource>("Hidden");
    // Playing on an inactive object is refused and logged; it is not saved up for a later
    // activation check.
    hidden->Play();
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_TRUE(ui.AudioLog("Hidden").Contains("refused campana"));

    source->SetMute(true);  // muted still plays
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ui.Get("Sound")->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioMixer, ExposedParametersInDecibels) {
    engine::audio::AudioMixer mixer;
    // Starts at a value other than the expected 0, so the comparison proves that GetFloat wrote to
    // it.
    float level = 1;
    EXPECT_TRUE(mixer.GetFloat("master", level));
    EXPECT_EQ(level, 0);
    for (const char* name : {"master", "juegoPrincipal", "juegoDoblado", "sfx"}) {
        EXPECT_TRUE(mixer.SetFloat(name, -60));
        EXPECT_EQ(mixer.Level(name), -60);
    }
    // A name that is not exposed makes both calls return false.
    EXPECT_FALSE(mixer.SetFloat("musica", -80));
    EXPECT_FALSE(mixer.GetFloat("musica", level));
    EXPECT_EQ(mixer.Log().Count("master -60"), 1);
}

}  // namespace
