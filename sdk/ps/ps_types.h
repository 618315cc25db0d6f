// The basic types of the Photoshop plug-in interface: integers, handles,
// points, rectangles and colours as the SDK names them.
#pragma once

#include <cstdint>

namespace ps {

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using unsigned8 = std::uint8_t;
using unsigned16 = std::uint16_t;
using unsigned32 = std::uint32_t;
using real32 = float;
using real64 = double;

using Boolean = unsigned char;
using OSErr = int16;
using SPErr = int32;
using OSType = uint32;
using ResType = uint32;
using PIType = uint32;
// 16.16 fixed point.
using Fixed = int32;
using Ptr = char*;
// A relocatable block: a pointer to the block's current address.
using Handle = char**;
using Str255 = unsigned char[256];
using ConstStr255Param = const unsigned char*;
// The host's own strings (of its ZString suite), known by address only.
struct ASZByteRun;
using ASZString = ASZByteRun*;

struct Point {
    int16 v, h;
};

struct Rect {
    int16 top, left, bottom, right;
};

struct VPoint {
    int32 v, h;
};

struct VRect {
    int32 top, left, bottom, right;
};

struct PSRGBColor {
    uint16 red, green, blue;
};

using FilterColor = uint8[4];

// Windows: the host's main window (what the records' platformData points
// to).
struct PlatformData {
    std::intptr_t hwnd;
};

struct PlugInMonitor {
    Fixed gamma;
    Fixed redX, redY;
    Fixed greenX, greenY;
    Fixed blueX, blueY;
    Fixed whiteX, whiteY;
    Fixed ambient;
};

// A four-character code as the SDK writes it: 'kind' is 0x6B696E64.
constexpr uint32 four_cc(const char (&c)[5])
{
    return (uint32(uint8(c[0])) << 24) | (uint32(uint8(c[1])) << 16) | (uint32(uint8(c[2])) << 8)
         | uint32(uint8(c[3]));
}

inline constexpr OSErr noErr = 0;
inline constexpr OSErr paramErr = -50;
inline constexpr OSErr memFullErr = -108;
inline constexpr OSErr nilHandleErr = -109;
inline constexpr OSErr userCanceledErr = -128;

} // namespace ps
