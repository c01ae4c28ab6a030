#pragma once
// The demo stand-in game server for the benchmarks that play against one: started, or the benchmark
// skipped with the reason.

#include "support/StandInServer.h"

#include <benchmark/benchmark.h>

namespace bench {

inline bool StartDemoServer(engine::test::StandInServer& server, benchmark::State& state) {
    engine::test::StandInServer::Options options;
    options.demo = true;
    if (server.Start(options)) return true;
    state.SkipWithError("the stand-in server did not start");
    return false;
}

}  // namespace bench
