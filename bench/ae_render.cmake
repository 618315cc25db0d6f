# Velora.aex in the stand-in After Effects host beside the OpenFX render
# action of Velora.ofx, in one run.
add_executable(ae_render_bench ${CMAKE_CURRENT_LIST_DIR}/ae_render.cpp)
target_include_directories(ae_render_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ae_render_bench PRIVATE velora_ae_host_authoring velora_host_authoring velora_product_host)
target_compile_definitions(ae_render_bench PRIVATE
  VELORA_OFX_BUNDLE="Z:${CMAKE_BINARY_DIR}/out/Velora.ofx.bundle"
  VELORA_AEX_PATH="Z:${CMAKE_BINARY_DIR}/out/Velora.aex"
  VELORA_EXAMPLE_LUTS="Z:${CMAKE_SOURCE_DIR}/examples/luts")
add_dependencies(ae_render_bench velora_ofx velora_aex)
