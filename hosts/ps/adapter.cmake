# The Photoshop adapter as objects: Velora.8bf links them, and so do the
# tests (natively too, where the editor is replaced by ps_editor_portable.cpp).
include_guard(GLOBAL)
set(_ps ${CMAKE_CURRENT_LIST_DIR})
add_library(velora_ps_adapter OBJECT
  ${_ps}/ps_entry.cpp
  ${_ps}/ps_hex_text.cpp
  ${_ps}/ps_host_calls.cpp
  ${_ps}/ps_host_interface.cpp
  ${_ps}/ps_keys.cpp
  ${_ps}/ps_pixels.cpp
  ${_ps}/ps_registry.cpp
  ${_ps}/ps_scripting.cpp
  ${_ps}/ps_state.cpp
)
target_link_libraries(velora_ps_adapter PUBLIC velora_core velora_host_common)
if(WIN32)
  target_sources(velora_ps_adapter PRIVATE ${_ps}/ps_editor_session.cpp)
  target_link_libraries(velora_ps_adapter PUBLIC velora_editor user32)
else()
  target_sources(velora_ps_adapter PRIVATE ${_ps}/ps_editor_portable.cpp)
endif()
