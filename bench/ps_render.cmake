# The Photoshop filter in ps-host against the OpenFX render action, both
# with the real plug-in files, in one program (bench/README.md).
add_executable(ps_render_bench ${CMAKE_CURRENT_LIST_DIR}/ps_render.cpp)
target_link_libraries(ps_render_bench PRIVATE velora_host_authoring velora_product_host velora_ps_host_lib)
target_compile_definitions(ps_render_bench PRIVATE
  VELORA_OFX_BUNDLE="Z:${CMAKE_BINARY_DIR}/out/Velora.ofx.bundle"
  VELORA_8BF="Z:${CMAKE_BINARY_DIR}/out/Velora.8bf"
  VELORA_EXAMPLE_LUTS="Z:${CMAKE_SOURCE_DIR}/examples/luts")
add_dependencies(ps_render_bench velora_ofx velora_8bf)
