// A nine-part bitmap rendered once per size into an offscreen bitmap; drawing
// a prepared size is then a single bitmap copy.
#pragma once

#include <map>

#include "widgets/cbitmap.h"
#include "widgets/cframe.h"

namespace kl1 {

class CCachedNinePartTiledBitmap : public VSTGUI::CBitmap {
public:
    // Takes over the caller's reference to source.
    explicit CCachedNinePartTiledBitmap(VSTGUI::CNinePartTiledBitmap* source);
    ~CCachedNinePartTiledBitmap() override;

    // Renders the source at width × height unless that size is cached.
    void prepare(VSTGUI::CFrame* frame, double width, double height);
    // Draws the rendering for rect's size, or outlines rect when there is none.
    void draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const VSTGUI::CPoint& offset,
              float alpha) override;
    using VSTGUI::CBitmap::draw;

    std::size_t cachedSizes() const { return cache.size(); }

private:
    std::map<VSTGUI::CPoint, VSTGUI::SharedPointer<VSTGUI::CBitmap>> cache;
    VSTGUI::CNinePartTiledBitmap* source;
};

// The reference in source is taken over; source is left empty.
VSTGUI::SharedPointer<CCachedNinePartTiledBitmap>
make_cached_nine_part(VSTGUI::SharedPointer<VSTGUI::CNinePartTiledBitmap>& source);

} // namespace kl1
