// A writer process is killed with SIGKILL at random moments while it writes to the preference store.
// After every kill the store must open and hold every write the writer had seen return. The writer
// reports each returned write through a pipe, so the parent knows exactly what was acknowledged.
//
// KARUVEL_KILLS sets the number of kills (50 by default; the soak run uses 1,000) and KARUVEL_SEED
// the seed; a failure prints both so the run can be replayed.

#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string Key(int round, int i) { return fmt::format("k{}.{}", round, i); }
std::string Payload(int round, int i) {
    return "valor ñ'\"; " + std::to_string(round * 1000 + i) + std::string(static_cast<size_t>(i % 7) * 40, 'x');
}

// The writer: each round has its own keys; a counter key is overwritten on every step, and a float
// follows it, so the parent checks replaced values too. Never returns.
[[noreturn]] void Writer(const fs::path& file, int round, int ackFd) {
    engine::PrefsStore store;
    if (!store.Open(file)) _exit(2);
    for (int i = 0;; ++i) {
        store.SetInt("contador" + std::to_string(round), i);
        store.SetString(Key(round, i), Payload(round, i));
        store.SetFloat("volumen" + std::to_string(round), static_cast<float>(i) * 0.5f);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
}

TEST(PrefsKillTest, EveryAcknowledgedWriteSurvivesSigkill) {
    const long kills = EnvNumber("KARUVEL_KILLS", 50);
    const unsigned seed = static_cast<unsigned>(EnvNumber("KARUVEL_SEED", 20261227));
    std::mt19937 rng(seed);
    std::string pattern = (fs::temp_directory_path() / "karuvel-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / std::string(engine::PrefsStore::kFileName);

    std::vector<int> acked(static_cast<size_t>(kills), -1);  // last acknowledged step of each round
    long corrupt = 0, lost = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(file, round, fds[1]);
        }
        close(fds[1]);
        // Kill after a random number of acknowledged steps (none: during open) and a random pause.
        const int target = std::uniform_int_distribution<int>(0, 24)(rng);
        const int pauseUs = std::uniform_int_distribution<int>(0, 3000)(rng);
        int step = -1, got = 0;
        while (got < target && read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) ++got;
        usleep(static_cast<useconds_t>(pauseUs));
        kill(child, SIGKILL);
        while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) ++got;  // drain
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status) << " (seed " << seed
                                         << ", round " << round << ")";
        acked[static_cast<size_t>(round)] = got - 1;

        // Every acknowledged write of this and every earlier round is there.
        engine::PrefsStore store;
        if (!store.Open(file) || !store.IsPersistent()) {
            ++corrupt;
            ADD_FAILURE() << "store did not open after kill " << round << " (seed " << seed << ")";
            break;
        }
        for (int r = 0; r <= round; ++r) {
            const int last = acked[static_cast<size_t>(r)];
            for (int i = 0; i <= last; ++i)
                if (store.GetString(Key(r, i), "<absent>") != Payload(r, i)) {
                    ++lost;
                    ADD_FAILURE() << "lost " << Key(r, i) << " (seed " << seed << ", round " << round << ")";
                }
            if (last < 0) continue;
            // The counter was set before the step's acknowledgement: it is the last step or the next.
            const int counter = store.GetInt("contador" + std::to_string(r), -1);
            if (counter != last && counter != last + 1) {
                ++lost;
                ADD_FAILURE() << "counter of round " << r << " is " << counter << ", acknowledged " << last
                              << " (seed " << seed << ")";
            }
            const float volume = store.GetFloat("volumen" + std::to_string(r), -1.0f);
            if (volume != static_cast<float>(last) * 0.5f && volume != static_cast<float>(last + 1) * 0.5f) {
                ++lost;
                ADD_FAILURE() << "volume of round " << r << " is " << volume << " (seed " << seed << ")";
            }
        }
        if (lost) break;
    }
    long writes = 0;
    for (int a : acked) writes += a + 1;
    std::printf("prefs kill test: seed=%u kills=%ld acknowledged-steps=%ld corrupt-stores=%ld lost-writes=%ld\n",
                seed, kills, writes, corrupt, lost);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
