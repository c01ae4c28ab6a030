#include "platform/net/socketio/ReconnectBackoff.h"

#include <algorithm>
#include <cmath>

namespace engine::net {

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds largest,
                                   double randomization)
    : m_first(std::max(first, std::chrono::milliseconds(0))),
      m_largest(std::max(largest, m_first)),
      m_randomization(std::clamp(randomization, 0.0, 1.0)) {}

std::chrono::milliseconds ReconnectBackoff::Delay(int attempt, double draw) const {
    draw = std::clamp(draw, 0.0, 1.0);
    // Doubling stops mattering once past the largest delay; capping the exponent keeps it finite.
    int doublings = std::clamp(attempt - 1, 0, 30);
    double base = std::min(static_cast<double>(m_first.count()) * std::ldexp(1.0, doublings),
                           static_cast<double>(m_largest.count()));
    double deviation = std::floor(draw * m_randomization * base);
    // The same draw picks the direction: an even tenth goes earlier, an odd one later.
    bool earlier = (static_cast<int>(std::floor(draw * 10)) & 1) == 0;
    double delay = earlier ? base - deviation : base + deviation;
    delay = std::clamp(delay, 0.0, static_cast<double>(m_largest.count()));
    return std::chrono::milliseconds(static_cast<long long>(delay));
}

}  // namespace engine::net
