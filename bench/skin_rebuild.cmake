# Cost of a render table rebuild (five slots, every skin-tone stage active)
# through the component's own mixer, against one lookup pass over a UHD frame.
add_executable(skin_rebuild_bench ${CMAKE_CURRENT_LIST_DIR}/skin_rebuild_bench.cpp)
target_link_libraries(skin_rebuild_bench PRIVATE velora_product_bench velora_core)
