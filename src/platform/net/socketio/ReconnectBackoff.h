#pragma once
// The delay before each reconnection attempt: the first delay doubling per attempt up to the largest,
// each moved by up to `randomization` of itself, earlier or later, so that many clients dropped at once
// do not come back in step. The random draw is passed in, so tests can fix it.

#include <chrono>

namespace engine::net {

class ReconnectBackoff {
public:
    ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds largest, double randomization);

    // The delay before attempt `attempt` (1 for the first retry), given a draw in [0, 1).
    std::chrono::milliseconds Delay(int attempt, double draw) const;

private:
    std::chrono::milliseconds m_first{1000};
    std::chrono::milliseconds m_largest{5000};
    double m_randomization{0.5};
};

}  // namespace engine::net
