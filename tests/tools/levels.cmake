# The level compiler: the library in process, the program for its command
# line, and the boards of data/levels/ as the build made them.
string(REPLACE ";" " " levels_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
quelbrin_test(levels_test SOURCES levels_test.cpp LIBS levelclib)
target_compile_definitions(levels_test PRIVATE
  "LEVELS_LEVELC=\"$<TARGET_FILE:levelc>\""
  "LEVELS_DATA=\"${CMAKE_BINARY_DIR}/data\""
  "LEVELS_EMULATOR=\"${levels_emulator}\"")
add_dependencies(levels_test levelc boards)
