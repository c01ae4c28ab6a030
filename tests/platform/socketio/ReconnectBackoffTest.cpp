/*
 * Checks the wait before each reconnect attempt, which doubles from a first delay up to a cap and
 * is then moved by a random draw. The draw is passed in as an argument, so each result is exact
 * and repeatable.
 */
#include "platform/net/socketio/ReconnectBackoff.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

using std::chrono::milliseconds;

TEST(ReconnectBackoff, DoublesFromTheFirstDelayUpToTheLargest) {
    ReconnectBackoff backoff(milliseconds(1000), milliseconds(5000), 0.5);
    // A draw of 0 moves nothing: the plain sequence.
    const long long plain[] = {1000, 2000, 4000, 5000, 5000, 5000};
    for (int attempt = 1; attempt <= 6; ++attempt)
        EXPECT_EQ(backoff.Delay(attempt, 0.0).count(), plain[attempt - 1]) << attempt;
    // Doubling a million times would overflow an integer, so a huge attempt number has to end at
    // the cap too.
    EXPECT_EQ(backoff.Delay(1000000, 0.0).count(), 5000);
}

TEST(ReconnectBackoff, RandomisationMovesEachDelayByUpToHalfWithinTheCap) {
    ReconnectBackoff backoff(milliseconds(1000), milliseconds(5000), 0.5);
    struct Case {
        int attempt;
        double draw;
        long long delay;
    };
    const Case cases[] = {
        {1, 0.05, 975},   // even tenth: earlier by 0.05 * 0.5 * 1000
        {1, 0.15, 1075},  // odd tenth: later
        {1, 0.999, 1499}, {2, 0.45, 1550}, {2, 0.95, 2950}, {3, 0.95, 5000},  // 4000 + 1900, held at the largest
        {4, 0.85, 2875},                                                      // 5000 - 2125
    };
    for (const auto& c : cases)
        EXPECT_EQ(backoff.Delay(c.attempt, c.draw).count(), c.delay) << c.attempt << " " << c.draw;
    // Attempts 1 to 9 cover both the doubling delays and the capped ones, which start at the
    // fourth.
    for (int attempt = 1; attempt < 10; ++attempt) {
        for (double draw = 0; draw < 1; draw += 0.01) {
            auto d = backoff.Delay(attempt, draw).count();
            // The lowest delay is 1000 less at most half of itself.
            EXPECT_GE(d, 500);
            EXPECT_LE(d, 5000);
        }
    }
}

TEST(ReconnectBackoff, ScalesForTests) {
    // With a factor of 0.0 the draw of 0.7 has no effect: 10, 20, 40, then 80 held at 50.
    ReconnectBackoff backoff(milliseconds(10), milliseconds(50), 0.0);
    EXPECT_EQ(backoff.Delay(1, 0.7).count(), 10);
    EXPECT_EQ(backoff.Delay(3, 0.7).count(), 40);
    EXPECT_EQ(backoff.Delay(4, 0.7).count(), 50);
}

}  // namespace
}  // namespace engine::net
