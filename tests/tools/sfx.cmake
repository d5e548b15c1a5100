# The sound and music tools, and the sounds and pieces the build made. The
# tests run the tools again (through the emulator of a cross build) and
# compare with the build's files.
string(REPLACE ";" " " sfx_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(sfx_defs
  "SFX_DATA=\"${CMAKE_BINARY_DIR}/data\""
  "SFX_SOURCES=\"${CMAKE_SOURCE_DIR}/data/sounds\""
  "SFX_MKSFX=\"$<TARGET_FILE:mksfx>\""
  "MUSIC_SOURCES=\"${CMAKE_SOURCE_DIR}/data/music\""
  "MUSIC_MKMUSIC=\"$<TARGET_FILE:mkmusic>\""
  "SFX_EMULATOR=\"${sfx_emulator}\"")
quelbrin_test(sfx_test SOURCES sfx_test.cpp music_test.cpp LIBS musicscore)
target_compile_definitions(sfx_test PRIVATE ${sfx_defs})
add_dependencies(sfx_test mksfx mkmusic sounds_data music_data)

# SDL_mixer 1.2 where it is installed, in the native build: without it the
# suite's tests skip and say why. A cross tree's sysroot holds what its game
# program links, which need not be all that the mixer library pulls in.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(SDL QUIET)
  find_path(SFX_MIXER_INCLUDE SDL_mixer.h PATH_SUFFIXES SDL)
  find_library(SFX_MIXER_LIBRARY SDL_mixer)
endif()
quelbrin_test(sfxmixer_test SOURCES sfxmixer_test.cpp)
target_compile_definitions(sfxmixer_test PRIVATE ${sfx_defs})
add_dependencies(sfxmixer_test sounds_data music_data)
if(SFX_MIXER_INCLUDE AND SFX_MIXER_LIBRARY AND SDL_FOUND)
  target_compile_definitions(sfxmixer_test PRIVATE SFX_HAVE_MIXER)
  target_include_directories(sfxmixer_test PRIVATE ${SFX_MIXER_INCLUDE} ${QUELBRIN_SDL_INCLUDE_DIRS})
  target_link_libraries(sfxmixer_test PRIVATE ${SFX_MIXER_LIBRARY} ${SDL_LIBRARY})
endif()
