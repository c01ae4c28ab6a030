// The location lookup against the scripted location service: one report per lookup, after at most 30
// waits of a game second, and the service left as the caller expects.

#include "onboarding/Geolocation.h"
#include "server/Servidor_Slim.h"
#include "platform/device/ScriptedLocation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using engine::device::LocationReading;
using engine::device::LocationService;
using engine::device::LocationStatus;
using engine::device::ScriptedLocation;

// Drives the lookup component through scripted start-ups of the location service and compares what
// it reports, logs and asks of the service. LookupWorld installs the scripted service, then loads
// a scene that holds the component. Listen turns the component's three actions into texts in one
// list, so order, repeats and addressee show in a single comparison. The actions have to be set
// before a lookup starts, because a service that is ready at once is reported within the start
// call itself; otherwise the tests advance game time past the scripted moment.
const LocationReading kAsuncion{-25.2637f, -57.5759f, 43.0f, 12.5f, 1798372800.0};

// One runtime with the lookup component and a scripted service installed before it starts.
struct LookupWorld {
    LookupWorld(bool enabled, std::vector<ScriptedLocation::Step> steps) {
        auto scripted = std::make_unique<ScriptedLocation>(enabled, std::move(steps), kAsuncion);
        // Taken before the move below empties `scripted`; the tests read the start and stop counts
        // through it.
        service = scripted.get();
        LocationService::Install(std::move(scripted));
        h.RegisterScene(1, "lookup", [this](engine::Scene&) {
            geo = engine::GameObject::Create("scripts")->AddComponent<Geolocation>();
        });
        // The builder above fills `geo`, so the scene has to be loaded here: tests use the
        // component as soon as the constructor returns.
        h.LoadScene(1);
        h.Step();
    }
    // The installed service outlives this object, so the one from the settings is put back;
    // otherwise the next test would inherit the script.
    ~LookupWorld() { LocationService::Install(LocationService::FromSettings()); }

    // Sets the three actions, each adding what it got to `reports`.
    void Listen(const std::string& who) {
        // `who` is captured by value: callers pass literals, and the temporary string made from
        // one is gone before the action runs.
        geo->getLocation = [this, who](float lat, float lon) {
            reports.push_back(who + " position " + std::to_string(lat) + " " + std::to_string(lon));
        };
        geo->onTimeOut = [this, who] { reports.push_back(who + " time-out"); };
        geo->onFailed = [this, who](LocationStatus status) {
            reports.push_back(who + " failed " + std::string(engine::device::LocationStatusName(status)));
        };
    }

    std::vector<std::string> LogsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind from position 0 can match only at the very start, so a prefix further along a line
        // does not count.
        for (const auto& line : h.logs())
            if (line.text.rfind(prefix, 0) == 0) found.push_back(line.text);
        return found;
    }

    engine::test::Harness h;
    ScriptedLocation* service{nullptr};
    Geolocation* geo{nullptr};
    std::vector<std::string> reports;
};

// Formats with std::to_string as Listen does, so both sides carry six decimals and compare
// exactly.
std::string Position(const std::string& who) {
    return who + " position " + std::to_string(kAsuncion.latitude) + " " + std::to_string(kAsuncion.longitude);
}

