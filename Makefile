# The two commands of the README: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
SOAK_FUZZ_SECONDS ?= 300
SOAK_SHARDS ?= 8

.PHONY: all deps build test unit tsan fuzz run bench soak clean format format-check

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Everything: the sanitizer build with every unit and integration test first, so a failing test is
# the first thing seen; then the ThreadSanitizer build of the tests of the modules that start
# threads, then each fuzz target for a bounded time.
test: build
	$(MAKE) --no-print-directory format-check
	ctest --preset dev
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory fuzz

# The unit tests alone (no stand-in server, no fuzzing): seconds after a build.
unit: build
	ctest --preset dev -L unit

# The tests of the engine's workers, the realtime channel and the device services under
# ThreadSanitizer (a build of its own in build/tsan; a race fails the test that ran into it).
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# The proof suites at full length (not run by CI): each prints its figures. The fault-injection runs
# are split over SOAK_SHARDS processes.
soak: build
	KARUVEL_SOAK_SHARDS=$(SOAK_SHARDS) bash scripts/run-soak.sh build/dev
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(SOAK_FUZZ_SECONDS)

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target karuvel
	bash scripts/run-app.sh build/release/src/karuvel $(ARGS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-benchmarks.sh build/release/bench

# The C++ sources in the house style (.clang-format): `format` rewrites them, `format-check` names
# every file that differs and fails.
CXX_SOURCES = git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h'

format: deps
	$(CXX_SOURCES) | xargs -P $(JOBS) -n 20 clang-format -i

format-check: deps
	$(CXX_SOURCES) | xargs -P $(JOBS) -n 20 clang-format --dry-run --Werror
	@echo "format: every C++ source is in the house style"

clean:
	rm -rf build
