# The set-up file's text form in process, and the mksetup program on the
# build's default setup.dat.
string(REPLACE ";" " " setup_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
quelbrin_test(setup_test SOURCES setup_test.cpp LIBS setuptext)
target_compile_definitions(setup_test PRIVATE
  "SETUP_MKSETUP=\"$<TARGET_FILE:mksetup>\""
  "SETUP_DATA=\"${CMAKE_BINARY_DIR}/data\""
  "SETUP_EMULATOR=\"${setup_emulator}\"")
add_dependencies(setup_test mksetup setup_data)
