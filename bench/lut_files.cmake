# The lookup against ffmpeg's lut3d filter and the CUBE reader against
# reading and splitting lines: native only (Debian's ffmpeg is a Linux
# build), in the optimised tree that bench/run.sh makes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavfilter libavutil)

add_executable(lut_lookup_bench ${CMAKE_CURRENT_LIST_DIR}/lut_lookup_bench.cpp)
target_link_libraries(lut_lookup_bench PRIVATE velora_core PkgConfig::LIBAV)
target_compile_definitions(lut_lookup_bench PRIVATE __STDC_CONSTANT_MACROS)

add_executable(cube_read_bench ${CMAKE_CURRENT_LIST_DIR}/cube_read_bench.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/native_utils.cpp)
target_include_directories(cube_read_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(cube_read_bench PRIVATE velora_core)
