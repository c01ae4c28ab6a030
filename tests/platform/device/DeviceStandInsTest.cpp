#include "platform/device/Browser.h"
#include "platform/device/LocationService.h"
#include "platform/device/FixedLocation.h"
#include "platform/device/Permissions.h"
#include "platform/device/ScriptedLocation.h"
#include "platform/device/Vibration.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <string>
#include <vector>

namespace engine::device {
namespace {

TEST(Browser, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // A scheme of http or https in either case and a non-empty host are needed. Spaces and line
    // breaks are refused, as is a leading dash, which a launched command could read as an option.
    const Case cases[] = {
        {"https://karuvel.example/actualizar", true},
        {"HTTP://example.com", true},
        {"http://example.com:8080/a?b=c#d", true},
        {"", false},
        {"example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
    };
    auto recorder = std::make_unique<RecordingBrowser>();
    // Ownership moves into Browser below, so the plain pointer is taken first. It may be used only
    // until another browser is installed.
    RecordingBrowser* browser = recorder.get();
    Browser::Install(std::move(recorder));
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(OpenInBrowser(c.url), c.opened) << c.url;
        if (c.opened) expected.emplace_back(c.url);
    }
    // Comparing the whole list also proves that refused addresses never reached the browser and
    // that the order was kept.
    EXPECT_EQ(browser->Opened(), expected);

    // The web view follows the same rule and shows what it opened.
    EXPECT_FALSE(WebView::Get().Open("javascript:void(0)"));
    EXPECT_FALSE(WebView::Get().IsOpen());
    EXPECT_TRUE(WebView::Get().Open("https://club.example/entrar"));
    EXPECT_TRUE(WebView::Get().IsOpen());
    EXPECT_EQ(WebView::Get().CurrentUrl(), "https://club.example/entrar");
    WebView::Get().Close();
    EXPECT_FALSE(WebView::Get().IsOpen());
    Browser::Install(nullptr);
}

TEST(Browser, ApplicationOpenUrlGoesThroughTheBrowser) {
    auto recorder = std::make_unique<RecordingBrowser>();
    RecordingBrowser* browser = recorder.get();
    Browser::Install(std::move(recorder));
    // Connects Application::OpenURL to the installed browser; the Reset below ends this test's use
    // of it.
    Browser::InstallApplicationHook();
    Application::OpenURL("https://karuvel.example/descargar");
    // Refused by the same scheme rule, so only the first address is recorded.
    Application::OpenURL("intent://scan");
    EXPECT_EQ(browser->Opened(), std::vector<std::string>{"https://karuvel.example/descargar"});
    Application::Reset();
    Browser::Install(nullptr);
}

TEST(Browser, LogShowsTheHostOnly) {
    std::vector<std::string> lines;
    auto previous = SetLogSink(engine::test::KeepingSink(lines));
    Browser::Install(std::make_unique<RecordingBrowser>());
    OpenInBrowser("https://club.example/login?token=s3cret");
    SetLogSink(previous);
    Browser::Install(nullptr);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// Every road that logs an address it opens, or refuses to open, shows scheme and host: neither the
// path and query nor credentials before the host.
TEST(Browser, EveryRoadLogsAnAddressWithoutItsCredentials) {
    struct Road {
        const char* name;
        std::function<void(const std::string&)> open;
    };
    const Road roads[] = {
        {"browser", [](const std::string& url) { OpenInBrowser(url); }},
        {"web view", [](const std::string& url) { WebView::Get().Open(url); }},
        {"application without a browser", [](const std::string& url) { Application::OpenURL(url); }},
    };
    const std::pair<const char*, const char*> addresses[] = {
        {"https://ana:s3cret@club.example/login?token=s3cret", "https://club.example/..."},
        {"http://ana:s3cret@club.example:8443", "http://club.example:8443"},
        {"https://ana:s3cret@club.example/a b", "https://club.example/..."},  // refused
    };
    Browser::Install(std::make_unique<RecordingBrowser>());
    for (const auto& road : roads) {
        for (const auto& [url, shown] : addresses) {
            std::vector<std::string> lines;
            auto previous = SetLogSink(engine::test::KeepingSink(lines));
            road.open(url);
            SetLogSink(previous);
            ASSERT_EQ(lines.size(), 1u) << road.name << " " << url;
            EXPECT_NE(lines[0].find(shown), std::string::npos) << road.name << ": " << lines[0];
            EXPECT_EQ(lines[0].find("s3cret"), std::string::npos) << road.name << ": " << lines[0];
            EXPECT_EQ(lines[0].find("ana"), std::string::npos) << road.name << ": " << lines[0];
        }
    }
    WebView::Get().Close();
    Application::Reset();
    Browser::Install(nullptr);
}

TEST(Browser, SystemBrowserRunsTheCommandWithoutAShell) {
    engine::test::ExpectErrorLog("browser: cannot start no-such-opener-karuvel");
    // "true" ignores its argument; a shell would have run the second command.
    const auto marker = std::filesystem::temp_directory_path() / "karuvel-browser-shell-marker";
    std::filesystem::remove(marker);
    Settings::Get().Set("browser", "true");
    SystemBrowser browser;
    EXPECT_TRUE(browser.Launch("https://example.com/;touch " + marker.string()));
    Settings::Get().Set("browser", "no-such-opener-karuvel");
    EXPECT_FALSE(browser.Launch("https://example.com/"));
    Settings::Get().Reset();
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(Permissions, GrantedUnlessDenied) {
    Permissions& p = Permissions::Get();
    p.Reset();
    Settings::Get().Reset();
    EXPECT_TRUE(p.Request("android.permission.CAMERA"));
    p.SetAnswer("android.permission.CAMERA", false);
    EXPECT_FALSE(p.IsGranted("android.permission.CAMERA"));
    EXPECT_TRUE(p.IsGranted("android.permission.READ_EXTERNAL_STORAGE"));
    Settings::Get().Set("permissions", "denied");
    EXPECT_FALSE(p.Request("android.permission.WRITE_EXTERNAL_STORAGE"));
    p.OpenSettingsPage();
    EXPECT_EQ(p.SettingsPageOpenCount(), 1);
    EXPECT_EQ(p.Requests(),
              (std::vector<std::string>{"android.permission.CAMERA", "android.permission.WRITE_EXTERNAL_STORAGE"}));
    p.Reset();
    Settings::Get().Reset();
}

TEST(Vibration, IsCounted) {
    // The count is shared, so it starts from zero here.
    Vibration::Reset();
    Vibration::Vibrate();
    Vibration::Vibrate();
    EXPECT_EQ(Vibration::Count(), 2);
}

TEST(Location, FromSettings) {
    struct Case {
        const char* setting;
        bool enabled;
        float lat, lon;
    };
    const Case cases[] = {
        {"disabled", false, 0, 0},           {"", false, 0, 0},      {"-25.2637,-57.5759", true, -25.2637f, -57.5759f},
        {" 10.5 , 20 ", true, 10.5f, 20.0f}, {"91,0", false, 0, 0},  {"0,181", false, 0, 0},
        {"-25.2,abc", false, 0, 0},          {"nan,1", false, 0, 0}, {"1", false, 0, 0},
    };
    for (const auto& c : cases) {
        Settings::Get().Set("location", c.setting);
        auto service = LocationService::FromSettings();
        EXPECT_EQ(service->IsEnabledByUser(), c.enabled) << c.setting;
        service->Start(500, 10);
        if (c.enabled) {
            EXPECT_EQ(service->Status(), LocationStatus::Running) << c.setting;
            EXPECT_FLOAT_EQ(service->LastReading().latitude, c.lat);
            EXPECT_FLOAT_EQ(service->LastReading().longitude, c.lon);
            EXPECT_FLOAT_EQ(service->LastReading().horizontalAccuracy, 500);
        } else {
            EXPECT_EQ(service->Status(), LocationStatus::Failed) << c.setting;
        }
        service->Stop();
        EXPECT_EQ(service->Status(), LocationStatus::Stopped);
    }
    Settings::Get().Reset();
}

TEST(Location, ScriptedStatesFollowTheClock) {
    double now = 100;
    LocationReading reading;
    reading.latitude = -25.3f;
    reading.longitude = -57.6f;
    // Times are seconds after Start. The entries are deliberately out of order here, so the state
    // must be chosen by time and not by position in the list.
    ScriptedLocation service(true, {{3, LocationStatus::Running}, {1, LocationStatus::Initializing}}, reading,
                             [&now] { return now; });
    EXPECT_EQ(service.Status(), LocationStatus::Stopped);
    service.Start(500, 10);
    EXPECT_EQ(service.LastDesiredAccuracy(), 500);
    EXPECT_EQ(service.LastUpdateDistance(), 10);
    // No entry has been reached at 0 seconds, yet a started service is already initializing.
    EXPECT_EQ(service.Status(), LocationStatus::Initializing);
    now = 102.9;
    EXPECT_EQ(service.Status(), LocationStatus::Initializing);
    // 103 - 100 = 3, so an entry takes effect exactly at its time; at 2.9 seconds it had not.
    now = 103;
    EXPECT_EQ(service.Status(), LocationStatus::Running);
    EXPECT_FLOAT_EQ(service.LastReading().latitude, -25.3f);
    service.Stop();
    EXPECT_EQ(service.Status(), LocationStatus::Stopped);
    EXPECT_EQ(service.StopCount(), 1);

    // An entry at 0 applies as soon as the service starts.
    ScriptedLocation failing(true, {{0, LocationStatus::Failed}}, {}, [&now] { return now; });
    failing.Start(500, 10);
    EXPECT_EQ(failing.Status(), LocationStatus::Failed);
}

}  // namespace
}  // namespace engine::device
