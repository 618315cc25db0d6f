// A font description: family name, size in points and face style.
#pragma once

#include "widgets/vstguibase.h"

namespace VSTGUI {

enum CTxtFace : int32 {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(UTF8StringPtr name = "", CCoord size = 0, int32 style = 0)
        : name_(name ? name : ""), size_(size), style_(style) {}
    CFontDesc(const CFontDesc&) = default;

    const UTF8String& getName() const { return name_; }
    CCoord getSize() const { return size_; }
    int32 getStyle() const { return style_; }
    void setName(UTF8StringPtr name) { name_ = name ? name : ""; }
    void setSize(CCoord size) { size_ = size; }
    void setStyle(int32 style) { style_ = style; }

    // Width of the text in points when set in this font, trailing blanks
    // included (0 when the text cannot be laid out).
    CCoord getStringWidth(const UTF8String& text) const;

    bool operator==(const CFontDesc& o) const { return name_ == o.name_ && size_ == o.size_ && style_ == o.style_; }

private:
    UTF8String name_;
    CCoord size_;
    int32 style_;
};

using CFontRef = CFontDesc*;

// Shared descriptions: Arial 12 regular, and the small system font.
extern const CFontRef kNormalFont;
extern const CFontRef kSystemFont;

} // namespace VSTGUI
