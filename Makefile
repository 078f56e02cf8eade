# Front door: everything goes through CMake in build/ (and build-asan/ for the sanitizer run).
# A build shows its progress on one line and ends with a line; a test run prints a line;
# their full output goes to build.log and test.log in the build tree.
JOBS ?= $(shell nproc)
export JOBS
BUILD := build
ASAN := build-asan
# The program for the browser: Emscripten's own build tree, its result in build/web.
WEBCORE := build-web
WEB := $(BUILD)/web
EMCC_ENV := NODE_PATH=/usr/share/nodejs
# Ninja when installed (install-deps.sh installs it): it starts faster and schedules better.
GENERATOR = -G "$$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo 'Unix Makefiles')"

.PHONY: deps deps-program deps-web program configure native build web run test test-fast asan fuzz fuzz-build fuzz-check bench format clean install package
FUZZ := build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
SECONDS ?= 60

# What the program needs to build and run; `deps` adds the tests, web, fuzz and package tools.
deps-program:
	@tools/install-deps.sh program

deps-web:
	@tools/install-deps.sh web

deps:
	@tools/install-deps.sh all

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

$(ASAN)/CMakeCache.txt:
	@cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DYULORA_SANITIZE=ON >/dev/null

$(WEBCORE)/CMakeCache.txt:
	@$(EMCC_ENV) emcmake cmake -S . -B $(WEBCORE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	  -DYULORA_WEB_OUT=$(abspath $(WEB)) >/dev/null

# The program and its disk, nothing else.
program: deps-program $(BUILD)/CMakeCache.txt
	@tools/build.sh $(BUILD) yulora disk

# The native build: the program, the tests and the benchmarks. A tree configured before
# GoogleTest was installed (by `make run`) is configured again to take the tests in.
native: deps $(BUILD)/CMakeCache.txt
	@[ -d $(BUILD)/CMakeFiles/yulora_tests.dir ] || cmake -S . -B $(BUILD) >/dev/null
	@tools/build.sh $(BUILD)

# The web part comes along wherever Emscripten is installed.
build: native
	@if command -v emcc >/dev/null 2>&1; then $(MAKE) --no-print-directory web; fi

# build/web: the program for the browser and index.html, the whole program as one page; of
# the native build only the program and its disk, which write the page.
web: deps-web program $(WEBCORE)/CMakeCache.txt
	@$(EMCC_ENV) tools/build.sh $(WEBCORE)
	@$(BUILD)/yulora web-program $(WEB)/index.html --disk $(BUILD)/disk --web-build $(WEB) >/dev/null

run: program
	$(BUILD)/yulora $(ARGS)

test-fast: build
	@tools/run-tests.sh $(BUILD) "tests"

# The sanitizer build's tests use the web build of build/.
asan: deps build $(ASAN)/CMakeCache.txt
	@tools/build.sh $(ASAN)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  tools/run-tests.sh $(ASAN) "tests under AddressSanitizer and UndefinedBehaviorSanitizer"

# The fuzz targets: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
$(FUZZ)/CMakeCache.txt:
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DYULORA_FUZZ=ON -DYULORA_TESTS=OFF >/dev/null

fuzz-build: deps $(FUZZ)/CMakeCache.txt
	@tools/build.sh $(FUZZ) fuzz_targets

# Every target once over its seeds and the regression inputs: a fixed fault stays fixed.
fuzz-check: fuzz-build
	@tools/fuzz.sh $(FUZZ) 0

fuzz: fuzz-build
	@tools/fuzz.sh $(FUZZ) $(SECONDS)

test: test-fast asan fuzz-check

# make install PREFIX=DIR (default /usr/local): the program, its disk, menu entry, icons and
# manual page.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# build/yulora_VERSION_ARCH.deb
package: build
	@cd $(BUILD) && cpack --config CPackConfig.cmake >/dev/null
	@ls $(BUILD)/yulora_*.deb

# The window half of the pacing benchmark needs a display; without one it runs under Xvfb.
# Every benchmark runs; it fails when any figure missed its target, and says which.
bench: build
	@missed=""; \
	{ if [ -n "$$DISPLAY" ]; then $(BUILD)/yulora_bench; else xvfb-run -a $(BUILD)/yulora_bench; fi; } || missed="$$missed program"; \
	bench/web_page_bench.sh $(BUILD) || missed="$$missed web-page"; \
	bench/greetings_bench.sh $(BUILD) || missed="$$missed greetings"; \
	bench/delivery_bench.sh $(BUILD) || missed="$$missed delivery"; \
	bench/greetings_scale_bench.sh $(BUILD) || missed="$$missed greetings-scale"; \
	bench/web_sound_bench.sh $(BUILD) || missed="$$missed web-sound"; \
	bench/web_firefox_bench.sh $(BUILD) || missed="$$missed web-firefox"; \
	if [ -n "$$missed" ]; then echo "make bench: targets missed in:$$missed (the lines above say which)"; exit 1; fi

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(WEBCORE) $(FUZZ)
