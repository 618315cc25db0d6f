#include "widgets/cfont.h"

#include "widgets/win32/platform.h"

namespace VSTGUI {

CCoord CFontDesc::getStringWidth(const UTF8String& text) const
{
    if (text.empty())
        return 0;
    auto layout = win32::text_layout(text, *this);
    return win32::measure(layout.get()).width;
}

namespace {
CFontDesc normal_font("Arial", 12, kNormalFace);
CFontDesc system_font("Arial", 12, kNormalFace);
} // namespace

const CFontRef kNormalFont = &normal_font;
const CFontRef kSystemFont = &system_font;

} // namespace VSTGUI
