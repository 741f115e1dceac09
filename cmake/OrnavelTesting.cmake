# ornavel_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s])
# One Qt Test executable registered with CTest. Tests run on the offscreen
# platform so that they need no display; each test that writes files uses a
# QTemporaryDir of its own.
function(ornavel_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ornavel_wait ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;ASAN_OPTIONS=detect_leaks=0")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  # A window test named in ORNAVEL_TEAM_WINDOW_TESTS (tests/CMakeLists.txt)
  # runs a second time in team mode, on the test server (label "team"):
  # every window then works on a database of its own.
  if(T_NAME IN_LIST ORNAVEL_TEAM_WINDOW_TESTS AND COMMAND ornavel_use_team_server)
    add_test(NAME ${T_NAME}_team COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}_team PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;ASAN_OPTIONS=detect_leaks=0;ORNAVEL_TEST_TEAM_WINDOWS=1")
    ornavel_use_team_server(${T_NAME}_team)
  endif()
endfunction()
