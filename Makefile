# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README:
#   make run    builds Quillet and starts the bar on the current X display
#   make test   builds with warnings and sanitizers and runs every test (unit, widget, desktop)
# and, for developers:
#   make deb    builds the Debian package under build/deb and checks it with lintian
#   make fuzz   builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (60);
#               FUZZ_TARGETS=name... runs only those (the list is in fuzz/CMakeLists.txt)
#   make crash-loop   kills the note commands at random moments CRASH_ROUNDS (300) times,
#                     then the real program under Xvfb KILL_ROUNDS (300) times
#   make bench  builds the benchmarks in a Release tree and prints their table
#   make format / make format-check   formats the *.cpp and *.h files / fails if one is not;
#                     both also see that every source file carries the licence's SPDX line
#   make translations   brings the catalogues in translations/ up to date with the sources'
#                       texts (new ones come in to be translated, gone ones go)
# They install the Debian packages they need when run as root.

# qt6-tools-dev and qt6-l10n-tools compile the catalogues (Qt6LinguistTools, lrelease, lupdate);
# qt6-translations-l10n is Qt's own catalogue, loaded beside the program's at run time.
BUILD_PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev libsodium-dev libxcb1-dev libgl-dev \
                  fonts-liberation2 qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
FORMAT_PACKAGES := clang-format-14
# The package: dpkg-buildpackage with debhelper, lintian; its checks: appstreamcli, man, lexgrog.
DEB_PACKAGES   := build-essential dpkg-dev debhelper lintian appstream man-db
TEST_PACKAGES  := xvfb xauth openbox trayer xdotool x11-utils imagemagick desktop-file-utils strace \
                  x11-xserver-utils qt6ct libxfixes-dev \
                  dbus at-spi2-core python3-pyatspi fonts-ipafont-gothic python3 syncthing $(FORMAT_PACKAGES) \
                  $(DEB_PACKAGES)
FUZZ_PACKAGES  := clang libclang-rt-14-dev
# Empty: every target fuzz/CMakeLists.txt lists.
FUZZ_TARGETS ?=
FUZZ_SECONDS ?= 60
CRASH_ROUNDS ?= 300
KILL_ROUNDS ?= 300
JOBS ?= $(shell nproc)
# A test piped into grep for its summary must still fail the target when it fails.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

# The test build: sanitizers, and every warning an error.
TEST_CONFIGURE := cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON \
                  -DQUILLET_WERROR=ON

.PHONY: run test build bench install clean deps test-deps deb fuzz crash-loop format format-check \
        translations

deps:
	@tools/need-packages.sh $(BUILD_PACKAGES)

test-deps: deps
	@tools/need-packages.sh $(TEST_PACKAGES)

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ]; then \
	    echo "make run: there is no X display (DISPLAY is empty). Run it inside a desktop session," \
	         "or start one, e.g. 'Xvfb :5 & DISPLAY=:5 make run'."; exit 1; fi
	build/release/src/app/quillet

test: test-deps format-check
	$(TEST_CONFIGURE) >/dev/null
	cmake --build build/test -j $(JOBS)
	JOBS=$(JOBS) tools/make-deb.sh
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

# The package is built from a copy of the tree; its compiler folder (build/deb/obj) is kept, so
# only the first build compiles everything.
deb: deps
	@tools/need-packages.sh $(DEB_PACKAGES)
	JOBS=$(JOBS) tools/make-deb.sh

bench: test-deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/bench -j $(JOBS) --target bench

fuzz: deps
	@tools/need-packages.sh $(FUZZ_PACKAGES)
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	tools/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

crash-loop: test-deps
	$(TEST_CONFIGURE) >/dev/null
	cmake --build build/test -j $(JOBS) --target tst_crash_loop quillet quillet_storecheck fullscreen_window
	cd build/test && QUILLET_CRASH_ROUNDS=$(CRASH_ROUNDS) QTEST_FUNCTION_TIMEOUT=7200000 ctest --output-on-failure -R '^tst_crash_loop$$' \
	    --timeout 7200 -V | grep -E 'kills survived|passed|failed|FAIL'
	cd build/test && QUILLET_KILL_ROUNDS=$(KILL_ROUNDS) ctest --output-on-failure -R '^desktop_crash_kill$$' \
	    --timeout 7200 -V | grep -E 'seed|killed in|passed|failed|FAIL'

format:
	@tools/need-packages.sh $(FORMAT_PACKAGES)
	tools/format.sh
	tools/licence-headers.sh

format-check:
	@tools/need-packages.sh $(FORMAT_PACKAGES)
	tools/format.sh --check
	tools/licence-headers.sh --check

translations: deps
	tools/translations.py update

install: build
	cmake --install build/release

clean:
	rm -rf build
