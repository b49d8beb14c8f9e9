# Quick start: `make run` and `make test` (both install what is missing first).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench asan asan-films fuzz clean install web deb check-deb

all: build

# Which packages scripts/install-deps brings: building and running by default, all that the
# suite needs for the test targets, the browser build for web.
DEPS ?= run
test bench asan asan-films fuzz: DEPS = test
web: DEPS = web

deps:
	@./scripts/install-deps $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program alone: the test suites and benchmarks are built by make test and make bench.
run: configure
	@cmake --build $(BUILD) --target orvantis -j $(JOBS)
	./$(BUILD)/orvantis $(ARGS)

test: build
	@./scripts/run-tests $(BUILD)
	@$(MAKE) --no-print-directory asan-films

# The film readers and the script reader under AddressSanitizer and UndefinedBehaviorSanitizer:
# the damaged films, the fuzz seeds and every crash found are replayed there as well, and the
# film commands, which the shell's tests run through its menus.
asan-films: deps
	@cmake -S . -B build-asan -DORV_SANITIZE=ON -DORV_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan --target tests_film tests_shell tests_backends -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -L '^(film|shell)$$'
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -R '^HeadlessTest[.]'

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

# The fuzz targets, the film reader (film_fuzz) and the script reader (script_fuzz): SECONDS of
# fuzzing each from its seeds; crashes are kept beside the seeds. TARGET=NAME runs one of them.
SECONDS ?= 60
TARGET ?= film_fuzz script_fuzz
fuzz: deps
	@for t in $(TARGET); do case $$t in film_fuzz|script_fuzz) ;; \
	  *) echo "make fuzz: no fuzz target '$$t' (film_fuzz, script_fuzz)" >&2; exit 2 ;; esac; done
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF -DORV_WITH_SDL=OFF >/dev/null
	@cmake --build build-fuzz --target $(TARGET) -j $(JOBS)
	@for t in $(TARGET); do \
	  case $$t in \
	    film_fuzz) seeds=fuzz/seeds; crashes=fuzz/crashes ;; \
	    script_fuzz) seeds=fuzz/script-seeds; crashes=fuzz/script-crashes ;; \
	  esac; \
	  mkdir -p $$crashes fuzz/corpus-run/$$t; \
	  echo "fuzzing $$t for $(SECONDS) s"; \
	  ./build-fuzz/fuzz/$$t -max_total_time=$(SECONDS) -artifact_prefix=$$crashes/ fuzz/corpus-run/$$t $$seeds || exit 1; \
	done

# The Debian package build/orvantis_VERSION_ARCH.deb (CPack): the program, its manual page,
# the desktop entry, the icon, Orvantis.TXT and the licence.
deb: build
	@cd $(BUILD) && rm -f orvantis_*.deb && cpack -G DEB >/dev/null && ls "$$PWD"/orvantis_*.deb

# The package's file list, dependencies and lintian's verdict, and the packaged program run once.
check-deb: deb
	@./scripts/check-deb $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
