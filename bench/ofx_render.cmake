# The OpenFX render action of the real plug-in file in the stand-in host;
# bench/ofx_render.sh runs it beside ffmpeg's lut3d filter.
add_executable(ofx_render_bench ${CMAKE_CURRENT_LIST_DIR}/ofx_render.cpp)
target_link_libraries(ofx_render_bench PRIVATE velora_host_authoring velora_product_host)
target_compile_definitions(ofx_render_bench PRIVATE
  VELORA_OFX_BUNDLE="Z:${CMAKE_BINARY_DIR}/out/Velora.ofx.bundle"
  VELORA_EXAMPLE_LUTS="Z:${CMAKE_SOURCE_DIR}/examples/luts")
add_dependencies(ofx_render_bench velora_ofx)
