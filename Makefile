# Front door: everything goes through CMake in build/ (and build-asan/ for the sanitizer run).
# Builds and test runs print a line each; their full output goes to build.log and test.log
# in the build tree.
JOBS ?= $(shell nproc)
export JOBS
BUILD := build
ASAN := build-asan
# Ninja when installed (install-deps.sh installs it): it starts faster and schedules better.
GENERATOR = -G "$$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo 'Unix Makefiles')"

.PHONY: deps program build run test test-fast asan bench format clean

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

$(ASAN)/CMakeCache.txt:
	@cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DYULORA_SANITIZE=ON >/dev/null

# The program and its disk, nothing else.
program: deps $(BUILD)/CMakeCache.txt
	@tools/build.sh $(BUILD) yulora disk

# Everything: the program, the tests and the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	@tools/build.sh $(BUILD)

run: program
	$(BUILD)/yulora $(ARGS)

test-fast: build
	@tools/run-tests.sh $(BUILD) "tests"

asan: deps $(ASAN)/CMakeCache.txt
	@tools/build.sh $(ASAN)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  tools/run-tests.sh $(ASAN) "tests under AddressSanitizer and UndefinedBehaviorSanitizer"

test: test-fast asan

# The window half of the pacing benchmark needs a display; without one it runs under Xvfb.
bench: build
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/yulora_bench; else xvfb-run -a $(BUILD)/yulora_bench; fi

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN)
