# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra)

# Clang 14's function-type check cannot lay out its prologue data in the split
# functions of a coroutine ("Cannot represent a difference across sections"),
# so that one check stays off wherever the sanitizers are on.
set(ORNAVEL_NO_FUNCTION_SANITIZER "")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ORNAVEL_NO_FUNCTION_SANITIZER -fno-sanitize=function)
endif()

if(ORNAVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      ${ORNAVEL_NO_FUNCTION_SANITIZER})
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: libFuzzer coverage on every object, with the two sanitizers.
if(ORNAVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORNAVEL_FUZZ needs clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined ${ORNAVEL_NO_FUNCTION_SANITIZER} -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled headers for the application's libraries: the Qt, QCoro and
# standard headers that nearly every file includes are parsed once per
# library instead of once per file (a first build of the application on two
# cores, without a compiler cache: see bench/README.md). Off when a compiler
# cache is in use: ccache does not cache files compiled against a
# precompiled header unless both are set up for it, and with the cache warm
# a build is faster without them.
option(ORNAVEL_PCH "Precompile the common headers of the application's libraries" ON)
# ornavel_precompile_headers(target [NO_QML]): NO_QML for a library that
# does not see Qt QML.
function(ornavel_precompile_headers target)
  cmake_parse_arguments(P "NO_QML" "" "" ${ARGN})
  if(NOT ORNAVEL_PCH OR CMAKE_CXX_COMPILER_LAUNCHER OR NOT TARGET ${target})
    return()
  endif()
  set(_qml <QtQml/qqmlregistration.h>)
  if(P_NO_QML)
    set(_qml)
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <optional> <string> <vector>
    <QDateTime> <QHash> <QList> <QObject> <QPointer> <QString> <QStringList> <QVariant>
    <qcoro/qcorotask.h> ${_qml})
endfunction()
