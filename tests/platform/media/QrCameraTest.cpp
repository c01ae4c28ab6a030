/*
 * Checks QR encoding and decoding, the scanner that reads codes from a camera, and the choice of
 * camera by a setting. The codes are drawn by QrCode::Encode, then shown by a synthetic camera or
 * written to a temporary picture file, so no real device takes part. The scanner moves only when
 * the test calls it: Scan arms it with a callback, and repeated Update calls fetch and decode. The
 * camera setting is shared through Settings::Get(), so the test that changes it resets it before
 * and after.
 */
#include "platform/engine/Settings.h"
#include "platform/media/CameraSource.h"
#include "platform/media/FileCamera.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/QrCode.h"
#include "platform/media/QrScanner.h"
#include "platform/media/SyntheticCamera.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::media {
namespace {

// The code drawn in the middle of a larger grey frame, as a camera would see it.
Image InFrame(const Image& code, int width, int height) {
    Image frame;
    frame.width = width;
    frame.height = height;
    // Every byte becomes 160, alpha included. The cast comes first so that the whole product is
    // computed as std::size_t.
    frame.pixels.assign(static_cast<std::size_t>(width) * height * 4, 160);
    // The code must not be larger than the frame, or the offsets turn negative and the copy leaves
    // the buffer. A 200 by 200 code in a 640 by 480 frame starts at x 220, y 140.
    const int ox = (width - code.width) / 2, oy = (height - code.height) / 2;
    // Copied row by row, because a row of the frame is longer than a row of the code.
    for (int y = 0; y < code.height; ++y)
        std::copy_n(code.Pixel(0, y), code.width * 4, frame.pixels.begin() + ((oy + y) * width + ox) * 4);
    return frame;
}

TEST(QrCode, RoundTripThroughAFrame) {
    // Covers plain ASCII, multi-byte UTF-8 that must come back byte for byte, and 300 characters,
    // which need a denser code at the same size.
    for (std::string text :
         {std::string("bG9jYWwtMTIz"), std::string("Sucursal Asunci\xC3\xB3n \xE2\x82\xAC"), std::string(300, 'x')}) {
        auto code = QrCode::Encode(text, 200);
        ASSERT_TRUE(code) << text;
        EXPECT_EQ(QrCode::Decode(*code), text);
        EXPECT_EQ(QrCode::Decode(InFrame(*code, 640, 480)), text);
    }
}

TEST(QrCode, NoCodeNoText) {
    SyntheticCamera camera;
    camera.Start();
    EXPECT_FALSE(QrCode::Decode(camera.Frame()));  // colour bars
    camera.ShowSolid({0, 0, 0, 255});
    EXPECT_FALSE(QrCode::Decode(camera.Frame()));
    Image broken;
    broken.width = 100;
    broken.height = 100;
    // The declared size calls for 100 * 100 * 4 = 40000 bytes, so decoding must compare the sizes
    // before it touches a pixel.
    broken.pixels.resize(10);
    EXPECT_FALSE(QrCode::Decode(broken));
    EXPECT_FALSE(QrCode::Decode(Image{}));
    EXPECT_FALSE(QrCode::DecodeGray(nullptr, 10, 10, 10));
    EXPECT_FALSE(QrCode::Encode(std::string(5000, 'x'), 200));  // too long for any QR code
    EXPECT_FALSE(QrCode::Encode("x", 5));
}

TEST(QrScanner, ReadyThenOneReadPerScan) {
    auto camera = std::make_unique<SyntheticCamera>();
    // Taken before the move hands ownership to the scanner, and not used after Destroy.
    SyntheticCamera* cam = camera.get();
    QrScanner scanner(std::move(camera));
    int ready = 0;
    std::vector<std::string> reads;
    scanner.onReady = [&] { ++ready; };
    ASSERT_TRUE(scanner.StartCamera());
    scanner.Update();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(scanner.Texture().width, SyntheticCamera::kDefaultWidth);

    auto onRead = [&](const std::string& format, const std::string& text) { reads.push_back(format + " " + text); };
    scanner.Scan(onRead);
    for (int i = 0; i < 3 * QrScanner::kDecodeEvery; ++i) scanner.Update();
    EXPECT_TRUE(reads.empty());  // colour bars only
    cam->ShowPicture(InFrame(*QrCode::Encode("bG9jYWw=", 240), 640, 480));
    for (int i = 0; i < 3 * QrScanner::kDecodeEvery; ++i) scanner.Update();
    // The code stays in view for three decode intervals but is reported once: the first hit ends
    // the scan, and the same picture is read again only after another Scan.
    EXPECT_EQ(reads, std::vector<std::string>{"QR_CODE bG9jYWw="});
    EXPECT_FALSE(scanner.IsScanning());
    scanner.Scan(onRead);
    for (int i = 0; i < QrScanner::kDecodeEvery; ++i) scanner.Update();
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_EQ(ready, 1);
    // From here on Scan and Update do nothing: no further read arrives and the texture is empty.
    scanner.Destroy();
    scanner.Scan(onRead);
    scanner.Update();
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_TRUE(scanner.Texture().Empty());
}

TEST(Camera, BackendFromSettings) {
    engine::test::ExpectErrorLog("is not a PNG or JPEG picture");
    engine::test::ExpectErrorLog("camera: cannot read");
    // Starts from the defaults, which select the synthetic camera, whatever an earlier test has
    // set.
    Settings::Get().Reset();
    EXPECT_TRUE(CameraSource::DeviceHasCamera());
    EXPECT_NE(dynamic_cast<SyntheticCamera*>(CameraSource::FromSettings().get()), nullptr);
    Settings::Get().Set("camera", "none");
    EXPECT_FALSE(CameraSource::DeviceHasCamera());
    EXPECT_EQ(CameraSource::FromSettings(), nullptr);
    // The scanner is built on a null camera here and must report failure from StartCamera.
    QrScanner without(CameraSource::FromSettings());
    EXPECT_FALSE(without.StartCamera());

    // A picture file stands in for the camera; a missing or broken file does not start.
    const auto dir = std::filesystem::temp_directory_path() / ("karuvel-camera-" + std::to_string(getpid()));
    // The process id in the name keeps test processes that run at the same time apart.
    std::filesystem::create_directories(dir);
    auto png = EncodePng(*QrCode::Encode("aG9sYQ==", 120));
    ASSERT_TRUE(png);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the camera opens it.
    std::ofstream((dir / "qr.png").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    std::ofstream((dir / "broken.png").string()) << "not a picture";
    Settings::Get().Set("camera", (dir / "qr.png").string());
    auto camera = CameraSource::FromSettings();
    ASSERT_TRUE(camera && camera->Start());
    EXPECT_EQ(QrCode::Decode(camera->Frame()), "aG9sYQ==");
    EXPECT_FALSE(FileCamera((dir / "broken.png").string()).Start());
    EXPECT_FALSE(FileCamera((dir / "missing.png").string()).Start());
    std::filesystem::remove_all(dir);
    Settings::Get().Reset();
}

}  // namespace
}  // namespace engine::media
