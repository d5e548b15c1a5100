# The palette and art generators. The tests read the palette.dat and
# tiles000.art of this build and run the generators (through the emulator of
# a cross build) for their command line and reproducibility.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " art_emulator)
if(art_emulator)
  string(APPEND art_emulator " ")
endif()

quelbrin_test(tools_palette_tests
  SOURCES palette_test.cpp ${CMAKE_SOURCE_DIR}/tools/mkpalette/ramps.cpp
  LIBS artlib)
add_dependencies(tools_palette_tests palette_dat mkpalette)
target_compile_definitions(tools_palette_tests PRIVATE
  QUELBRIN_DATA_DIR="${CMAKE_BINARY_DIR}/data"
  QUELBRIN_MKPALETTE="$<TARGET_FILE:mkpalette>"
  QUELBRIN_RUN_PREFIX="${art_emulator}")

quelbrin_test(tools_art_tests SOURCES art_test.cpp LIBS artlib glyphs)
add_dependencies(tools_art_tests tiles_art palette_dat mkart)
target_compile_definitions(tools_art_tests PRIVATE
  QUELBRIN_DATA_DIR="${CMAKE_BINARY_DIR}/data"
  QUELBRIN_MKART="$<TARGET_FILE:mkart>"
  QUELBRIN_RUN_PREFIX="${art_emulator}")
