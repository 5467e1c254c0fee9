# Pairly: make play | make test | make build | make install | make bench | make fuzz | make web | make deps
# (any of them with CHEATS=1 for a cheat build)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
# Seconds each fuzz target runs, how many run at once, and which (default: all).
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# CHEATS=1: a cheat build (the cheats menu, the testing events, a cheat-enabled title of its
# own), in folders of its own so that it never mixes with the shipped build's.
ifeq ($(CHEATS),1)
BUILD := $(BUILD)-cheats
ASAN_BUILD := $(ASAN_BUILD)-cheats
CMAKE_FLAGS += -DIS_CHEAT=ON
endif
PREFIX ?= /usr/local
# make install BACKEND_URL=https://...: the game service the installed game plays on (empty: its embedded one).
BACKEND_URL ?=
# WEB=0: leave the web build out (make install installs none; the browser tests of the game say
# they were skipped). By default make install and make test make it first.
WEB ?= 1
WEB_FIRST := $(if $(filter 0,$(WEB)),,web)
WEB_FLAGS := -DPAIRLY_WEB_BUILD_DIR=$(CURDIR)/$(WEB_BUILD)/play -DPAIRLY_WEB_REQUIRED=$(if $(filter 0,$(WEB)),OFF,ON)

.PHONY: deps configure build install play test bench fuzz web clean

deps:
	@./tools/deps.sh

# Configuring again is quick when nothing changed, and mends a folder a failed run left behind.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game, the service, their files and the desktop's menu entry under PREFIX (DESTDIR, when
# given, is put before it: a staged install for packaging).
install: deps $(WEB_FIRST)
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		-DPAIRLY_BACKEND_URL="$(BACKEND_URL)" $(WEB_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip

# Only the game and what it needs (its pictures, the embedded service): no tests, no tools.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target pairly
	@$(BUILD)/bin/pairly $(ARGS)

# The tests run in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer): the fast
# suites first, then the wall-clock drills and load runs (ctest -L drill).
test: deps $(WEB_FIRST)
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAIRLY_SANITIZE=ON $(WEB_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && rm -rf test-results && ctest --output-on-failure -j $(JOBS) -LE drill
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L drill

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAIRLY_BENCH=ON -DPAIRLY_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

# The fuzz targets under libFuzzer (clang, AddressSanitizer + UndefinedBehaviorSanitizer), each
# for FUZZ_SECONDS on its corpus in fuzz/corpus/; new finds join the corpus, findings land in
# fuzz/crashes/. `make test` replays the corpus and the fixed findings (fuzz/regressions/).
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DPAIRLY_FUZZ=ON -DPAIRLY_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_PARALLEL=$(FUZZ_PARALLEL) ./fuzz/run.sh $(FUZZ_BUILD)/bin $(FUZZ_TARGETS)

# The browser build (Debian's emscripten) into $(WEB_BUILD)/play, the folder the service serves
# with --web-root. Its pictures (WebP) and sounds come from the native asset generator in $(BUILD).
# NODE_PATH: emscripten's JavaScript optimiser needs Debian's acorn even when another node is
# first on the PATH.
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target pairly_web_assets
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DPAIRLY_WEB_GENERATED=$(CURDIR)/$(BUILD)/content-generated-web $(CMAKE_FLAGS) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
