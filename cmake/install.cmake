# What `make play` runs and `make install` installs: the game, the content
# tools under names of their own, the data, the menu entry, the icons, the
# AppStream metainfo and the manual pages.
if(NOT TARGET quelbrin)
  return()
endif()

set(QUELBRIN_BINDIR bin CACHE STRING "Folder of the content tools, below the prefix")
set(QUELBRIN_MANDIR share/man CACHE STRING "Folder of the manual pages, below the prefix")

# The boards: one for each level source (tools/levelc compiles them).
file(GLOB quelbrin_levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/levels/*.txt)
set(quelbrin_boards)
foreach(src IN LISTS quelbrin_levels)
  get_filename_component(name ${src} NAME_WE)
  list(APPEND quelbrin_boards ${CMAKE_BINARY_DIR}/data/${name}.map)
endforeach()

# Everything the game needs to start and nothing more: no test, no fuzz seed.
add_custom_target(playable DEPENDS quelbrin stuff_data boards setup_data)

# The icons: the start hall as the render tool draws it, square at each
# size, made a PNG by the art tool (through a tile of a scratch copy of the
# art, so the colours stay the palette's own).
set(quelbrin_iconsizes 16 32 48 64 128 256)
set(icondir ${CMAKE_BINARY_DIR}/icons)
set(quelbrin_icons)
foreach(s IN LISTS quelbrin_iconsizes)
  set(png ${icondir}/${s}x${s}/quelbrin.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icondir}/${s}x${s}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:render> cinderholt.map ${icondir}/view${s}.bmp
            --data ${CMAKE_BINARY_DIR}/data --size ${s}x${s} --horiz 110
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/data/tiles000.art ${icondir}/icon${s}.art
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:arttool> import ${icondir}/icon${s}.art 9215
            ${icondir}/view${s}.bmp --palette ${CMAKE_BINARY_DIR}/data/palette.dat
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:arttool> export ${icondir}/icon${s}.art 9215 ${png}
            --palette ${CMAKE_BINARY_DIR}/data/palette.dat
    COMMAND ${CMAKE_COMMAND} -E rm -f ${icondir}/view${s}.bmp ${icondir}/icon${s}.art
    DEPENDS render arttool boards tiles_art palette_dat tablesdat ${CMAKE_BINARY_DIR}/data/cinderholt.map
    COMMENT "Drawing the ${s}x${s} icon"
    VERBATIM)
  list(APPEND quelbrin_icons ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${quelbrin_icons})

# The menu entry names the program where it is installed.
set(QUELBRIN_PROGRAM ${CMAKE_INSTALL_PREFIX}/${QUELBRIN_GAMESDIR}/quelbrin)
configure_file(${CMAKE_SOURCE_DIR}/dist/quelbrin.desktop.in ${CMAKE_BINARY_DIR}/dist/quelbrin.desktop @ONLY)

install(TARGETS quelbrin RUNTIME DESTINATION ${QUELBRIN_GAMESDIR})
foreach(tool grouptool arttool levelc render mksetup)
  install(PROGRAMS $<TARGET_FILE:${tool}> DESTINATION ${QUELBRIN_BINDIR} RENAME quelbrin-${tool})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/quelbrin-${tool}.1 DESTINATION ${QUELBRIN_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/stuff.dat ${CMAKE_BINARY_DIR}/data/setup.dat ${quelbrin_boards}
  DESTINATION ${QUELBRIN_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/quelbrin.6 DESTINATION ${QUELBRIN_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/dist/quelbrin.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.quelbrin.Quelbrin.metainfo.xml DESTINATION share/metainfo)
foreach(s IN LISTS quelbrin_iconsizes)
  install(FILES ${icondir}/${s}x${s}/quelbrin.png DESTINATION share/icons/hicolor/${s}x${s}/apps)
endforeach()
