# 32-bit ARM (hard-float) build with Debian's cross compiler. The results run
# under qemu-arm: the tests through CTest, the data generators at build time,
# both through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Debian's armhf SDL 1.2 and the libraries it links, unpacked (not
# installed: the armhf and amd64 SDL development packages replace each
# other) into sysroot/ of the build tree by `make depscross`. Without it the
# build goes on without the game program, as on a host without SDL.
if(NOT QUELBRIN_ARMHF_SYSROOT)
  set(QUELBRIN_ARMHF_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUELBRIN_ARMHF_SYSROOT)
set(armhflibs
  ${QUELBRIN_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf
  ${QUELBRIN_ARMHF_SYSROOT}/lib/arm-linux-gnueabihf
  ${QUELBRIN_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf/pulseaudio)
list(JOIN armhflibs ":" armhfpath)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf ${QUELBRIN_ARMHF_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# SDL's own dependencies are found in the sysroot when the program links.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${armhfpath}")

# The C and C++ run-time libraries come from the cross toolchain's root, the
# ones the programs were linked with, and SDL's from the sysroot. Left to
# the host's library cache, the toolchain's loader could pick up an armhf
# libc of another build installed on the host, and a loader and libc of two
# builds crash.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf
  -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib:${armhfpath})
