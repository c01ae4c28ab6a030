// A writer process is killed with SIGKILL at random moments while it writes to the preference store.
// After every kill the store must open and hold every write the store had acknowledged, and what else
// reached the disk must have landed in the order it was set. The store writes on its own thread, so
// the writer's sets return at once and run ahead of the disk; the writer reports each step through a
// pipe only once the store acknowledges its last write, so the parent knows exactly what was
// acknowledged while more steps are still queued at the kill.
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
#include <deque>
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
// follows it, so the parent checks replaced values too. Steps run ahead of the acknowledgements by up
// to kAhead. Never returns.
[[noreturn]] void Writer(const fs::path& file, int round, int ackFd) {
    constexpr int kAhead = 32;
    engine::PrefsStore store;
    if (!store.Open(file)) _exit(2);
    std::deque<std::pair<int, engine::PrefsStore::Ticket>> pending;  // steps made, not yet reported
    for (int i = 0;; ++i) {
        store.SetInt("contador" + std::to_string(round), i);
        store.SetString(Key(round, i), Payload(round, i));
        store.SetFloat("volumen" + std::to_string(round), static_cast<float>(i) * 0.5f);
        pending.emplace_back(i, store.LastWrite());
        do {
            while (!pending.empty() && store.Written(pending.front().second)) {
                const int step = pending.front().first;
                if (write(ackFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(3);
                pending.pop_front();
            }
            if (pending.size() >= kAhead) usleep(50);
        } while (pending.size() >= kAhead);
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
            // The counter is set first in a step and the volume last, each after the step before: what
            // reached the disk is at least the acknowledged step, and in the order it was set.
            const int counter = store.GetInt("contador" + std::to_string(r), -1);
            const float volume = store.GetFloat("volumen" + std::to_string(r), -1.0f);
            const int volumeStep = volume < 0 ? -1 : static_cast<int>(volume / 0.5f);
            if (counter < last || volumeStep < last || volumeStep > counter ||
                (volume >= 0 && static_cast<float>(volumeStep) * 0.5f != volume)) {
                ++lost;
                ADD_FAILURE() << "round " << r << ": counter " << counter << ", volume " << volume << ", acknowledged "
                              << last << " (seed " << seed << ")";
            }
            for (int i = last + 1; i < counter; ++i)
                if (store.GetString(Key(r, i), "<absent>") != Payload(r, i)) {
                    ++lost;
                    ADD_FAILURE() << "counter " << counter << " landed without " << Key(r, i) << " before it (seed "
                                  << seed << ", round " << round << ")";
                }
        }
        if (lost) break;
    }
    long writes = 0;
    for (int a : acked) writes += a + 1;
    std::printf("prefs kill test: seed=%u kills=%ld acknowledged-steps=%ld corrupt-stores=%ld lost-writes=%ld\n", seed,
                kills, writes, corrupt, lost);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
