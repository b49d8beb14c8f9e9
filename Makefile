# Quick start: `make run` and `make test` (both install what is missing first).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench asan asan-films fuzz clean install web

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/orvantis $(ARGS)

test: build
	@./scripts/run-tests $(BUILD)
	@$(MAKE) --no-print-directory asan-films

# The film readers under AddressSanitizer and UndefinedBehaviorSanitizer: the damaged films, the
# fuzz seeds and every crash found are replayed there as well.
asan-films: deps
	@cmake -S . -B build-asan -DORV_SANITIZE=ON -DORV_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan --target tests_film -j $(JOBS)
	@cd build-asan/tests && ./tests_film --gtest_brief=1

bench: build
	./$(BUILD)/bench/orv_bench

asan: deps
	@cmake -S . -B build-asan -DORV_SANITIZE=ON -DORV_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -LE window

# The program, its manual page, the desktop entry and the icon under PREFIX (DESTDIR is
# honoured for packaging).
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# The browser build: build-web/ with orvantis.html (all in one file), index.html, orvantis.js and
# orvantis.wasm (Emscripten).
web: deps
	@JOBS=$(JOBS) ./scripts/build-web build-web

# The film fuzz target: SECONDS of fuzzing from the seeds; crashes are kept in fuzz/crashes.
SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF -DORV_WITH_SDL=OFF >/dev/null
	@cmake --build build-fuzz --target film_fuzz -j $(JOBS)
	@mkdir -p fuzz/crashes fuzz/corpus-run
	./build-fuzz/fuzz/film_fuzz -max_total_time=$(SECONDS) -artifact_prefix=fuzz/crashes/ fuzz/corpus-run fuzz/seeds

clean:
	rm -rf $(BUILD) build-asan build-fuzz
