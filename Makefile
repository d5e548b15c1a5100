# Everyday commands. Every target installs the Debian packages it needs
# (through sudo when not root), configures CMake under build/ and builds.

JOBS   ?= $(shell nproc)
BUILD  := build
CMAKE  := cmake
CTEST  := ctest --output-on-failure -j$(JOBS)

PKGS   := cmake make g++ googletest libgtest-dev libpng-dev pkg-config libsdl1.2-dev \
          xvfb xauth xdotool imagemagick
PKGS32 := g++-i686-linux-gnu
# The network games on lossy and delayed links of the tests' own making.
PKGSNET := nftables vde2

# $(call need,packages): apt-get install whatever is missing. A package
# counts only when installed for this machine's own architecture (or for
# all): another architecture's copy of a -dev package does not serve the
# native build.
define need
	@missing=""; arch=$$(dpkg --print-architecture); \
	for p in $(1); do \
	  case $$p in *:*) q=$$p; a=$${p#*:};; *) q=$$p; a=$$arch;; esac; \
	  dpkg-query -W -f='$${Status} $${Architecture}\n' $${q%%:*} 2>/dev/null | \
	    grep -qE "install ok installed ($$a|all)$$" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && $$sudo apt-get install -y $$missing; \
	fi
endef

.PHONY: all deps deps32 build test asan test32 bench play clean

all: build

deps:
	$(call need,$(PKGS))
	$(call need,$(PKGSNET))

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

# Benchmarks in an optimised tree of their own; each prints the median of
# five runs beside its baseline.
bench: deps
	$(call need,libbenchmark-dev)
	$(CMAKE) -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DQUELBRIN_BENCH=ON -DQUELBRIN_TESTS=OFF
	$(CMAKE) --build $(BUILD)/bench -j$(JOBS)
	@set -e; for b in $(BUILD)/bench/bin/*_bench; do \
	  echo "== $$(basename $$b)"; \
	  $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; \
	done

# The player's own folder: it survives rebuilds and `make clean`. The built
# group file and boards are linked in, so every build is played at once;
# setup.dat is copied once and then left as the player changed it; saves and
# screenshots stay there.
PLAYDIR ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/quelbrin

play: build
	@mkdir -p "$(PLAYDIR)"
	@for f in $(CURDIR)/$(BUILD)/data/stuff.dat $(CURDIR)/$(BUILD)/data/*.map; do \
	  ln -sfn "$$f" "$(PLAYDIR)/$$(basename "$$f")"; \
	done
	@[ -e "$(PLAYDIR)/setup.dat" ] || cp $(BUILD)/data/setup.dat "$(PLAYDIR)/setup.dat"
	@echo "Playing in $(PLAYDIR)"
	cd "$(PLAYDIR)" && TORVA_WINDOWED=1 "$(CURDIR)/$(BUILD)/bin/quelbrin" $(BOARD)

clean:
	rm -rf $(BUILD)
