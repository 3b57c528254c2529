# Entry points. `make play` opens the game (`make play ARGS="--fresh --autoplay"` to watch it play itself), `make test` installs what is missing, builds and runs
# the whole suite twice (plain, then under AddressSanitizer + UndefinedBehaviorSanitizer); the
# suite includes the format check, and `make format` formats every file.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_SECONDS ?= 120
FUZZ_TARGETS ?= scene prefab settings animator sound store replay

.PHONY: all deps build build-asan play test soak bench demo format fuzz clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBER_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

play: build
	@tools/play $(ARGS)

demo: build
	@./build/emberwood --headless --scene data/scenes/demo.json --frames 600

test: build build-asan
	@echo "== tests =="
	@cd build && ctest --output-on-failure -j $(JOBS)
	@echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The long runs: hundreds of kills on a save, an hour of autoplay under the sanitizers, and the
# plain build's resident memory over an hour (tools/soak prints each verdict).
soak: build build-asan
	@tools/soak build build-asan

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DEMBER_WINDOW=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target ember_bench
	@./build-bench/ember_bench

format: deps
	@tools/check-format --fix

# Each parser of outside input under libFuzzer (clang, ASan + UBSan) for FUZZ_SECONDS; crashes are
# kept in tests/fuzz-crashes/<target>/, which `make test` replays.
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DEMBER_FUZZ=ON -DEMBER_WINDOW=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@tools/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build build-asan build-bench build-fuzz
