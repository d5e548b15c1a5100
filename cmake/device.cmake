# The game as it goes onto the device: the program beside the files it
# starts from (the group file, the boards of the episode, the set-up file), in
# device/ of a cross build's tree. Only cross builds that link the program
# make it; `make device` builds the armhf one.
if(TARGET quelbrin AND CMAKE_CROSSCOMPILING)
  set(devicedir ${CMAKE_BINARY_DIR}/device)
  set(deviceboards cinderholt.map works.map keep.map mine.map)
  set(boardfiles)
  set(deviceboardfiles)
  foreach(b IN LISTS deviceboards)
    list(APPEND boardfiles ${CMAKE_BINARY_DIR}/data/${b})
    list(APPEND deviceboardfiles ${devicedir}/${b})
  endforeach()
  set(devicefiles ${devicedir}/quelbrin ${devicedir}/stuff.dat ${deviceboardfiles} ${devicedir}/setup.dat)
  add_custom_command(OUTPUT ${devicefiles}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${devicedir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quelbrin> ${devicedir}/quelbrin
    COMMAND ${CMAKE_COMMAND} -E copy
      ${CMAKE_BINARY_DIR}/data/stuff.dat ${boardfiles}
      ${CMAKE_BINARY_DIR}/data/setup.dat ${devicedir}
    DEPENDS quelbrin stuff_data boards setup_data
      ${CMAKE_BINARY_DIR}/data/stuff.dat ${boardfiles} ${CMAKE_BINARY_DIR}/data/setup.dat
    COMMENT "Laying out device/"
    VERBATIM)
  add_custom_target(device ALL DEPENDS ${devicefiles})
endif()
