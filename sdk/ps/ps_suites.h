// The host's basic suite (SPBasic) and the suites acquired through it:
// channel ports, buffers, properties and colour spaces. The action
// descriptor and descriptor registry suites are in ps_actions.h.
#pragma once

#include <cstddef>

#include "sdk/ps/ps_general.h"
#include "sdk/sp/sp_basic.h"

namespace ps {

// The basic suite and its errors, shared with the other vendor interface.
using ::SPBasicSuite;
using ::SPBoolean;
using ::kSPNoError;
using ::kSPUnimplementedError;
using ::kSPUserCanceledError;
using ::kSPBadParameterError;
using ::kSPOutOfMemoryError;
using ::kSPSuiteNotFoundError;

// ---------------------------------------------------------------------------

inline constexpr const char* kPSChannelPortsSuite = "Photoshop ChannelPorts Suite for Plug-ins";
inline constexpr int32 kPSChannelPortsSuiteVersion2 = 2;
inline constexpr int32 kPSChannelPortsSuiteVersion3 = 3;

struct PSChannelPortsSuite1 {
    SPErr (*CountLevels)(PIChannelPort port, int32* count);
    SPErr (*GetDepth)(PIChannelPort port, int32 level, int32* depth);
    SPErr (*GetDataBounds)(PIChannelPort port, int32 level, VRect* bounds);
    SPErr (*GetWriteLimit)(PIChannelPort port, int32 level, VRect* writeBounds);
    SPErr (*GetTilingGrid)(PIChannelPort port, int32 level, VPoint* tileOrigin, VPoint* tileSize);
    SPErr (*GetSupportRect)(PIChannelPort port, int32 level, const VRect* bounds, int32* supportLevel,
                            VRect* supportBounds);
    SPErr (*GetDependentRect)(PIChannelPort port, int32 sourceLevel, const VRect* sourceBounds, int32 dependentLevel,
                              VRect* dependentBounds);
    SPErr (*CanRead)(PIChannelPort port, Boolean* canRead);
    SPErr (*CanWrite)(PIChannelPort port, Boolean* canWrite);
    // bounds in: the rectangle wanted; out: the rectangle read.
    SPErr (*ReadPixelsFromLevel)(PIChannelPort port, int32 level, VRect* bounds, const PixelMemoryDesc* destination);
    SPErr (*WritePixelsToBaseLevel)(PIChannelPort port, VRect* bounds, const PixelMemoryDesc* source);
    SPErr (*ReadScaledPixels)(PIChannelPort port, VRect* readRect, const PSScaling* scaling,
                              const PixelMemoryDesc* destination);
    SPErr (*FindSourceForScaledRead)(PIChannelPort port, const VRect* readRect, const PSScaling* scaling,
                                     int32 dstDepth, int32* sourceLevel, VRect* sourceRect,
                                     VRect* sourceScalingBounds);
    SPErr (*New)(PIChannelPort* port, const VRect* rect, int32 depth, Boolean globalScope);
    SPErr (*Dispose)(PIChannelPort* port);
    // Version 3.
    SPErr (*SupportsOperation)(const char* operation, Boolean* supported);
    SPErr (*ApplyOperation)(const char* operation, PIChannelPort sourcePort, PIChannelPort destinationPort,
                            PIChannelPort maskPort, void* parameters, VRect* rect);
    SPErr (*AddOperation)(const char* operation,
                          SPErr (*proc)(PIChannelPort, PIChannelPort, PIChannelPort, void*, VRect*, void* refCon),
                          void* refCon);
    SPErr (*RemoveOperation)(const char* operation, void** refCon);
    SPErr (*NewCopyOnWrite)(PIChannelPort* result, PIChannelPort basePort, VRect* writeLimit, Boolean globalScope);
    SPErr (*Freeze)(PIChannelPort port);
    SPErr (*Restore)(PIChannelPort port, VRect* area);
};

// ---------------------------------------------------------------------------

inline constexpr const char* kPSBufferSuite = "Photoshop Buffer Suite for Plug-ins";
inline constexpr int32 kPSBufferSuiteVersion1 = 1;
inline constexpr int32 kPSBufferSuiteVersion2 = 2;

struct PSBufferSuite2 {
    // requestedSize in: what is wanted, out: what was given (at least
    // minimumSize); null when not even minimumSize is available.
    Ptr (*New)(uint32* requestedSize, uint32 minimumSize);
    void (*Dispose)(Ptr* buffer);
    uint32 (*GetSize)(Ptr buffer);
    uint32 (*GetSpace)();
    // Version 2.
    Ptr (*New64)(uint64* requestedSize, uint64 minimumSize);
    uint64 (*GetSize64)(Ptr buffer);
    uint64 (*GetSpace64)();
};

// ---------------------------------------------------------------------------

// The suite hands out a PropertyProcs record (ps_general.h).
inline constexpr const char* kPIPropertySuite = "Photoshop Property Suite for Plug-ins";
inline constexpr int32 kPIPropertySuiteVersion = 1;

// ---------------------------------------------------------------------------

inline constexpr const char* kPSColorSpaceSuite = "Photoshop ColorSpace Suite for Plug-ins";
inline constexpr int32 kPSColorSpaceSuiteVersion1 = 1;

struct Color_T;
using ColorID = Color_T*;
// 8-bit colour: 0RGB, CMYK, 0LAB, 0XYZ, 0HSB, 0HSL, 000Gray.
using Color8 = uint8[4];
using Color16 = uint16[4];
using Color32 = real32[4];

struct CS_XYZColor {
    uint16 x, y, z;
};

struct PSColorSpaceSuite1 {
    SPErr (*Make)(ColorID* id);
    SPErr (*Delete)(ColorID* id);
    SPErr (*StuffComponents)(ColorID id, int16 colorSpace, uint8 c0, uint8 c1, uint8 c2, uint8 c3);
    SPErr (*ExtractComponents)(ColorID id, int16 colorSpace, uint8* c0, uint8* c1, uint8* c2, uint8* c3,
                               Boolean* gamutFlag);
    SPErr (*StuffXYZ)(ColorID id, CS_XYZColor xyz);
    SPErr (*ExtractXYZ)(ColorID id, CS_XYZColor* xyz);
    SPErr (*Convert8)(int16 inputCSpace, int16 outputCSpace, Color8* colorArray, int16 count);
    SPErr (*Convert16)(int16 inputCSpace, int16 outputCSpace, Color16* colorArray, int16 count);
    SPErr (*GetNativeSpace)(ColorID id, int16* colorSpace);
    SPErr (*IsBookColor)(ColorID id, Boolean* isBookColor);
    SPErr (*ExtractColorName)(ColorID id, ASZString* colorName);
    SPErr (*PickColor)(ColorID* id, ASZString promptString);
    // Photoshop's 16-bit range, 0..32768.
    SPErr (*Convert8to16)(uint8* input, uint16* output, int16 count);
    SPErr (*Convert16to8)(uint16* input, uint8* output, int16 count);
    // count colours of four bytes each.
    SPErr (*ConvertToMonitorRGB)(int16 inputCSpace, Color8* input, Color8* output, int16 count);
    SPErr (*Convert32to8)(real32* input, uint8* output, int16 count);
};

} // namespace ps
