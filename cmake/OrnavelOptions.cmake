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
