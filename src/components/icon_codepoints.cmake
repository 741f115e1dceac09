# Turns the icon font's codepoint map (SCSS lines such as
#     "precision_manufacturing": f049,
# ) into C++ table rows {"precision_manufacturing", 0xf049}, for IconSet.
# Run with: cmake -DINPUT=<_variables.scss> -DOUTPUT=<file.inc> -P icon_codepoints.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "icon_codepoints.cmake: INPUT and OUTPUT are required")
endif()

file(STRINGS "${INPUT}" lines REGEX "^[ \t]*\"[a-z0-9_]+\": [0-9a-fA-F]+,")
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\": ([0-9a-fA-F]+),.*$" "{\"\\1\", 0x\\2}," row "${line}")
  string(APPEND rows "${row}\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "icon_codepoints.cmake: no icon found in ${INPUT}")
endif()

set(content "// Generated from ${INPUT} at build time; do not edit.\n${rows}")
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
