# Installation and the Debian package (cpack -G DEB): the configurator and
# braidor-cli in bin/, a desktop entry and an icon. An installed program
# folder is not writable, so both programs keep MASTER, PROJECTS, LANGUAGE and
# the settings file in the user's data folder instead. The one desktop entry
# starts the configurator, which asks for the converter model on its first
# start and remembers it in that settings file.
include(GNUInstallDirs)

install(TARGETS braidor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
if(TARGET braidor)
  install(TARGETS braidor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT configurator)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/braidor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT configurator)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/braidor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT configurator)
endif()

set(CPACK_PACKAGE_NAME braidor)
set(CPACK_PACKAGE_VENDOR "Braidor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for industrial protocol converters")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY braidor)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Braidor developers <braidor@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Configurator for industrial protocol converters
Creates converter configurations, sets both sides' communication parameters,
fills the mapping tables, writes device description files and compiles the
bank files. Includes the braidor-cli command-line companion.")
set(CPACK_STRIP_FILES ON)
# One package holds every component.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
include(CPack)
