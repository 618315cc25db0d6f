// The four service suites that the plug-in fetches but does not need:
// memory, multi-thread, message and interact, functions in the interface's
// order.
#pragma once

#include <cstddef>

#include "sdk/ofx/ofx_core.h"

namespace ofx {

extern "C" {

struct memory_suite_v1 {
    status (*alloc)(void* handle, std::size_t bytes, void** data);
    status (*free)(void* data);
};

using thread_function_v1 = void(unsigned int thread_index, unsigned int thread_max, void* custom_arg);

struct multi_thread_suite_v1 {
    status (*multi_thread)(thread_function_v1* function, unsigned int threads, void* custom_arg);
    status (*num_cpus)(unsigned int* cpus);
    status (*thread_index)(unsigned int* index);
    int (*is_spawned_thread)();
    status (*mutex_create)(mutex_handle* mutex, int lock_count);
    status (*mutex_destroy)(mutex_handle mutex);
    status (*mutex_lock)(mutex_handle mutex);
    status (*mutex_unlock)(mutex_handle mutex);
    status (*mutex_try_lock)(mutex_handle mutex);
};

struct message_suite_v1 {
    status (*message)(void* handle, const char* message_type, const char* message_id, const char* format, ...);
};

struct interact_suite_v1 {
    status (*swap_buffers)(interact_handle interact);
    status (*redraw)(interact_handle interact);
    status (*get_property_set)(interact_handle interact, property_set_handle* props);
};

} // extern "C"

inline constexpr const char* message_fatal = "OfxMessageFatal";
inline constexpr const char* message_error = "OfxMessageError";
inline constexpr const char* message_warning = "OfxMessageWarning";
inline constexpr const char* message_message = "OfxMessageMessage";
inline constexpr const char* message_log = "OfxMessageLog";
inline constexpr const char* message_question = "OfxMessageQuestion";

} // namespace ofx