TEST(GeolocationTest, ReportsOnceByWhatTheServiceDoesWhileStarting) {
    const std::string position = Position("lookup");
    struct Case {
        const char* name;
        std::vector<ScriptedLocation::Step> steps;
        std::string report;
        int waits;
        int stops;  // the service is stopped after a position and after a time-out, not after a failure
    };
    const std::vector<Case> cases = {
        {"ready at the first check: no wait", {{0, LocationStatus::Running}}, position, 0, 1},
        {"stopped at the first check counts as ready", {{0, LocationStatus::Stopped}}, position, 0, 1},
        {"ready after two and a half seconds", {{2.5, LocationStatus::Running}}, position, 3, 1},
        {"fails while starting", {{2.5, LocationStatus::Failed}}, "lookup failed Failed", 3, 0},
        {"never ready", {{1000, LocationStatus::Running}}, "lookup time-out", 30, 1},
        {"ready only during the last wait still times out",
         {{29.5, LocationStatus::Running}},
         "lookup time-out",
         30,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookupWorld w(true, c.steps);
        ScriptedLocation* service = w.service;
        w.Listen("lookup");
        w.geo->StartGeolocation();
        w.h.AdvanceSeconds(35);

        EXPECT_EQ(w.reports, std::vector<std::string>{c.report});
        EXPECT_EQ(service->StartCount(), 1);
        EXPECT_FLOAT_EQ(service->LastDesiredAccuracy(), 500);
        EXPECT_FLOAT_EQ(service->LastUpdateDistance(), 10);
        EXPECT_EQ(service->StopCount(), c.stops);
        const auto waits = w.LogsStartingWith("Max wait:");
        ASSERT_EQ(static_cast<int>(waits.size()), c.waits);
        for (int i = 0; i < c.waits; ++i) EXPECT_EQ(waits[i], "Max wait:" + std::to_string(30 - i));
    }
}

TEST(GeolocationTest, PositionLogLineCarriesTheWholeReading) {
    LookupWorld w(true, {{0, LocationStatus::Running}});
    w.Listen("lookup");
    w.geo->StartGeolocation();
    const auto lines = w.LogsStartingWith("Location: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("-25.2637"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("12.5"), std::string::npos) << lines[0];
}

TEST(GeolocationTest, TheReadingIsLoggedAtDebugLevelOnly) {
    LookupWorld w(true, {{0, LocationStatus::Running}});
    auto* servidor = w.geo->gameObject()->AddComponent<Servidor_Slim>();
    servidor->geolocation = w.geo;
    std::vector<float> got;
    servidor->Geolocalization([&](float lat, float lon) { got = {lat, lon}; });
    ASSERT_EQ(got, (std::vector<float>{kAsuncion.latitude, kAsuncion.longitude}));
    int lines = 0;
    for (const auto& line : w.h.logs()) {
        // A line holding both coordinates counts once: one for the lookup, plus one each for the
        // login's latitude and longitude.
        if (line.text.find("-25.26") == std::string::npos && line.text.find("-57.57") == std::string::npos) continue;
        ++lines;
        EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.text;
    }
    EXPECT_EQ(lines, 3) << "the lookup's reading and the login's latitude and longitude";
}

TEST(GeolocationTest, LocationSwitchedOffCallsNothingAndStartsNothing) {
    LookupWorld w(false, {{0, LocationStatus::Running}});
    w.Listen("lookup");
    EXPECT_FALSE(w.geo->isLocationEnabled());
    w.geo->StartGeolocation();
    w.h.AdvanceSeconds(2);
    EXPECT_TRUE(w.reports.empty());
    EXPECT_EQ(w.service->StartCount(), 0);
    EXPECT_TRUE(w.h.LogContains("Servicios de localizacion desabilitados"));
}

TEST(GeolocationTest, OverlappingLookupsReportOnceToTheNewestCaller) {
    LookupWorld w(true, {{3, LocationStatus::Running}});
    w.Listen("first");
    w.geo->StartGeolocation();
    w.h.AdvanceSeconds(1.5);
    w.Listen("second");  // as the game-server client does before every lookup
    w.geo->StartGeolocation();
    // Reaches 6.5 seconds, past the scripted 3. The second start joined the running lookup, and
    // its Listen had replaced the first caller's actions.
    w.h.AdvanceSeconds(5);
    EXPECT_EQ(w.reports, std::vector<std::string>{Position("second")});
    EXPECT_EQ(w.service->StartCount(), 1);

    // Once it has reported, the next start is a lookup of its own.
    w.Listen("third");
    w.geo->StartGeolocation();
    w.h.AdvanceSeconds(4);
    EXPECT_EQ(w.reports, (std::vector<std::string>{Position("second"), Position("third")}));
    EXPECT_EQ(w.service->StartCount(), 2);
}

}  // namespace
}  // namespace karuvel::test
