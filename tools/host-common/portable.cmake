# What of tools/host-common builds in every tree (the native tests and the
# fuzz targets use it too): failures and exit codes, the files a run writes
# all or none, and project text files.
include_guard(GLOBAL)
set(_host_common ${CMAKE_CURRENT_LIST_DIR})
add_library(velora_stand_in_files STATIC
  ${_host_common}/host_error.cpp
  ${_host_common}/output_files.cpp
  ${_host_common}/project_text.cpp
)
target_include_directories(velora_stand_in_files PUBLIC ${CMAKE_SOURCE_DIR})
