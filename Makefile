# Everyday commands. Every target installs the Debian packages it needs
# (through sudo when not root), configures CMake under build/ and builds.

JOBS   ?= $(shell nproc)
BUILD  := build
CMAKE  := cmake
CTEST  := ctest --output-on-failure -j$(JOBS)

PKGS   := cmake make g++ clang-format googletest libgtest-dev libpng-dev pkg-config libsdl1.2-dev libsdl-mixer1.2-dev \
          xvfb xauth xdotool imagemagick
PKGS32 := g++-i686-linux-gnu
# Cross builds for 32-bit ARM and big-endian s390x, run under qemu-user; the
# ARM tree also links the game program against Debian's armhf SDL 1.2.
PKGSCROSS := g++-arm-linux-gnueabihf g++-s390x-linux-gnu qemu-user
# Debian's armhf SDL 1.2 and SDL_mixer 1.2 and the libraries they link (the C
# and C++ run-time come with the cross compiler), fetched with apt-get
# download and unpacked into a sysroot of the armhf tree, never installed:
# Debian's armhf and amd64 -dev packages replace each other, and the native
# build needs the amd64 ones. The mixer's music decoders bring in SDL 2,
# FluidSynth and their own libraries, all needed for the program to start.
ARMHFDEBS := libsdl1.2-dev libsdl1.2debian libasound2 libasyncns0 libbsd0 libcaca0 \
  libcap2 libdbus-1-3 libflac12 libgcrypt20 libgpg-error0 liblz4-1 liblzma5 libmd0 \
  libmp3lame0 libmpg123-0 libncursesw6 libogg0 libopus0 libpulse0 libslang2 \
  libsndfile1 libsystemd0 libtinfo6 libvorbis0a libvorbisenc2 libx11-6 libx11-xcb1 \
  libxau6 libxcb1 libxdmcp6 libxext6 libzstd1 zlib1g \
  libsdl-mixer1.2-dev libsdl-mixer1.2 libmikmod3 libmad0 libvorbisfile3 libfluidsynth3 \
  libsdl2-2.0-0 libopenal1 libsndio7.0 libinstpatch-1.0-2 libjack-jackd2-0 libglib2.0-0 \
  libgomp1 libreadline8 libsamplerate0 libdecor-0-0 libdrm2 libgbm1 libwayland-client0 \
  libwayland-cursor0 libwayland-egl1 libwayland-server0 libxcursor1 libxfixes3 libxi6 \
  libxkbcommon0 libxrandr2 libxrender1 libxss1 libacl1 libblkid1 libbz2-1.0 libdb5.3 \
  libexpat1 libffi8 libmount1 libpcre2-8-0 libselinux1
SYSROOTARMHF := $(BUILD)/armhf/sysroot
CROSSARCHS := armhf s390x
# Left out under the emulator: labels in CROSS_SKIP (none by default: the
# whole suite, realtime and long tests too, passes under qemu in a few
# minutes; e.g. CROSS_SKIP=long for a quicker run), and on s390x by name the
# one test whose premise qemu-user does not give: it shrinks the cache under
# an RLIMIT_AS that qemu-user does not pass on to the host (it would limit
# qemu itself), so the 64-bit guest gets all the memory it asks for.
CROSS_SKIP ?=
CROSS_EXCLUDE_s390x := Tiles.TheCacheShrinksInStepsOf64KiBWhenMemoryIsShort
CROSSLE = $(if $(CROSS_SKIP),-LE '$(CROSS_SKIP)')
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

.PHONY: all deps deps32 depscross depsdeb sdl12compat build test asan test32 test-cross device bench fuzz play install uninstall deb clean

all: build

deps:
	$(call need,$(PKGS))
	$(call need,$(PKGSNET))

deps32: deps
	$(call need,$(PKGS32))

