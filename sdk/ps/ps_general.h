// What every Photoshop plug-in kind shares: the error codes, the PiPL
// property keys, image modes, the channel-port records that describe a
// document, and the callback records of handles, buffers and properties.
// Natural alignment, as the SDK's Windows headers lay these records out.
#pragma once

#include "sdk/ps/ps_types.h"

namespace ps {

inline constexpr uint32 kPhotoshopSignature = four_cc("8BIM");

// General plug-in errors.
inline constexpr OSErr errPlugInHostInsufficient = -30900;
inline constexpr OSErr errPlugInPropertyUndefined = -30901;
inline constexpr OSErr errHostDoesNotSupportColStep = -30902;
inline constexpr OSErr errInvalidSamplePoint = -30903;
// Goes with FilterRecord::errorString: the plug-in writes its message there as a Str255 and then
// returns this code, and the host shows that text.
inline constexpr OSErr errReportString = -30904;
inline constexpr OSErr errHostVersionIncompatible = -30905;
// Channel ports.
inline constexpr OSErr errUnknownPort = -30910;
inline constexpr OSErr errUnsupportedRowBits = -30911;
inline constexpr OSErr errUnsupportedColBits = -30912;
inline constexpr OSErr errUnsupportedBitOffset = -30913;
inline constexpr OSErr errUnsupportedDepth = -30914;
inline constexpr OSErr errUnsupportedDepthConversion = -30915;
// Scripting.
inline constexpr OSErr errWrongPlatformFilePath = -30916;
inline constexpr OSErr errIllegalCharInID = -30917;
// Lies far from the -309xx run above, so a range test over the plug-in errors does not catch it.
inline constexpr OSErr errMissingParameter = -1715;

// PiPL properties.
inline constexpr uint32 PIKindProperty = four_cc("kind");
inline constexpr uint32 PIVersionProperty = four_cc("vers");
inline constexpr uint32 PIComponentProperty = four_cc("cmpt");
inline constexpr uint32 PIImageModesProperty = four_cc("mode");
inline constexpr uint32 PIEnableInfoProperty = four_cc("enbl");
inline constexpr uint32 PICategoryProperty = four_cc("catg");
inline constexpr uint32 PINameProperty = four_cc("name");
// The characters 8, 6, 6, 4 packed like the other keys, 0x38363634, not the number 8664.
inline constexpr uint32 PIWin64X86CodeProperty = four_cc("8664");
inline constexpr uint32 PIHasTerminologyProperty = four_cc("hstm");
inline constexpr uint32 PIFilterCaseInfoProperty = four_cc("fici");
inline constexpr uint32 PIFilterLayerSupport = four_cc("flly");
inline constexpr uint32 PIWantsScrapProperty = four_cc("wnsc");

// Image modes (ReadImageDocumentDesc::imageMode, FilterRecord::imageMode).
inline constexpr int16 plugInModeBitmap = 0;
inline constexpr int16 plugInModeGrayScale = 1;
inline constexpr int16 plugInModeIndexedColor = 2;
inline constexpr int16 plugInModeRGBColor = 3;
inline constexpr int16 plugInModeCMYKColor = 4;
inline constexpr int16 plugInModeHSLColor = 5;
inline constexpr int16 plugInModeHSBColor = 6;
inline constexpr int16 plugInModeMultichannel = 7;
inline constexpr int16 plugInModeDuotone = 8;
inline constexpr int16 plugInModeLabColor = 9;
// From here on the depth is part of the mode: a 16-bit RGB document reports 11 and a 32-bit one
// 16, so a test for plugInModeRGBColor alone catches neither.
inline constexpr int16 plugInModeGray16 = 10;
inline constexpr int16 plugInModeRGB48 = 11;
inline constexpr int16 plugInModeLab48 = 12;
inline constexpr int16 plugInModeCMYK64 = 13;
inline constexpr int16 plugInModeDeepMultichannel = 14;
inline constexpr int16 plugInModeDuotone16 = 15;
inline constexpr int16 plugInModeRGB96 = 16;
inline constexpr int16 plugInModeGray32 = 17;

// Colour spaces of the colour services and the colour-space suite.
inline constexpr int16 plugIncolorServicesRGBSpace = 0;
// Numbered apart from the image modes: HSB is 1 here while plugInModeHSBColor is 6, so an image
// mode has to be mapped before it can serve as a colour space.
inline constexpr int16 plugIncolorServicesHSBSpace = 1;
inline constexpr int16 plugIncolorServicesCMYKSpace = 2;
inline constexpr int16 plugIncolorServicesLabSpace = 3;
inline constexpr int16 plugIncolorServicesGraySpace = 4;
inline constexpr int16 plugIncolorServicesHSLSpace = 5;
inline constexpr int16 plugIncolorServicesXYZSpace = 6;

// Channel types (ReadChannelDesc::channelType).
inline constexpr int16 ctUnspecified = 0;
inline constexpr int16 ctRed = 1;
inline constexpr int16 ctGreen = 2;
inline constexpr int16 ctBlue = 3;
inline constexpr int16 ctCyan = 4;
inline constexpr int16 ctMagenta = 5;
inline constexpr int16 ctYellow = 6;
inline constexpr int16 ctBlack = 7;
inline constexpr int16 ctL = 8;
inline constexpr int16 ctA = 9;
inline constexpr int16 ctB = 10;
inline constexpr int16 ctDuotone = 11;
inline constexpr int16 ctIndex = 12;
inline constexpr int16 ctBitmap = 13;
inline constexpr int16 ctColorSelected = 14;
inline constexpr int16 ctColorProtected = 15;
inline constexpr int16 ctTransparency = 16;
inline constexpr int16 ctLayerMask = 17;
inline constexpr int16 ctInvertedLayerMask = 18;
inline constexpr int16 ctSelectionMask = 19;
inline constexpr int16 ctSpotColor = 20;
inline constexpr int16 ctVectorMask = 21;
inline constexpr int16 ctSmartFilterMask = 22;

// ReadImageDocumentDesc::documentType.
inline constexpr int32 dtImageDocument = 0;
inline constexpr int32 dtImageScrap = 1;

// Photoshop's simple properties.
inline constexpr uint32 propVersion = four_cc("vers");

// Memory as the channel ports see it; sizes in bits.
struct PixelMemoryDesc {
    void* data;
    // Bits, not bytes: interleaved 8-bit RGB, 100 pixels wide without row padding, has rowBits
    // 2400, colBits 24 and depth 8, and its green starts at bitOffset 8. A byte stride put here as
    // it stands would be eight times too small.
    int32 rowBits;
    int32 colBits;
    int32 bitOffset;
    int32 depth;
};

struct PSScaling {
    VRect sourceRect;
    VRect destinationRect;
};

// Left without a body here, so a port is only held and passed on by pointer. Read and write ports
// are aliases of one pointer type; the compiler does not notice when one is given in place of the
// other.
struct PIChannelPortDesc;
using PIChannelPort = PIChannelPortDesc*;
using ChannelReadPort = PIChannelPort;
using ChannelWritePort = PIChannelPort;

// The record versions the host's headers know; a record says in its
// minVersion which version a reader must know to interpret it.
inline constexpr int32 kCurrentMinVersReadChannelDesc = 0;
// Matches the last version group in ReadChannelDesc. When a group is added there, this number has
// to move with it, and so do the checks in ps_layout.h on the number and on the record's size.
inline constexpr int32 kCurrentMaxVersReadChannelDesc = 5;

// One channel in a list linked through next. Later versions append their fields, so the offsets of
// version 0 stay put. Before a field of a later version is used, maxVersion has to be at least
// that version: limitBounds, for one, needs 5.
struct ReadChannelDesc {
    int32 minVersion;
    int32 maxVersion;
    // Version 0.
    ReadChannelDesc* next;
    PIChannelPort port;
    VRect bounds;
    int32 depth;
    VPoint tileSize;
    VPoint tileOrigin;
    Boolean target;
    Boolean shown;
    int16 channelType;
    void* contextInfo;
    const char* name;
    // Version 1.
    PIChannelPort writePort;
    // Version 2.
    unsigned32 alphaID;
    // Version 3.
    const uint16* unicodeName;
    // Version 4.
    Boolean isEnabled;
    // Version 5: the bounds trimmed to the transparency.
    VRect limitBounds;
};

using LookUpTable = unsigned8[256];

// Known to this interface only by address.
struct ReadLayerDesc;
struct SPPlatformFileSpecification_t;
struct SPPlatformFileSpecificationW;
struct XPlatFileSpec;

inline constexpr int32 kCurrentMinVersReadImageDocDesc = 0;
inline constexpr int32 kCurrentMaxVersReadImageDocDesc = 6;

// A document with its channels sorted by role, each role the head of a ReadChannelDesc list to be
// walked through next. The version rule is that of ReadChannelDesc, but the numbers are separate:
// version 3 here brings the profile and the counts, there the Unicode name.
struct ReadImageDocumentDesc {
    int32 minVersion;
    int32 maxVersion;
    // Version 0.
    int32 imageMode;
    int32 depth;
    VRect bounds;
    // Fixed is 16.16, so 72 pixels per inch is stored as 72 * 65536 = 4718592.
    Fixed hResolution;
    Fixed vResolution;
    // The three tables lie in the record itself, 256 bytes each, so a copy of the record carries
    // them along; of the channel lists below it copies only the pointers.
    LookUpTable redLUT;
    LookUpTable greenLUT;
    LookUpTable blueLUT;
    ReadChannelDesc* targetCompositeChannels;
    ReadChannelDesc* targetTransparency;
    ReadChannelDesc* targetLayerMask;
    ReadChannelDesc* mergedCompositeChannels;
    ReadChannelDesc* mergedTransparency;
    ReadChannelDesc* alphaChannels;
    ReadChannelDesc* selection;
    // Version 1.
    SPPlatformFileSpecification_t* fileSpec;
    // Version 2.
    ReadLayerDesc* layersDescriptor;
    int32 documentType;
    ReadImageDocumentDesc* next;
    // Version 3.
    void* iCCprofileData;
    int32 iCCprofileSize;
    int32 compositeChannelCount;
    int32 layerCount;
    int32 alphaChannelCount;
    // Version 4.
    ReadChannelDesc* targetSmartFilterMask;
    // Version 5.
    SPPlatformFileSpecificationW* fileSpecW;
    // Version 6.
    XPlatFileSpec* fileSpecX;
};

struct PSBuffer;
using BufferID = PSBuffer*;

extern "C" {

using TestAbortProc = Boolean (*)();
using ProgressProc = void (*)(int32 done, int32 total);
using HostProc = void (*)(int16 selector, std::intptr_t* data);

using NewPIHandleProc = Handle (*)(int32 size);
using DisposePIHandleProc = void (*)(Handle h);
using DisposeRegularHandlePIHandleProc = void (*)(Handle h);
using GetPIHandleSizeProc = int32 (*)(Handle h);
using SetPIHandleSizeProc = OSErr (*)(Handle h, int32 newSize);
using LockPIHandleProc = Ptr (*)(Handle h, Boolean moveHigh);
using UnlockPIHandleProc = void (*)(Handle h);
using RecoverSpaceProc = void (*)(int32 size);

using AllocateBufferProc = OSErr (*)(int32 size, BufferID* bufferID);
using AllocateBufferProc64 = OSErr (*)(int64 size, BufferID* bufferID);
using LockBufferProc = Ptr (*)(BufferID bufferID, Boolean moveHigh);
using UnlockBufferProc = void (*)(BufferID bufferID);
using FreeBufferProc = void (*)(BufferID bufferID);
using BufferSpaceProc = int32 (*)();
using BufferSpaceProc64 = int64 (*)();
using ReserveSpaceProc = OSErr (*)(int32 size);

using GetPropertyProc = OSErr (*)(PIType signature, PIType key, int32 index, std::intptr_t* simpleProperty,
                                  Handle* complexProperty);
using SetPropertyProc = OSErr (*)(PIType signature, PIType key, int32 index, std::intptr_t simpleProperty,
                                  Handle complexProperty);

using ReadPixelsProc = OSErr (*)(ChannelReadPort port, const PSScaling* scaling, const VRect* writeRect,
                                 const PixelMemoryDesc* destination, VRect* wroteRect);
using WriteBasePixelsProc = OSErr (*)(ChannelWritePort port, const VRect* writeRect,
                                      const PixelMemoryDesc* source);
using ReadPortForWritePortProc = OSErr (*)(ChannelReadPort* readPort, ChannelWritePort writePort);

} // extern "C"

inline constexpr int16 kCurrentBufferProcsVersion = 2;
// Counts the procedures, not the two int16 fields before them: with padding up to offset 8 the
// record takes 8 + 8 * 8 = 72 bytes.
inline constexpr int16 kCurrentBufferProcsCount = 8;

// A buffer goes through allocate, lock, unlock and free in that order. BufferID is only a token;
// the memory is reached through the pointer that lockProc returns, which is good while the lock is
// held.
struct BufferProcs {
    int16 bufferProcsVersion;
    int16 numBufferProcs;
    AllocateBufferProc allocateProc;
    LockBufferProc lockProc;
    UnlockBufferProc unlockProc;
    FreeBufferProc freeProc;
    BufferSpaceProc spaceProc;
    ReserveSpaceProc reserveProc;
    // This and spaceProc64 are the seventh and eighth procedures. A record whose numBufferProcs is
    // below 8 does not offer both, so the count has to be checked before they are called.
    AllocateBufferProc64 allocateProc64;
    BufferSpaceProc64 spaceProc64;
};

inline constexpr int16 kCurrentHandleProcsVersion = 1;
inline constexpr int16 kCurrentHandleProcsCount = 8;

// A handle made by newProc belongs to the host's allocator and goes back through disposeProc, not
// through the plug-in's own free or delete.
struct HandleProcs {
    int16 handleProcsVersion;
    int16 numHandleProcs;
    NewPIHandleProc newProc;
    DisposePIHandleProc disposeProc;
    GetPIHandleSizeProc getSizeProc;
    SetPIHandleSizeProc setSizeProc;
    LockPIHandleProc lockProc;
    UnlockPIHandleProc unlockProc;
    RecoverSpaceProc recoverSpaceProc;
    // Last in the record although its procedure type is declared third above. The order of the
    // slots is what the host goes by; its type is the same as disposeProc's, so the compiler would
    // accept the two swapped.
    DisposeRegularHandlePIHandleProc disposeRegularHandleProc;
};

inline constexpr int16 kCurrentPropertyProcsVersion = 1;
inline constexpr int16 kCurrentPropertyProcsCount = 2;

// Also what the property suite hands out.
struct PropertyProcs {
    int16 propertyProcsVersion;
    int16 numPropertyProcs;
    GetPropertyProc getPropertyProc;
    // Takes the simple value itself, where getPropertyProc takes a pointer through which to return
    // one.
    SetPropertyProc setPropertyProc;
};

inline constexpr int16 kCurrentChannelPortProcsVersion = 1;
inline constexpr int16 kCurrentChannelPortProcsCount = 3;

// The channel ports of the filter record, before the suite existed.
struct ChannelPortProcs {
    int16 channelPortProcsVersion;
    int16 numChannelPortProcs;
    ReadPixelsProc readPixelsProc;
    WriteBasePixelsProc writeBasePixelsProc;
    ReadPortForWritePortProc readPortForWritePortProc;
};

// Records of the filter record this interface leaves opaque: nothing here
// calls them.
struct ResourceProcs;
struct ImageServicesProcs;

} // namespace ps
