// A rectangle: left and top inside, right and bottom outside.
#pragma once

#include <algorithm>
#include <cmath>

#include "widgets/cpoint.h"

namespace VSTGUI {

// The edges are stored as given and never sorted, so right may lie left of left; isEmpty() is then
// true and getWidth() negative.
struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size, not a corner: origin (10, 20) with size (30, 40) ends at right
    // 40, bottom 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord w) { right = left + w; return *this; }
    CRect& setHeight(CCoord h) { bottom = top + h; return *this; }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    // Goes through offset(), so all four edges shift and the size is kept.
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // The amounts count per side, so the width shrinks by twice dx. Insetting a width of 10 by 6
    // makes the edges cross, which isEmpty() reports.
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    // Because right and bottom are outside, two rectangles that share an edge never both contain
    // the same point.
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool rectOverlap(const CRect& r) const
    {
        // Strict comparisons: rectangles that only touch do not overlap.
        return r.left < right && r.right > left && r.top < bottom && r.bottom > top;
    }
    // Shrinks to the part inside r (empty when they do not meet).
    CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Uses the left just computed as a lower limit, so left must be set first. Bounding 0..10
        // by 20..30 gives left 20 and right 20, a width of zero rather than a negative one.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    CRect& unite(const CRect& r)
    {
        // Empty rectangles add nothing; otherwise a default one at (0, 0) would stretch the union
        // to the origin.
        if (isEmpty())
            return *this = r;
        if (r.isEmpty())
            return *this;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
    // Centres this rectangle (same size) inside r.
    CRect& centerInside(const CRect& r)
    {
        // A width of 20 inside 0..100 has its centre at 50 and so starts at 40.
        const CPoint c = r.getCenter();
        return moveTo(c.x - getWidth() / 2, c.y - getHeight() / 2);
    }
    // Widens outwards to whole numbers.
    CRect& makeIntegral()
    {
        // Floor and ceil make 1.2..3.1 into 1..4, and -1.5 goes down to -2, so the old area stays
        // covered.
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        return *this;
    }

    bool operator==(const CRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const CRect& r) const { return !(*this == r); }
};

} // namespace VSTGUI
