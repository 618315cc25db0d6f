# The per-pixel path of the component: process_pixel through the interface
# against a pass over one render table taken for the whole pass.
add_executable(pixel_path_bench ${CMAKE_CURRENT_LIST_DIR}/pixel_path_bench.cpp)
target_link_libraries(pixel_path_bench PRIVATE velora_product_bench velora_core)
