#include "editor/cklbitmap.h"

namespace kl1 {

CKLBitmap::CKLBitmap(const std::string& resource_name, double scale)
    : CBitmap(VSTGUI::CResourceDescription(resource_name))
{
    if (VSTGUI::IPlatformBitmap* platform = getPlatformBitmap())
        platform->setScaleFactor(scale);
}

CKLBitmap::~CKLBitmap() = default;

VSTGUI::SharedPointer<CKLBitmap> make_kl_bitmap(const std::string& resource_name, double scale)
{
    return VSTGUI::makeOwned<CKLBitmap>(resource_name, scale);
}

VSTGUI::SharedPointer<VSTGUI::CFontDesc> make_font(const std::string& name, double size, std::int32_t style)
{
    return VSTGUI::makeOwned<VSTGUI::CFontDesc>(name.c_str(), size, style);
}

} // namespace kl1
