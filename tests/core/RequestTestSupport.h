#pragma once
// Shared set-up of the request and game-server client tests: a runtime on a manual clock with the kept
// session store, an owner component for request routines, and a frame loop that also waits in real time
// for answers from a real server.

#include "core/Dont_Destroy_datos.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"
#include "scenes/DontDestroyPrefab.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace karuvel::test {

// The scripted HTTP client in place of the real one while it lives. Make it before the RequestWorld.
struct FakeHttp {
    std::shared_ptr<engine::net::FakeHttpClient> client = std::make_shared<engine::net::FakeHttpClient>();
    std::shared_ptr<engine::net::HttpClient> previous = engine::net::SetHttp(client);
    ~FakeHttp() { engine::net::SetHttp(previous); }
};

// Runs request routines; nothing else.
class Dueno : public engine::Component {};

struct RequestWorld {
    engine::test::Harness h;
    Dont_Destroy_datos* datos{nullptr};
    Dueno* dueno{nullptr};

    explicit RequestWorld(std::function<void(engine::Scene&)> extra = {}) {
        h.RegisterScene(1, "requests", [this, extra](engine::Scene& scene) {
            datos = CreateDontDestroy()->GetComponent<Dont_Destroy_datos>();
            dueno = engine::GameObject::Create("Dueno")->AddComponent<Dueno>();
            if (extra) extra(scene);
        });
        h.LoadScene(1);
        h.Step();
    }
    ~RequestWorld() { Dont_Destroy_datos::instance = nullptr; }

    // Frames with short real sleeps, so that a real server has time to answer; a test failure after
    // `seconds` of real time.
    bool RunUntil(const std::function<bool()>& pred, double seconds = 10.0, const char* what = "condition") {
        return h.RunUntilRealTime(pred, seconds, what, std::chrono::milliseconds(2));
    }
};

}  // namespace karuvel::test
