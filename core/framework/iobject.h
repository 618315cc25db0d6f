// Root of the framework's interfaces: an object can be asked, by class name,
// for the class that implements it.
#pragma once

#include <string>

#include "core/framework/id.h"

namespace kl1 {

class iobject {
public:
    virtual ~iobject() = default;
    virtual bool query_interface(const std::string& name, void** out) = 0;
};

// The one rule every implementation follows: answer only for its own class
// name, and clear *out otherwise.
template <typename T>
bool answer_query(const std::string& name, void** out, id own_name, T* self)
{
    if (out == nullptr)
        return false;
    if (id(name) == own_name) {
        *out = self;
        return true;
    }
    *out = nullptr;
    return false;
}

} // namespace kl1
