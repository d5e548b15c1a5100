# Everyday commands. Every target installs the Debian packages it needs
# (through sudo when not root), configures CMake under build/ and builds.

JOBS   ?= $(shell nproc)
BUILD  := build
CMAKE  := cmake
CTEST  := ctest --output-on-failure -j$(JOBS)

PKGS   := cmake make g++ googletest libgtest-dev libpng-dev pkg-config libsdl1.2-dev
PKGS32 := g++-i686-linux-gnu

# $(call need,packages): apt-get install whatever is missing.
define need
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && $$sudo apt-get install -y $$missing; \
	fi
endef

.PHONY: all deps deps32 build test asan test32 play clean

all: build

deps:
	$(call need,$(PKGS))

deps32: deps
	$(call need,$(PKGS32))

build: deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j$(JOBS)

test: build
	$(CTEST) --test-dir $(BUILD)

asan: deps
	$(CMAKE) -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DQUELBRIN_SANITIZE=ON
	$(CMAKE) --build $(BUILD)/asan -j$(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 $(CTEST) --test-dir $(BUILD)/asan

test32: deps32
	$(CMAKE) -S . -B $(BUILD)/i686 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i686-linux-gnu.cmake
	$(CMAKE) --build $(BUILD)/i686 -j$(JOBS)
	$(CTEST) --test-dir $(BUILD)/i686

# The game program does not exist yet: the engine core, the file layer and
# the data tools are built, nothing can be played.
play: build
	@echo "make play: there is no game program yet; this build has the engine core,"
	@echo "the file layer and the data tools. See README.md."
	@exit 1

clean:
	rm -rf $(BUILD)
