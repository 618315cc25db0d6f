# Fails when a file of a core layer includes a header that its layer may not
# include (core/README.md): the framework only itself, the LUT layer the
# framework and itself, the component all three; no layer anything outside
# core/.  cmake -DCORE=<folder holding the three layers> -P check_layers.cmake
set(allowed_framework "core/framework/")
set(allowed_lut "core/framework/;core/lut/")
set(allowed_component "core/framework/;core/lut/;core/component/")
set(project_roots "core/;editor/;widgets/;hosts/;sdk/;tools/;tests/;bench/")

# out: TRUE when text begins with one of the prefixes.
function(begins_with_one out text prefixes)
  set(${out} FALSE PARENT_SCOPE)
  foreach(prefix IN LISTS prefixes)
    string(FIND "${text}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(problems "")
foreach(layer framework lut component)
  file(GLOB sources "${CORE}/${layer}/*.h" "${CORE}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      begins_with_one(ours "${header}" "${project_roots}")
      begins_with_one(fine "${header}" "${allowed_${layer}}")
      if(ours AND NOT fine)
        list(APPEND problems "${source} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "core layers crossed:\n  ${text}")
endif()
message(STATUS "core layers: every include within its layer's rules")
