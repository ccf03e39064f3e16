# `make run` builds and starts the program (with the options in ARGS: `make run ARGS=--live`);
# `make test` builds and runs every test. Both use CMake underneath. BUILD_DIR (relative or
# absolute) and CMAKE_FLAGS can be given on the command line; flags that differ from the last
# build's start that build folder's configuration afresh, so that no choice silently sticks to a
# later plain `make run`.
# `make install` installs the program, its manual page and the lessons under PREFIX, `make
# uninstall` removes them again; `make package` makes the release packages.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all configure build run test install uninstall package clean

all: build

configure:
	@mkdir -p "$(BUILD_DIR)"
	@if [ "$$(cat "$(BUILD_DIR)/make-flags" 2>/dev/null)" != "flags: $(CMAKE_FLAGS)" ]; then \
	  rm -rf "$(BUILD_DIR)/CMakeCache.txt" "$(BUILD_DIR)/CMakeFiles"; \
	  printf 'flags: %s\n' "$(CMAKE_FLAGS)" > "$(BUILD_DIR)/make-flags"; \
	fi
	cmake -S . -B "$(BUILD_DIR)" $(CMAKE_FLAGS)

build: configure
	cmake --build "$(BUILD_DIR)" -j $(JOBS)

# Only the program: GoogleTest is needed for the tests alone.
run: configure
	cmake --build "$(BUILD_DIR)" -j $(JOBS) --target grammar-typing
	"$(BUILD_DIR)/grammar-typing" $(ARGS)

# ctest names a skipped test but shows why only with -V: the reasons are taken from its log, each
# the "skipped: " line a test script prints or the line after GoogleTest's "Skipped".
SKIP_REASONS = /^[0-9]+\/[0-9]+ Test: / { test = $$3 } \
  after { reasons = reasons "  " test ": " $$0 "\n"; after = 0 } \
  /: Skipped$$/ { after = 1 } \
  /^skipped: / { reasons = reasons "  " test ": " substr($$0, 10) "\n" } \
  END { if (reasons != "") printf "Why they were skipped:\n%s", reasons }

test: build
	@rm -f "$(BUILD_DIR)/Testing/Temporary/LastTest.log"
	@status=0; \
	echo 'ctest --test-dir "$(BUILD_DIR)" --output-on-failure --no-tests=error -j $(JOBS)'; \
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure --no-tests=error -j $(JOBS) || status=$$?; \
	if [ -f "$(BUILD_DIR)/Testing/Temporary/LastTest.log" ]; then \
	  awk '$(SKIP_REASONS)' "$(BUILD_DIR)/Testing/Temporary/LastTest.log"; \
	fi; \
	exit $$status

# Both keep a record in the installed tree (cmake/install_tree.cmake says how), so that an install
# into any PREFIX is undone by make uninstall with the same PREFIX.
install: configure
	cmake --build "$(BUILD_DIR)" -j $(JOBS) --target grammar-typing
	cmake -DACTION=install -DBUILD_DIR="$(BUILD_DIR)" -DPREFIX="$(PREFIX)" -P cmake/install_tree.cmake

uninstall: configure
	cmake -DACTION=uninstall -DBUILD_DIR="$(BUILD_DIR)" -DPREFIX="$(PREFIX)" -P cmake/install_tree.cmake

# Release packages, made by CPack in folders of their own and collected in packages/: a Debian
# package for this machine and a Windows zip from the MinGW-w64 cross-build. Each tool they need
# is looked for first, with the Debian package that has it, so that a missing one is named rather
# than failing deep in CPack.
PACKAGE_TOOLS = cmake:cmake c++:g++ dpkg-shlibdeps:dpkg-dev file:file \
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64

package:
	@missing=""; packages=""; \
	for pair in $(PACKAGE_TOOLS); do \
	  command -v "$${pair%%:*}" > /dev/null || { missing="$$missing $${pair%%:*}"; packages="$$packages $${pair#*:}"; }; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "make package needs$$missing: as root, apt-get install -y$$packages" >&2; exit 1; \
	fi
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DGRAMMAR_TYPING_TESTS=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -B "$(CURDIR)/packages"
	cmake -S . -B build-package-windows -DCMAKE_BUILD_TYPE=Release -DGRAMMAR_TYPING_TESTS=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build build-package-windows -j $(JOBS)
	cd build-package-windows && cpack -B "$(CURDIR)/packages"
	rm -rf packages/_CPack_Packages

clean:
	rm -rf "$(BUILD_DIR)"
