#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::net;

// The program's client is polled by the frame: a request started in one frame is answered in the poll
// step of the next, and an owner destroyed before then gets nothing.
TEST(HttpService, FramePollsTheCurrentClient) {
    engine::test::Harness harness;
    auto fake = std::make_shared<FakeHttpClient>();
    auto previous = SetHttp(fake);
    fake->Reply("api/a", HttpResponse::Body("answer"));
    fake->Reply("api/b", HttpResponse::Body("late"));

    std::string received;
    int orphanCalls = 0;
    Http().Start(HttpRequest::Get("http://s/api/a"), [&](HttpResponse r) { received = r.body; });
    auto owner = std::make_shared<int>(0);
    Http().StartFor(owner, HttpRequest::Get("http://s/api/b"), [&](HttpResponse) { ++orphanCalls; });
    owner.reset();
    EXPECT_EQ(received, "");
    harness.Step();
    EXPECT_EQ(received, "answer");
    EXPECT_EQ(orphanCalls, 0);
    EXPECT_EQ(fake->ActiveCount(), 0u);
    SetHttp(previous);
}

}  // namespace
