/*
 * Checks which devices CameraTexture lists and what playing, pausing and stopping do to its
 * picture. The process-wide camera setting decides whether there is a camera at all. Tests change
 * that setting and the device list meant for tests, both of which outlive a test, so the fixture
 * puts both back.
 */
#include "platform/engine/Settings.h"
#include "platform/media/CameraTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::media {
namespace {

class CameraTextureTest : public ::testing::Test {
protected:
    void TearDown() override {
        Settings::Get().Reset();
        CameraTexture::SetDevicesForTests(std::nullopt);
    }
};

TEST_F(CameraTextureTest, TheDeviceListFollowsTheCameraSetting) {
    struct Case {
        const char* setting;
        std::size_t devices;
    };
    // An empty setting and a picture path each give one device that faces away from the user;
    // "none" and a /dev path give an empty list.
    for (const Case& c : {Case{"", 1}, Case{"/tmp/picture.png", 1}, Case{"none", 0}, Case{"/dev/video0", 0}}) {
        SCOPED_TRACE(c.setting);
        Settings::Get().Set("camera", c.setting);
        const auto devices = CameraTexture::Devices();
        ASSERT_EQ(devices.size(), c.devices);
        if (!devices.empty()) {
            EXPECT_FALSE(devices[0].isFrontFacing);
        }
    }
    // The setting still holds "/dev/video0", which lists nothing, so a count of one shows that the
    // test list takes precedence.
    CameraTexture::SetDevicesForTests(std::vector<CameraDevice>{{"front", true}});
    EXPECT_EQ(CameraTexture::Devices().size(), 1u);
}

TEST_F(CameraTextureTest, PausedItKeepsTheLastFrameStoppedItLetsTheCameraGo) {
    CameraTexture camera("back");
    EXPECT_FALSE(camera.texture()->IsValid());
    ASSERT_TRUE(camera.Play());
    EXPECT_TRUE(camera.isPlaying());
    EXPECT_EQ(camera.width(), 640);
    EXPECT_EQ(camera.height(), 480);
    // A copy, because the texture's own pixels are overwritten below.
    const auto frame = camera.texture()->rgba;

    camera.Pause();
    camera.texture()->rgba.assign(frame.size(), 7);  // whatever is on screen stays while paused
    camera.Refresh();
    EXPECT_EQ(camera.GetPixels().pixels[0], 7);
    ASSERT_TRUE(camera.Play());
    // Playing again replaces the 7s with a camera frame equal to the first.
    EXPECT_EQ(camera.GetPixels().pixels, frame);

    camera.Stop();
    EXPECT_FALSE(camera.isPlaying());
    EXPECT_TRUE(camera.Play());  // a stopped camera starts again

    Settings::Get().Set("camera", "none");
    CameraTexture none("none");
    EXPECT_FALSE(none.Play());
    EXPECT_FALSE(none.isPlaying());
}

}  // namespace
}  // namespace engine::media
