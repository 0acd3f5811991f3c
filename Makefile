# Two commands: `make run` builds and starts Waitline, `make test` builds and runs every test;
# each first installs the Debian packages the machine lacks (.ci/packages, as root or through
# sudo; NO_INSTALL=1 names them instead). A plain `make` builds the program alone, as `make
# program` does; `make build` builds everything.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Debian's emcc runs its JavaScript tools with node, which finds their modules (acorn) only here.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs

.PHONY: run test build program tools need-run need-test need-guide sanitize bench format clean install web web-guide serve deb guide

# The program alone (the tests and their prerequisites are left out).
program: tools
	@$(CONFIGURE) -DWAITLINE_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target waitline

# The packages the program's build needs: named where missing, never installed.
tools:
	@NO_INSTALL=1 bash .ci/need run

# The packages missing for the program (need-run) or for everything (need-test), installed.
need-run:
	@bash .ci/need run
need-test:
	@bash .ci/need test
need-guide:
	@bash .ci/need guide

# Everything: the program, the tests and the benchmarks.
build: tools
	@$(CONFIGURE) -DWAITLINE_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: need-run
	@$(MAKE) --no-print-directory program
	@./$(BUILD)/waitline

# The web edition is built for its test where emscripten is installed (the test says what is
# missing where it is not).
test: need-test
	@$(MAKE) --no-print-directory build
	@if command -v emcmake >/dev/null; then $(MAKE) --no-print-directory web; fi
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The web edition in $(BUILD)/web: index.html with waitline.js, waitline.wasm.gz and the font, and
# waitline.html, the same in one file that opens straight from disk.
web:
	@command -v emcmake >/dev/null || { echo "emscripten is missing: sudo apt-get install emscripten"; exit 1; }
	@emcmake cmake -S . -B $(BUILD)/web-build -DCMAKE_BUILD_TYPE=MinSizeRel -DWAITLINE_TESTS=OFF \
	  -DWAITLINE_BENCH=OFF -DWAITLINE_WEB_DIR=$(abspath $(BUILD))/web >/dev/null
	@cmake --build $(BUILD)/web-build -j $(JOBS)
	@$(MAKE) --no-print-directory web-guide

# The page's "User's Guide" link: the guide made into $(BUILD)/web/guide by the native program
# where it is built (from the guide's sources as they stand; make guide brings them up to date).
web-guide:
	@if [ -x $(BUILD)/waitline ] && NO_INSTALL=1 bash .ci/need guide >/dev/null 2>&1; then \
	  rm -rf $(BUILD)/web/guide && $(PYTHON) docs/guide/make_guide.py --program $(BUILD)/waitline --html $(BUILD)/web/guide --web $(BUILD)/web; \
	else echo "note: the User's Guide is not in $(BUILD)/web (make guide builds the program and puts it there)"; fi

# The User's Guide: $(BUILD)/guide/index.html with its pictures, every output in docs/guide/
# brought up to date first from the commands and keys kept there (Debian's python3 for its PIL),
# with a picture of the web edition where it is built.
PYTHON ?= $(firstword $(wildcard /usr/bin/python3) python3)
guide: need-guide
	@$(MAKE) --no-print-directory program
	@$(PYTHON) docs/guide/make_guide.py --program $(BUILD)/waitline --write --html $(BUILD)/guide --web $(BUILD)/web
	@if [ -d $(BUILD)/web ]; then rm -rf $(BUILD)/web/guide && cp -r $(BUILD)/guide $(BUILD)/web/guide; fi
	@echo "the User's Guide is $(BUILD)/guide/index.html"

# Serves the web edition on the loopback address only, on port $(PORT) (`make serve PORT=8080`).
PORT ?= 8000
serve: web
	@echo "Waitline is at http://127.0.0.1:$(PORT)/ (Ctrl-C stops the server)"
	@cd $(BUILD)/web && python3 -m http.server $(PORT) --bind 127.0.0.1

# Installs the program, its manual page, the README and an example data set under $(PREFIX)
# (DESTDIR= stages them elsewhere, as packages do).
install: program
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package $(BUILD)/waitline_<version>_<arch>.deb (cmake/package.cmake), built in
# $(BUILD)/deb-build with Debian's build flags, with the User's Guide (made by the program it
# packages, from the guide's sources as they stand) and the web edition unless WEB=0;
# MAINTAINER="Name <address>" names its maintainer (by default DEBFULLNAME and DEBEMAIL).
WEB ?= 1
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: tools
	@command -v dpkg-buildflags >/dev/null && command -v file >/dev/null || { echo "dpkg-dev or file is missing: sudo apt-get install dpkg-dev file"; exit 1; }
	@if [ "$(WEB)" != 0 ]; then command -v emcmake >/dev/null || { echo "emscripten is missing: sudo apt-get install emscripten (make deb WEB=0 leaves the web edition out)"; exit 1; }; $(MAKE) --no-print-directory web; fi
	@cmake -S . -B $(BUILD)/deb-build -DCMAKE_BUILD_TYPE=None -DWAITLINE_TESTS=OFF -DWAITLINE_BENCH=OFF -DWAITLINE_DEB=ON \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DWAITLINE_DEB_WEB_DIR=$(if $(filter 0,$(WEB)),,$(abspath $(BUILD))/web) -DWAITLINE_DEB_OUTPUT_DIR=$(abspath $(BUILD)) \
	  -DWAITLINE_DEB_MAINTAINER="$(MAINTAINER)" -DWAITLINE_DEB_GUIDE_DIR=$(abspath $(BUILD))/deb-build/guide >/dev/null
	@cmake --build $(BUILD)/deb-build -j $(JOBS) --target waitline
	@NO_INSTALL=1 bash .ci/need guide
	@rm -rf $(BUILD)/deb-build/guide && $(PYTHON) docs/guide/make_guide.py --program $(BUILD)/deb-build/waitline --html $(BUILD)/deb-build/guide $(if $(filter 0,$(WEB)),,--web $(BUILD)/web)
	@cd $(BUILD)/deb-build && cpack | grep -F 'generated.'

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
