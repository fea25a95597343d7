# cmake --install: the two programs, the desktop entry and the icon in the standard sizes, so
# Tavrion appears in the desktop's menu.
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
