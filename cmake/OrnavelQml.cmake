# ornavel_add_qml_family(TARGET t URI Ornavel.X
#                        [QML_FILES ...] [SOURCES ...] [LIBS ...] [ASSETS ...])
#
# One screen family (or the shared components) as a static QML module: its
# QML files served at qrc:/qt/qml/Ornavel/X/<file>, its C++ classes registered
# with QML_ELEMENT, its folder on the include path of whoever links it. Tests
# link the target itself. The shell links every family's plugin and imports
# it (see src/app/CMakeLists.txt). ASSETS are files of the project's assets/
# folder, served at qrc:/assets/<name>.
function(ornavel_add_qml_family)
  cmake_parse_arguments(F "" "TARGET;URI" "QML_FILES;SOURCES;LIBS;ASSETS" ${ARGN})
  string(REPLACE "." "/" _dir "${F_URI}")
  qt_add_library(${F_TARGET} STATIC)
  qt_add_qml_module(${F_TARGET}
    URI ${F_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${_dir}"
    QML_FILES ${F_QML_FILES}
    SOURCES ${F_SOURCES}
  )
  if(F_ASSETS)
    list(TRANSFORM F_ASSETS PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE _assets)
    qt_add_resources(${F_TARGET} ${F_TARGET}_assets PREFIX / BASE "${PROJECT_SOURCE_DIR}" FILES ${_assets})
  endif()
  target_include_directories(${F_TARGET} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${F_TARGET} PUBLIC Qt6::Quick Qt6::QuickControls2 Qt6::Qml QCoro6::Core ${F_LIBS})
  ornavel_precompile_headers(${F_TARGET})
  set_property(GLOBAL APPEND PROPERTY ORNAVEL_QML_FAMILIES ${F_TARGET})
  set_property(GLOBAL PROPERTY ORNAVEL_QML_URI_${F_TARGET} "${F_URI}")
endfunction()
