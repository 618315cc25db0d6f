#include "hosts/common/about_text.h"

#include <sstream>

namespace kl1 {

namespace {

void put_version(std::ostringstream& out, const version_info& v)
{
    out << v.major << '.' << v.minor << '.' << v.third << '.' << v.fourth;
}

} // namespace

std::string about_text(icomponent_v1& component, ihost_v1& host)
{
    std::ostringstream out;
    out << component.get_name() << " v";
    put_version(out, component.get_version());
    out << "\nCopyright (c) " << component.get_vendor() << "\n\nHost name: " << host.get_name()
        << "\nHost version: v";
    put_version(out, host.get_version());
    return out.str();
}

} // namespace kl1
