# quelbrin_emulated(<target> <var>): sets <var> to what runs <target> as a
# program another program starts (a test spawning the game or a peer). In a
# cross build that is a two-line script in bin/ that runs the target
# through CMAKE_CROSSCOMPILING_EMULATOR, since the host cannot run it itself;
# otherwise the target's own file.
function(quelbrin_emulated target var)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set(script ${CMAKE_BINARY_DIR}/bin/${target}-emulated)
    file(GENERATE OUTPUT ${script}
      CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:${target}> \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(${var} ${script} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()
