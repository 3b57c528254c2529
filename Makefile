# Entry points. `make play` opens the game, `make test` installs what is missing, builds and runs
# the whole suite twice (plain, then under AddressSanitizer + UndefinedBehaviorSanitizer); the
# suite includes the format check, and `make format` formats every file.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build build-asan play test bench demo format clean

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
	@tools/play

demo: build
	@./build/emberwood --headless --scene data/scenes/demo.json --frames 600

test: build build-asan
	@echo "== tests =="
	@cd build && ctest --output-on-failure -j $(JOBS)
	@echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DEMBER_WINDOW=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target ember_bench
	@./build-bench/ember_bench

format: deps
	@tools/check-format --fix

clean:
	rm -rf build build-asan build-bench
