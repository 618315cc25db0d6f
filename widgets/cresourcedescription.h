// Names a bitmap resource of the plug-in file.
#pragma once

#include <string>

#include "widgets/vstguibase.h"

namespace VSTGUI {

struct CResourceDescription {
    CResourceDescription() = default;
    CResourceDescription(UTF8StringPtr n) : name(n ? n : "") {}
    CResourceDescription(const std::string& n) : name(n) {}
    std::string name;
};

} // namespace VSTGUI
