# Installation and packages of the application.
#   cmake --build build/default --target ornavel ornavel_icon
#   (cd build/default && cpack -G DEB)      -> ornavel_<version>_amd64.deb
# On Windows the installer is made with CPack's NSIS generator after
# windeployqt (docs/windows.md).
include(GNUInstallDirs)

# The icon comes from the splash logo, at build time.
add_executable(make_icon "${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp")
target_link_libraries(make_icon PRIVATE Qt6::Gui)
set(_icon "${CMAKE_BINARY_DIR}/packaging/ornavel.png")
add_custom_command(OUTPUT "${_icon}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND make_icon "${PROJECT_SOURCE_DIR}/assets/logo2_1024.jpg" "${_icon}" 256
  DEPENDS make_icon "${PROJECT_SOURCE_DIR}/assets/logo2_1024.jpg"
  COMMENT "Making the desktop icon")
add_custom_target(ornavel_icon ALL DEPENDS "${_icon}")

install(TARGETS ornavel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(NOT WIN32)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/ornavel.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${_icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
endif()

set(CPACK_PACKAGE_NAME "ornavel")
set(CPACK_PACKAGE_VENDOR "${ORNAVEL_MAKER_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestion de la maintenance d'un petit site industriel")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORNAVEL_MAKER_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Ornavel")
set(CPACK_STRIP_FILES ON)

# Debian: shared libraries found by dpkg-shlibdeps; the QML modules and the
# platform plugins are loaded at run time, so they are listed.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORNAVEL_MAKER_NAME} <maintenance@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, \
qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, \
qml6-module-qtquick-shapes, qml6-module-qt-labs-platform, qml6-module-qt5compat-graphicaleffects, \
qml6-module-qtquick-pdf, qml6-module-qt-labs-lottieqt, qml6-module-qtcharts")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-dejavu-core")

if(WIN32)
  set(CPACK_GENERATOR "NSIS")
  set(CPACK_NSIS_DISPLAY_NAME "Ornavel")
  set(CPACK_NSIS_PACKAGE_NAME "Ornavel")
  set(CPACK_PACKAGE_EXECUTABLES "ornavel" "Ornavel")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\ornavel.exe")
else()
  set(CPACK_GENERATOR "DEB")
endif()
include(CPack)
