# 32-bit ARM (hard-float) build with Debian's cross compiler. The results run
# under qemu-arm: the tests through CTest, the data generators at build time,
# both through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# The cross toolchain's own root and Debian's multiarch folders, where the
# armhf SDL 1.2 (libsdl1.2-dev:armhf) puts its headers and library.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The C and C++ run-time libraries come from the cross toolchain's root, the
# ones the programs were linked with. Left to the host's library cache, the
# toolchain's loader would pick up Debian's armhf libc (which the armhf SDL
# brings) of another build, and a loader and libc of two builds crash.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf
  -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib)
