# Front door: everything goes through CMake in build/ (and build-asan/ for the sanitizer run).
JOBS ?= $(shell nproc)
BUILD := build
ASAN := build-asan
# The program for the browser: Emscripten's own build tree, its result in build/web.
WEBCORE := build-web
WEB := $(BUILD)/web
EMCC_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: deps configure native build web run test test-fast asan bench format clean

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

$(ASAN)/CMakeCache.txt:
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DYULORA_SANITIZE=ON >/dev/null

$(WEBCORE)/CMakeCache.txt:
	@$(EMCC_ENV) emcmake cmake -S . -B $(WEBCORE) -DCMAKE_BUILD_TYPE=Release \
	  -DYULORA_WEB_OUT=$(abspath $(WEB)) >/dev/null

native: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS)

# The web part comes along wherever Emscripten is installed.
build: native
	@if command -v emcc >/dev/null 2>&1; then $(MAKE) --no-print-directory web; fi

# build/web: the program for the browser and index.html, the whole program as one page.
web: native $(WEBCORE)/CMakeCache.txt
	@$(EMCC_ENV) cmake --build $(WEBCORE) -j $(JOBS)
	@$(BUILD)/yulora web-program $(WEB)/index.html --disk $(BUILD)/disk --web-build $(WEB) >/dev/null

run: build
	$(BUILD)/yulora $(ARGS)

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps build $(ASAN)/CMakeCache.txt
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-fast asan

# The window half of the pacing benchmark needs a display; without one it runs under Xvfb.
bench: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/yulora_bench; else xvfb-run -a $(BUILD)/yulora_bench; fi
	@bench/web_page_bench.sh $(BUILD)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(WEBCORE)
