# The portable heart of ps-host: the session with its records and suites,
# documents, descriptors with their text form, the registry and action
# files, the terminology and the command line's scripting values. Built in
# every tree (the native tests and the fuzz target use it too).
include_guard(GLOBAL)
set(_ps_host ${CMAKE_CURRENT_LIST_DIR})
include(${_ps_host}/../host-common/portable.cmake)
add_library(velora_ps_host_portable STATIC
  ${_ps_host}/descriptor.cpp
  ${_ps_host}/document.cpp
  ${_ps_host}/host_files.cpp
  ${_ps_host}/session.cpp
  ${_ps_host}/settings.cpp
  ${_ps_host}/terminology.cpp
)
target_include_directories(velora_ps_host_portable PUBLIC ${CMAKE_SOURCE_DIR})
# The framework's string helpers (the hexadecimal text of data values) and
# the files a run writes.
target_link_libraries(velora_ps_host_portable PUBLIC velora_framework velora_stand_in_files)
