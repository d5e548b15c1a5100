# arttool: picture formats, colour matching, contact sheets and the command
# line. The suite runs the tool (through the emulator of a cross build), so
# building it builds the tool first.
string(REPLACE ";" " " arttool_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
if(arttool_emulator)
  string(APPEND arttool_emulator " ")
endif()
quelbrin_test(arttool_tests SOURCES arttool_test.cpp LIBS arttoollib)
add_dependencies(arttool_tests arttool)
target_compile_definitions(arttool_tests PRIVATE
  "ARTTOOL_BIN=\"$<TARGET_FILE:arttool>\""
  "ARTTOOL_EMULATOR=\"${arttool_emulator}\"")
