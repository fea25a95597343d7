# cmake --install: the two programs, the desktop entry and the icon in the standard sizes, so
# Tavrion appears in the desktop's menu; its AppStream description for software centres, the
# manual page and bash completion of tavrion-cli, and the copyright file. The Debian package
# (cmake/Packaging.cmake) holds the same files under /usr.
include(GNUInstallDirs)

add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE tavrion_ui)
set(TAVRION_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${TAVRION_ICON_DIR}/256x256/apps/tavrion.png
  COMMAND make_icons ${TAVRION_ICON_DIR}
  DEPENDS make_icons
  COMMENT "Drawing the program icon in the standard sizes")
add_custom_target(tavrion_icons ALL DEPENDS ${TAVRION_ICON_DIR}/256x256/apps/tavrion.png)

install(TARGETS tavrion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tavrion-cli)
  install(TARGETS tavrion-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES resources/desktop/tavrion.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TAVRION_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES resources/desktop/io.github.tavrion.Tavrion.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrion)

if(TARGET tavrion-cli)
  install(FILES resources/completion/tavrion-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  # The manual page is the program's own --help, so it cannot tell another story.
  find_program(HELP2MAN_PROGRAM help2man)
  find_program(GZIP_PROGRAM gzip)
  if(HELP2MAN_PROGRAM AND GZIP_PROGRAM)
    set(TAVRION_CLI_MANPAGE ${CMAKE_BINARY_DIR}/man/tavrion-cli.1.gz)
    add_custom_command(OUTPUT ${TAVRION_CLI_MANPAGE}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tavrion-cli> -DHELP2MAN=${HELP2MAN_PROGRAM}
              -DGZIP=${GZIP_PROGRAM} -DOUT=${TAVRION_CLI_MANPAGE} -P ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
      DEPENDS tavrion-cli ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
      COMMENT "Writing the manual page of tavrion-cli from its --help" VERBATIM)
    add_custom_target(tavrion_manpage ALL DEPENDS ${TAVRION_CLI_MANPAGE})
    install(FILES ${TAVRION_CLI_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(WARNING "help2man or gzip not found: no manual page for tavrion-cli (scripts/install-deps.sh installs them)")
  endif()
endif()
