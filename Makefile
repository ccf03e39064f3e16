# `make run` builds and starts the program; `make test` builds and runs every test. Both use
# CMake underneath. BUILD_DIR (relative or absolute) and CMAKE_FLAGS can be given on the command
# line; flags that differ from the last build's start that build folder's configuration afresh,
# so that no choice silently sticks to a later plain `make run`.
# `make install` installs the program, its manual page and the sample lessons under PREFIX.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all configure build run test install clean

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
	"$(BUILD_DIR)/grammar-typing"

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure --no-tests=error -j $(JOBS)

install: configure
	cmake --build "$(BUILD_DIR)" -j $(JOBS) --target grammar-typing
	cmake --install "$(BUILD_DIR)" --prefix "$(PREFIX)"

clean:
	rm -rf "$(BUILD_DIR)"
