# Shared settings and helpers of the Velora build.
include_guard(GLOBAL)

# Every interpolation in the colour path is a separate multiply and add; no
# file may let the compiler fuse them.
add_compile_options(-ffp-contract=off -Wall -Wextra)

if(WIN32)
  # Windows 7 API level; wide entry points where we choose them explicitly.
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX WIN32_LEAN_AND_MEAN)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tools/wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
elseif(VELORA_SANITIZE)
  add_compile_options(-fsanitize=${VELORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELORA_SANITIZE})
endif()
if(VELORA_FUZZ)
  # Coverage for libFuzzer in every object; the fuzz programs link its driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A source file of a wider instruction set chosen at run time (-mavx2,
# -mavx512f): only such files may use its instructions, and none brings
# fused multiply-add. mingw's GCC keeps the stack at 16 bytes and may still
# spill 32- and 64-byte values with aligned moves, so the assembler makes
# every such move an unaligned one.
function(velora_wide_source file isa_option)
  set(options -ffp-contract=off ${isa_option})
  if(WIN32)
    list(APPEND options -Wa,-muse-unaligned-vector-move)
  endif()
  set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# Header-only {fmt} and RapidJSON, seen through the bootstrap's own folder.
add_library(velora_thirdparty INTERFACE)
target_include_directories(velora_thirdparty SYSTEM INTERFACE "${VELORA_DEPS}/include")
target_compile_definitions(velora_thirdparty INTERFACE FMT_HEADER_ONLY)

# The per-file constants and the exported component factory, one object
# library per plug-in file. In the Windows tree its editor view factory is
# the editor's (the real view); native trees have no editor and take
# velora_view_default.cpp, a factory that makes no view.
function(velora_product_library name product_line identifier_part)
  if(WIN32)
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/core/component/product.cpp ${CMAKE_SOURCE_DIR}/editor/velora_view_factory.cpp)
    target_link_libraries(${name} PUBLIC velora_editor velora_core)
  else()
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/core/component/product.cpp ${CMAKE_SOURCE_DIR}/core/component/velora_view_default.cpp)
    target_link_libraries(${name} PUBLIC velora_core)
  endif()
  target_compile_definitions(${name} PRIVATE
    VELORA_PRODUCT_LINE="${product_line}" VELORA_IDENTIFIER_PART="${identifier_part}")
endfunction()

# A plug-in file: a DLL that exports only what is marked dllexport.
function(velora_plugin target output_name suffix)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${output_name}" SUFFIX "${suffix}")
  target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -Wl,--no-undefined)
endfunction()

# A path of this machine as a test program sees it: under Wine through the
# drive Z: that maps the root folder, natively as it is.
function(velora_test_path out path)
  if(WIN32)
    set(${out} "Z:${path}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# A GoogleTest program; under Wine when cross-compiling.
function(velora_test name)
  cmake_parse_arguments(T "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${props})
endfunction()

# libsodium: built for Windows by the bootstrap (static); Debian's own in
# the native trees, where the state text reader is tested and fuzzed.
add_library(velora_sodium INTERFACE)
if(WIN32)
  target_include_directories(velora_sodium SYSTEM INTERFACE "${VELORA_DEPS}/mingw/include")
  target_link_libraries(velora_sodium INTERFACE "${VELORA_DEPS}/mingw/lib/libsodium.a")
  target_compile_definitions(velora_sodium INTERFACE SODIUM_STATIC=1)

  # libpng, built for Windows by the bootstrap (static), over the target's zlib.
  add_library(velora_png INTERFACE)
  target_include_directories(velora_png SYSTEM INTERFACE "${VELORA_DEPS}/mingw/include")
  target_link_libraries(velora_png INTERFACE "${VELORA_DEPS}/mingw/lib/libpng16.a" z)
else()
  find_library(VELORA_SODIUM_LIBRARY sodium REQUIRED)
  target_link_libraries(velora_sodium INTERFACE "${VELORA_SODIUM_LIBRARY}")
endif()
