# Front door: everything goes through CMake in build/ (and build-asan/ for the sanitizer run).
JOBS ?= $(shell nproc)
BUILD := build
ASAN := build-asan
FUZZ := build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
SECONDS ?= 60

.PHONY: deps configure build run test test-fast asan fuzz fuzz-build fuzz-check bench format clean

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

# The fuzz targets: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
$(FUZZ)/CMakeCache.txt:
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DYULORA_FUZZ=ON -DYULORA_TESTS=OFF >/dev/null

fuzz-build: deps $(FUZZ)/CMakeCache.txt
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

# Every target once over its seeds and the regression inputs: a fixed fault stays fixed.
fuzz-check: fuzz-build
	@tools/fuzz.sh $(FUZZ) 0

fuzz: fuzz-build
	@tools/fuzz.sh $(FUZZ) $(SECONDS)

test: test-fast asan fuzz-check

# The window half of the pacing benchmark needs a display; without one it runs under Xvfb.
bench: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/yulora_bench; else xvfb-run -a $(BUILD)/yulora_bench; fi

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
