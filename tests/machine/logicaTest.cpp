// The local chance proposal: 7 with probability (c + 1) / 1300, c = sorteo7pro x 13 / 100, else one of
// the other twelve numbers.

#include "Management_gameFixture.h"

#include <limits>

namespace karuvel::test {
namespace {

TEST_F(MachineFixture, TheChanceProposalIsSevenBelowItsThresholdAndNeverOtherwise) {
    auto* local = engine::Find("scripts_y_otros")->GetComponent<logica>();
    auto* ajustes = engine::Find("dontDestroy")->GetComponent<Config>();
    struct Caso {
        std::int32_t sorteo7pro;
        int r;       // the draw from 0 to 1299
        int indice;  // the draw among the twelve other numbers
        std::int32_t esperado;
    };
    const Caso casos[] = {
        {0, 0, 5, 7},
        {0, 1, 5, 6},  // a setting of 0 still gives 1 in 1300
        {100, 13, 0, 7},
        {100, 14, 0, 1},  // 100 gives 14 in 1300
        {141, 18, 11, 7},
        {141, 19, 11, 13},  // the usual setting: 19 in 1300
        {100, 1299, 6, 8},  // the twelve numbers skip 7
        {std::numeric_limits<std::int32_t>::max(), 1299, 0, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.sorteo7pro << " / " << c.r);
        ajustes->sorteo7pro = c.sorteo7pro;
        engine::Random::SetIntSource([&](int lo, int hi) { return hi == 1300 ? c.r : lo + c.indice; });
        EXPECT_EQ(local->Sorteo7(), c.esperado);
        EXPECT_EQ(local->fig7Sorteo.size(), 12u);
    }
}

}  // namespace
}  // namespace karuvel::test
