# The data tools and the packed data. The test runs the tools and reads the
# data the build made, so building it builds them first.
get_property(pack_datafiles GLOBAL PROPERTY QUELBRIN_DATA_FILES)
string(REPLACE ";" "|" pack_datalist "${pack_datafiles}")
string(REPLACE ";" " " pack_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
quelbrin_test(pack_test SOURCES pack_test.cpp LIBS files)
target_compile_definitions(pack_test PRIVATE
  "PACK_BIN=\"${CMAKE_BINARY_DIR}/bin\""
  "PACK_DATA=\"${CMAKE_BINARY_DIR}/data\""
  "PACK_DATAFILES=\"${pack_datalist}\""
  "PACK_EMULATOR=\"${pack_emulator}\"")
add_dependencies(pack_test grouptool mkvoxel mksetup stuff_data setup_data voxels_data)
