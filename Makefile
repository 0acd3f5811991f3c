# Two commands: `make run` builds and starts Waitline, `make test` builds and runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local

.PHONY: run test build sanitize bench format clean install

build:
	@command -v cmake >/dev/null || { echo "cmake is missing: sudo apt-get install cmake"; exit 1; }
	@command -v c++ >/dev/null || command -v g++ >/dev/null || { echo "no C++ compiler: sudo apt-get install g++"; exit 1; }
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/waitline

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs the program, its manual page, the README and an example data set under $(PREFIX)
# (DESTDIR= stages them elsewhere, as packages do).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

sanitize:
	@cmake -S . -B $(BUILD)-asan -DWAITLINE_SANITIZE=ON -DWAITLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS) --target waitline_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./$(BUILD)-asan/waitline_tests

# The benchmarks on the in-memory console, then the program in a pseudo-terminal (about 80 s:
# the paced demonstrations run at their real pace).
bench: build
	@for b in $(BUILD)/bench_*; do if [ -x "$$b" ]; then "$$b" || exit 1; fi; done
	@python3 bench/measure_terminal.py $(BUILD)/waitline

clean:
	rm -rf $(BUILD) $(BUILD)-asan

# Formats every source with the project's .clang-format (CI fails on a file it would change).
format:
	@clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')