# The armhf packages come from Debian's armhf archive: the architecture is
# added (and the lists refreshed) only when dpkg does not know it yet. The
# sysroot is unpacked again when the list of packages changes.
depscross: deps
	$(call need,$(PKGSCROSS))
	@if ! dpkg --print-foreign-architectures | grep -qx armhf; then \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  echo "Adding the armhf architecture"; \
	  $$sudo dpkg --add-architecture armhf && $$sudo apt-get update; \
	fi
	@[ "$$(cat $(SYSROOTARMHF)/packages 2>/dev/null)" = "$(ARMHFDEBS)" ] || { \
	  set -e; rm -rf $(SYSROOTARMHF) $(SYSROOTARMHF)-debs; mkdir -p $(SYSROOTARMHF)-debs; \
	  echo "Unpacking the armhf SDL into $(SYSROOTARMHF)"; \
	  (cd $(SYSROOTARMHF)-debs && apt-get download -q $(addsuffix :armhf,$(ARMHFDEBS))); \
	  for d in $(SYSROOTARMHF)-debs/*.deb; do dpkg-deb -x "$$d" $(SYSROOTARMHF); done; \
	  echo "$(ARMHFDEBS)" > $(SYSROOTARMHF)/packages; }

# $(call crosstree,arch): configure and build build/<arch> with its toolchain.
define crosstree
	$(CMAKE) -S . -B $(BUILD)/$(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/$(1)-linux-gnu.cmake
	$(CMAKE) --build $(BUILD)/$(1) -j$(JOBS)
endef

build: deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j$(JOBS)

test: build sdl12compat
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

# Both cross trees, each run whole under qemu-user but for what CROSS_SKIP
# and CROSS_EXCLUDE_<arch> leave out. The native tree goes first: the cross
# trees' data files must come out as its own, byte for byte, and its
# hand-off tests leave the save and the game hash the cross trees compare
# with theirs.
test-cross: depscross build
	$(CTEST) --test-dir $(BUILD) -R 'LeavesASaveForOtherBuilds|LeavesItsHashForOtherBuilds|LeavesADemoForOtherBuilds'
	$(call crosstree,armhf)
	$(call crosstree,s390x)
	@set -e; for a in $(CROSSARCHS); do \
	  for f in $(BUILD)/data/*; do \
	    cmp "$$f" "$(BUILD)/$$a/data/$${f##*/}" || { echo "$$a: $${f##*/} differs from the native build's"; exit 1; }; \
	  done; \
	  echo "$$a: every data file is the native build's, byte for byte"; \
	done
	@echo "== armhf under qemu-arm"
	$(CTEST) --test-dir $(BUILD)/armhf $(CROSSLE)
	@echo "== s390x under qemu-s390x (leaving out $(CROSS_EXCLUDE_s390x))"
	$(CTEST) --test-dir $(BUILD)/s390x $(CROSSLE) -E '$(CROSS_EXCLUDE_s390x)'

# The game for the device: the armhf program with the data it starts from,
# in build/armhf/device/ (copy the folder over as it is).
device: depscross
	$(call crosstree,armhf)
	@ls -l $(BUILD)/armhf/device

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

# Fuzzing: every library built with clang and instrumented for libFuzzer,
# ASan and UBSan in a tree of its own, then every target run for FUZZTIME
# seconds, FUZZPAR at a time (FUZZTARGETS picks some). Not part of `make
# test`: there the seed corpora and fuzz/regressions/ are only replayed.
FUZZTIME    ?= 60
FUZZPAR     ?= 6
FUZZTARGETS ?=

fuzz: deps
	$(call need,clang libclang-rt-14-dev)
	$(CMAKE) -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELBRIN_FUZZ=ON -DQUELBRIN_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	ASAN_OPTIONS=detect_leaks=0 $(CMAKE) --build $(BUILD)/fuzz -j$(JOBS)
	fuzz/run.sh $(BUILD)/fuzz $(FUZZTIME) $(FUZZPAR) $(FUZZTARGETS)

# The player's own folder: it survives rebuilds and `make clean`. The built
# group file and boards are linked in, so every build is played at once;
# setup.dat is copied once and then left as the player changed it; saves and
# screenshots stay there. Only the game, the tools that make its data and the
# data are built: the tests wait for `make test`.
PLAYDIR ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/quelbrin

play: deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j$(JOBS) --target playable
	@mkdir -p "$(PLAYDIR)"
	@for f in $(CURDIR)/$(BUILD)/data/stuff.dat $(CURDIR)/$(BUILD)/data/*.map; do \
	  ln -sfn "$$f" "$(PLAYDIR)/$$(basename "$$f")"; \
	done
	@[ -e "$(PLAYDIR)/setup.dat" ] || cp $(BUILD)/data/setup.dat "$(PLAYDIR)/setup.dat"
	cd "$(PLAYDIR)" && "$(CURDIR)/$(BUILD)/bin/quelbrin" $(BOARD)

# Debian's SDL 1.2 over SDL2 (sdl12-compat), for the end-to-end test that
# runs the game on it: fetched with apt-get download and unpacked into
# $(SDL12COMPAT), never installed (the package would take the place of the
# classic library). Its full-screen case needs a window manager; the test of
# the installed layout needs the validators of the menu entry and metainfo.
SDL12COMPAT := $(BUILD)/sdl12compat
PKGSE2E     := libsdl2-2.0-0 openbox desktop-file-utils appstream man-db

sdl12compat: deps
	$(call need,$(PKGSE2E))
	@[ -e $(SDL12COMPAT)/unpacked ] || { set -e; rm -rf $(SDL12COMPAT); mkdir -p $(SDL12COMPAT); \
	  echo "Unpacking libsdl1.2-compat into $(SDL12COMPAT)"; \
	  (cd $(SDL12COMPAT) && apt-get download -q libsdl1.2-compat); \
	  dpkg-deb -x $(SDL12COMPAT)/libsdl1.2-compat_*.deb $(SDL12COMPAT); touch $(SDL12COMPAT)/unpacked; }

# Installation in Debian's layout for games, below PREFIX (and DESTDIR, for
# a staged install): the program in games/, the data in
# share/games/quelbrin/, the content tools as quelbrin-TOOL in bin/, the
# menu entry, icons, metainfo and manual pages in share/. CMake lists what
# it installed (without DESTDIR); the list with DESTDIR is kept in
# $(BUILD)/installed.txt, and `make uninstall` removes exactly those files,
# then the data folder if nothing else is left in it.
PREFIX  ?= /usr/local
DESTDIR ?=
INSTALLTARGETS := playable icons grouptool arttool levelc render mksetup
INSTALLED := $(BUILD)/installed.txt

install: deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build $(BUILD) -j$(JOBS) --target $(INSTALLTARGETS)
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD)
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(INSTALLED)

uninstall:
	@[ -f $(INSTALLED) ] || { echo "No $(INSTALLED): nothing was installed from this tree"; exit 1; }
	@set -e; data=""; \
	while IFS= read -r f || [ -n "$$f" ]; do \
	  case $$f in */stuff.dat) data=$${f%/stuff.dat};; esac; \
	  if [ -e "$$f" ] || [ -L "$$f" ]; then echo "Removing $$f"; rm -f "$$f"; \
	  else echo "Already gone: $$f"; fi; \
	done < $(INSTALLED); \
	[ -z "$$data" ] || rmdir "$$data" 2>/dev/null || true; \
	rm -f $(INSTALLED)

# The Debian package, built from a copy of the sources in $(BUILD)/deb/ (the
# package tools write next to the source folder), then checked by lintian.
# The dependencies come from the libraries the programs link.
PKGSDEB := debhelper devscripts lintian desktop-file-utils appstream fakeroot dpkg-dev libpng-dev
DEBVERSION = $(shell dpkg-parsechangelog -l debian/changelog -S Version)
DEBSRC = $(BUILD)/deb/quelbrin-$(DEBVERSION)

depsdeb: deps
	$(call need,$(PKGSDEB))
	@missing=$$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' | sed 's/([^)]*)//g'); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  echo "Installing the build dependencies: $$missing"; $$sudo apt-get install -y $$missing; \
	fi

deb: depsdeb
	rm -rf $(BUILD)/deb && mkdir -p $(DEBSRC)
	tar -c --exclude=./$(BUILD) --exclude=./.git --exclude='./build*' . | tar -x -C $(DEBSRC)
	cd $(DEBSRC) && dpkg-buildpackage -us -uc -b
	lintian --fail-on error $(BUILD)/deb/*.changes
	@ls -l $(BUILD)/deb/*.deb

clean:
	rm -rf $(BUILD)
