// The property suite: typed, indexed values on every object of the
// interface. Functions in the interface's order.
#pragma once

#include "sdk/ofx/ofx_core.h"

namespace ofx {

extern "C" struct property_suite_v1 {
    status (*set_pointer)(property_set_handle props, const char* property, int index, void* value);
    status (*set_string)(property_set_handle props, const char* property, int index, const char* value);
    status (*set_double)(property_set_handle props, const char* property, int index, double value);
    status (*set_int)(property_set_handle props, const char* property, int index, int value);
    status (*set_pointer_n)(property_set_handle props, const char* property, int count, void* const* value);
    status (*set_string_n)(property_set_handle props, const char* property, int count, const char* const* value);
    status (*set_double_n)(property_set_handle props, const char* property, int count, const double* value);
    status (*set_int_n)(property_set_handle props, const char* property, int count, const int* value);
    status (*get_pointer)(property_set_handle props, const char* property, int index, void** value);
    status (*get_string)(property_set_handle props, const char* property, int index, char** value);
    status (*get_double)(property_set_handle props, const char* property, int index, double* value);
    status (*get_int)(property_set_handle props, const char* property, int index, int* value);
    status (*get_pointer_n)(property_set_handle props, const char* property, int count, void** value);
    status (*get_string_n)(property_set_handle props, const char* property, int count, char** value);
    status (*get_double_n)(property_set_handle props, const char* property, int count, double* value);
    status (*get_int_n)(property_set_handle props, const char* property, int count, int* value);
    status (*reset)(property_set_handle props, const char* property);
    status (*get_dimension)(property_set_handle props, const char* property, int* count);
};

} // namespace ofx
