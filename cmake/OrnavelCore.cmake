# The build of the storage engine's core alone (ORNAVEL_CORE_ONLY): no Qt, no
# QCoro, no application. Used by the cross-compiled Windows build, whose
# tests run under Wine.
#
# The header-only libraries come from the host's Debian packages; a copy in
# the build tree keeps the host's own /usr/include off the cross compiler's
# include path.
set(ORNAVEL_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the host's header-only libraries are")
set(_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(_dir tsl doctest)
  if(NOT EXISTS "${ORNAVEL_HOST_INCLUDE_DIR}/${_dir}")
    message(FATAL_ERROR "${ORNAVEL_HOST_INCLUDE_DIR}/${_dir} is missing: install robin-map-dev and doctest-dev")
  endif()
  file(COPY "${ORNAVEL_HOST_INCLUDE_DIR}/${_dir}" DESTINATION "${_headers}")
endforeach()

add_library(tsl::robin_map INTERFACE IMPORTED)
set_target_properties(tsl::robin_map PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_headers}")
add_library(doctest::doctest INTERFACE IMPORTED)
set_target_properties(doctest::doctest PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_headers}")

enable_testing()
add_subdirectory(src/vessa)
add_subdirectory(tests/core_portable)
