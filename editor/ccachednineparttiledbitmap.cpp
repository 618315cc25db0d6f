#include "editor/ccachednineparttiledbitmap.h"

#include "widgets/coffscreencontext.h"

namespace kl1 {

using namespace VSTGUI;

CCachedNinePartTiledBitmap::CCachedNinePartTiledBitmap(CNinePartTiledBitmap* s) : source(s) {}

CCachedNinePartTiledBitmap::~CCachedNinePartTiledBitmap()
{
    cache.clear();
    if (source)
        source->forget();
}

void CCachedNinePartTiledBitmap::prepare(CFrame* frame, double width, double height)
{
    const CPoint key(width, height);
    if (auto it = cache.find(key); it != cache.end() && it->second && it->second->getPlatformBitmap())
        return;
    SharedPointer<COffscreenContext> offscreen = COffscreenContext::create(frame, width, height, 1.0);
    if (!offscreen)
        return;
    offscreen->beginDraw();
    if (source)
        source->draw(offscreen, CRect(0, 0, width, height), CPoint(0, 0), 1.0f);
    offscreen->endDraw();
    if (CBitmap* bitmap = offscreen->getBitmap())
        cache[key] = bitmap;
}

void CCachedNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (!context)
        return;
    const CPoint key(rect.getWidth(), rect.getHeight());
    if (auto it = cache.find(key); it != cache.end()) {
        it->second->draw(context, rect, offset, alpha);
        return;
    }
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing);
    context->drawRect(rect, kDrawStroked);
    context->restoreGlobalState();
}

SharedPointer<CCachedNinePartTiledBitmap> make_cached_nine_part(SharedPointer<CNinePartTiledBitmap>& source)
{
    return owned(new CCachedNinePartTiledBitmap(source.take()));
}

} // namespace kl1
