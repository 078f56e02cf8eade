# Front door: everything goes through CMake in build/ (and build-asan/ for the sanitizer run).
JOBS ?= $(shell nproc)
BUILD := build
ASAN := build-asan

.PHONY: deps configure build run test test-fast asan bench format clean install package

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

$(ASAN)/CMakeCache.txt:
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DYULORA_SANITIZE=ON >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/yulora $(ARGS)

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps $(ASAN)/CMakeCache.txt
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-fast asan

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
bench: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/yulora_bench; else xvfb-run -a $(BUILD)/yulora_bench; fi

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN)
