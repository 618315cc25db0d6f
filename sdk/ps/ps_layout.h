// Every record and suite of this interface pinned to the layout the host
// was built with (Windows x86-64: 8-byte pointers, the filter record and
// BigDocumentStruct packed to four bytes, everything else naturally
// aligned), and every constant to its value. Our stand-in host is built
// from these same declarations, so a field or slot out of place would pass
// every run of ours and fail only in the real application: these numbers
// come from the host's field lists, not from our declarations.
// ps_filter.h includes this file, so whatever uses the interface is checked.
#pragma once

#include <cstddef>

#include "sdk/ps/ps_filter.h"

namespace ps {

// Every field has a fixed width, so any x86-64 target with 8-byte pointers
// lays the records out alike; the native trees check them too.
#if defined(_WIN64) || (defined(__x86_64__) && defined(__LP64__))

static_assert(sizeof(Boolean) == 1 && sizeof(Fixed) == 4 && sizeof(OSErr) == 2 && sizeof(OSType) == 4);
// TestAbortProc stands in for the procedure pointers in general: each slot in the records below is
// counted as eight bytes.
static_assert(sizeof(Str255) == 256 && sizeof(Handle) == 8 && sizeof(TestAbortProc) == 8);
static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(VPoint) == 8 && sizeof(VRect) == 16);
// VELORA_FIELD_AT takes a record, a field and the field's offset in bytes. Here it shows that h is
// the second half of a Point, so a brace initialiser gives the vertical coordinate first.
VELORA_FIELD_AT(Point, h, 2);
// The order is top, left, bottom, right, unlike a Windows RECT, which starts with left. Copying
// one onto the other as raw memory would swap the axes.
VELORA_FIELD_AT(Rect, left, 2);
VELORA_FIELD_AT(Rect, bottom, 4);
VELORA_FIELD_AT(Rect, right, 6);
VELORA_FIELD_AT(VPoint, h, 4);
// The same order as Rect with each field twice as wide, so a VRect cannot be read as a Rect or the
// other way round.
VELORA_FIELD_AT(VRect, left, 4);
VELORA_FIELD_AT(VRect, bottom, 8);
VELORA_FIELD_AT(VRect, right, 12);
static_assert(sizeof(PSRGBColor) == 6 && sizeof(FilterColor) == 4 && sizeof(LookUpTable) == 256);
VELORA_FIELD_AT(PSRGBColor, green, 2);
VELORA_FIELD_AT(PSRGBColor, blue, 4);
static_assert(sizeof(PlatformData) == 8);

// Ten places of four bytes: ambient, the last, starts at 36 and ends at 40. Checking a field near
// the start, one in the middle and the last is enough to catch a place added or dropped between
// them.
static_assert(sizeof(PlugInMonitor) == 40);
VELORA_FIELD_AT(PlugInMonitor, redX, 4);
VELORA_FIELD_AT(PlugInMonitor, blueY, 24);
VELORA_FIELD_AT(PlugInMonitor, ambient, 36);

// One pointer and four int32s, 8 + 4 * 4 = 24, with no padding anywhere.
static_assert(sizeof(PixelMemoryDesc) == 24);
VELORA_FIELD_AT(PixelMemoryDesc, data, 0);
VELORA_FIELD_AT(PixelMemoryDesc, rowBits, 8);
VELORA_FIELD_AT(PixelMemoryDesc, colBits, 12);
VELORA_FIELD_AT(PixelMemoryDesc, bitOffset, 16);
VELORA_FIELD_AT(PixelMemoryDesc, depth, 20);

static_assert(sizeof(PSScaling) == 32);
VELORA_FIELD_AT(PSScaling, destinationRect, 16);

// limitBounds ends at 108 + 16 = 124, and the pointers in the record round its size up to 128.
// Those last four bytes are padding, so a new four-byte field at the end would leave the size as
// it is and only its own offset check would show it.
static_assert(sizeof(ReadChannelDesc) == 128);
VELORA_FIELD_AT(ReadChannelDesc, maxVersion, 4);
VELORA_FIELD_AT(ReadChannelDesc, next, 8);
VELORA_FIELD_AT(ReadChannelDesc, port, 16);
VELORA_FIELD_AT(ReadChannelDesc, bounds, 24);
VELORA_FIELD_AT(ReadChannelDesc, depth, 40);
VELORA_FIELD_AT(ReadChannelDesc, tileSize, 44);
VELORA_FIELD_AT(ReadChannelDesc, tileOrigin, 52);
VELORA_FIELD_AT(ReadChannelDesc, target, 60);
VELORA_FIELD_AT(ReadChannelDesc, shown, 61);
// The two Booleans before it fill 60 and 61, so the int16 follows at 62 and the pointer after it
// at 64 without a gap. A Boolean of any width but one byte would break this run.
VELORA_FIELD_AT(ReadChannelDesc, channelType, 62);
VELORA_FIELD_AT(ReadChannelDesc, contextInfo, 64);
VELORA_FIELD_AT(ReadChannelDesc, name, 72);
VELORA_FIELD_AT(ReadChannelDesc, writePort, 80);
VELORA_FIELD_AT(ReadChannelDesc, alphaID, 88);
// alphaID ends at 92; four bytes of padding bring the pointer to a multiple of 8.
VELORA_FIELD_AT(ReadChannelDesc, unicodeName, 96);
VELORA_FIELD_AT(ReadChannelDesc, isEnabled, 104);
// isEnabled takes one byte at 104, and three bytes of padding follow because the int32s of a VRect
// need a multiple of 4.
VELORA_FIELD_AT(ReadChannelDesc, limitBounds, 108);

static_assert(sizeof(ReadImageDocumentDesc) == 944);
VELORA_FIELD_AT(ReadImageDocumentDesc, maxVersion, 4);
VELORA_FIELD_AT(ReadImageDocumentDesc, imageMode, 8);
VELORA_FIELD_AT(ReadImageDocumentDesc, depth, 12);
VELORA_FIELD_AT(ReadImageDocumentDesc, bounds, 16);
VELORA_FIELD_AT(ReadImageDocumentDesc, hResolution, 32);
VELORA_FIELD_AT(ReadImageDocumentDesc, vResolution, 36);
// Three tables of 256 bytes from 40 on: 40 + 3 * 256 = 808, where targetCompositeChannels starts.
// As 808 is a multiple of 8, no padding comes between.
VELORA_FIELD_AT(ReadImageDocumentDesc, redLUT, 40);
VELORA_FIELD_AT(ReadImageDocumentDesc, greenLUT, 296);
VELORA_FIELD_AT(ReadImageDocumentDesc, blueLUT, 552);
VELORA_FIELD_AT(ReadImageDocumentDesc, targetCompositeChannels, 808);
VELORA_FIELD_AT(ReadImageDocumentDesc, targetTransparency, 816);
VELORA_FIELD_AT(ReadImageDocumentDesc, targetLayerMask, 824);
VELORA_FIELD_AT(ReadImageDocumentDesc, mergedCompositeChannels, 832);
VELORA_FIELD_AT(ReadImageDocumentDesc, mergedTransparency, 840);
VELORA_FIELD_AT(ReadImageDocumentDesc, alphaChannels, 848);
VELORA_FIELD_AT(ReadImageDocumentDesc, selection, 856);
VELORA_FIELD_AT(ReadImageDocumentDesc, fileSpec, 864);
VELORA_FIELD_AT(ReadImageDocumentDesc, layersDescriptor, 872);
VELORA_FIELD_AT(ReadImageDocumentDesc, documentType, 880);
// documentType ends at 884, and the pointer waits until 888.
VELORA_FIELD_AT(ReadImageDocumentDesc, next, 888);
VELORA_FIELD_AT(ReadImageDocumentDesc, iCCprofileData, 896);
// The size and the three counts fill 904 to 919, so the pointer at 920 needs no padding.
VELORA_FIELD_AT(ReadImageDocumentDesc, iCCprofileSize, 904);
VELORA_FIELD_AT(ReadImageDocumentDesc, compositeChannelCount, 908);
VELORA_FIELD_AT(ReadImageDocumentDesc, layerCount, 912);
VELORA_FIELD_AT(ReadImageDocumentDesc, alphaChannelCount, 916);
VELORA_FIELD_AT(ReadImageDocumentDesc, targetSmartFilterMask, 920);
VELORA_FIELD_AT(ReadImageDocumentDesc, fileSpecW, 928);
VELORA_FIELD_AT(ReadImageDocumentDesc, fileSpecX, 936);

// The procedure records: two int16s, then the procedures from offset 8.
static_assert(sizeof(BufferProcs) == 72);
VELORA_FIELD_AT(BufferProcs, numBufferProcs, 2);
VELORA_FIELD_AT(BufferProcs, allocateProc, 8);
VELORA_FIELD_AT(BufferProcs, lockProc, 16);
VELORA_FIELD_AT(BufferProcs, unlockProc, 24);
VELORA_FIELD_AT(BufferProcs, freeProc, 32);
VELORA_FIELD_AT(BufferProcs, spaceProc, 40);
VELORA_FIELD_AT(BufferProcs, reserveProc, 48);
// The seventh procedure: 8 + 6 * 8 = 56.
VELORA_FIELD_AT(BufferProcs, allocateProc64, 56);
VELORA_FIELD_AT(BufferProcs, spaceProc64, 64);

// As large as BufferProcs, since both hold eight procedures; the size alone would not tell one
// from the other, the offsets by name do.
static_assert(sizeof(HandleProcs) == 72);
VELORA_FIELD_AT(HandleProcs, numHandleProcs, 2);
VELORA_FIELD_AT(HandleProcs, newProc, 8);
VELORA_FIELD_AT(HandleProcs, disposeProc, 16);
VELORA_FIELD_AT(HandleProcs, getSizeProc, 24);
VELORA_FIELD_AT(HandleProcs, setSizeProc, 32);
VELORA_FIELD_AT(HandleProcs, lockProc, 40);
VELORA_FIELD_AT(HandleProcs, unlockProc, 48);
VELORA_FIELD_AT(HandleProcs, recoverSpaceProc, 56);
VELORA_FIELD_AT(HandleProcs, disposeRegularHandleProc, 64);

// 8 + 2 * 8 = 24, in line with kCurrentPropertyProcsCount.
static_assert(sizeof(PropertyProcs) == 24);
VELORA_FIELD_AT(PropertyProcs, numPropertyProcs, 2);
VELORA_FIELD_AT(PropertyProcs, getPropertyProc, 8);
VELORA_FIELD_AT(PropertyProcs, setPropertyProc, 16);

static_assert(sizeof(ChannelPortProcs) == 32);
VELORA_FIELD_AT(ChannelPortProcs, numChannelPortProcs, 2);
VELORA_FIELD_AT(ChannelPortProcs, readPixelsProc, 8);
VELORA_FIELD_AT(ChannelPortProcs, writeBasePixelsProc, 16);
VELORA_FIELD_AT(ChannelPortProcs, readPortForWritePortProc, 24);

// 276 is not a multiple of 8, so the naturally aligned record holds no pointer: it carries its key
// data by value.
static_assert(sizeof(PIDescriptorSimpleReference) == 276);
VELORA_FIELD_AT(PIDescriptorSimpleReference, keyForm, 4);
VELORA_FIELD_AT(PIDescriptorSimpleReference, keyData, 8);
// keyData starts at 8 and its index 256 bytes further on. Index, type and value have offsets of
// their own, so keyData is a structure with room for each form and not a union in which they
// overlap.
VELORA_FIELD_AT(PIDescriptorSimpleReference, keyData.index, 264);
VELORA_FIELD_AT(PIDescriptorSimpleReference, keyData.type, 268);
VELORA_FIELD_AT(PIDescriptorSimpleReference, keyData.value, 272);

// 8 + 16 * 8 = 136, the same 16 that kCurrentWriteDescriptorProcsCount gives. A procedure added to
// the record has to change both.
static_assert(sizeof(WriteDescriptorProcs) == 136);
VELORA_FIELD_AT(WriteDescriptorProcs, numWriteDescriptorProcs, 2);
VELORA_FIELD_AT(WriteDescriptorProcs, openWriteDescriptorProc, 8);
VELORA_FIELD_AT(WriteDescriptorProcs, closeWriteDescriptorProc, 16);
VELORA_FIELD_AT(WriteDescriptorProcs, putIntegerProc, 24);
VELORA_FIELD_AT(WriteDescriptorProcs, putFloatProc, 32);
VELORA_FIELD_AT(WriteDescriptorProcs, putUnitFloatProc, 40);
VELORA_FIELD_AT(WriteDescriptorProcs, putBooleanProc, 48);
VELORA_FIELD_AT(WriteDescriptorProcs, putTextProc, 56);
VELORA_FIELD_AT(WriteDescriptorProcs, putAliasProc, 64);
VELORA_FIELD_AT(WriteDescriptorProcs, putEnumeratedProc, 72);
VELORA_FIELD_AT(WriteDescriptorProcs, putClassProc, 80);
VELORA_FIELD_AT(WriteDescriptorProcs, putSimpleReferenceProc, 88);
VELORA_FIELD_AT(WriteDescriptorProcs, putObjectProc, 96);
VELORA_FIELD_AT(WriteDescriptorProcs, putCountProc, 104);
VELORA_FIELD_AT(WriteDescriptorProcs, putStringProc, 112);
VELORA_FIELD_AT(WriteDescriptorProcs, putScopedClassProc, 120);
VELORA_FIELD_AT(WriteDescriptorProcs, putScopedObjectProc, 128);

// 8 + 18 * 8 = 152, for the 18 of kCurrentReadDescriptorProcsCount.
static_assert(sizeof(ReadDescriptorProcs) == 152);
VELORA_FIELD_AT(ReadDescriptorProcs, numReadDescriptorProcs, 2);
VELORA_FIELD_AT(ReadDescriptorProcs, openReadDescriptorProc, 8);
VELORA_FIELD_AT(ReadDescriptorProcs, closeReadDescriptorProc, 16);
// Reading needs the key first, so getKeyProc comes before the typed getters and pushes them one
// slot on: getIntegerProc is at 32, putIntegerProc at 24. The offset of a put therefore does not
// serve for its get.
VELORA_FIELD_AT(ReadDescriptorProcs, getKeyProc, 24);
VELORA_FIELD_AT(ReadDescriptorProcs, getIntegerProc, 32);
VELORA_FIELD_AT(ReadDescriptorProcs, getFloatProc, 40);
VELORA_FIELD_AT(ReadDescriptorProcs, getUnitFloatProc, 48);
VELORA_FIELD_AT(ReadDescriptorProcs, getBooleanProc, 56);
VELORA_FIELD_AT(ReadDescriptorProcs, getTextProc, 64);
VELORA_FIELD_AT(ReadDescriptorProcs, getAliasProc, 72);
VELORA_FIELD_AT(ReadDescriptorProcs, getEnumeratedProc, 80);
VELORA_FIELD_AT(ReadDescriptorProcs, getClassProc, 88);
VELORA_FIELD_AT(ReadDescriptorProcs, getSimpleReferenceProc, 96);
VELORA_FIELD_AT(ReadDescriptorProcs, getObjectProc, 104);
VELORA_FIELD_AT(ReadDescriptorProcs, getCountProc, 112);
VELORA_FIELD_AT(ReadDescriptorProcs, getStringProc, 120);
// The pinned getters come after the other typed ones, at slots 16 to 18 counted from one.
VELORA_FIELD_AT(ReadDescriptorProcs, getPinnedIntegerProc, 128);
VELORA_FIELD_AT(ReadDescriptorProcs, getPinnedFloatProc, 136);
VELORA_FIELD_AT(ReadDescriptorProcs, getPinnedUnitFloatProc, 144);

// Three int16 places at 0, 2 and 4, two bytes of padding, then three pointers from 8 to 32.
static_assert(sizeof(PIDescriptorParameters) == 32);
VELORA_FIELD_AT(PIDescriptorParameters, playInfo, 2);
VELORA_FIELD_AT(PIDescriptorParameters, recordInfo, 4);
VELORA_FIELD_AT(PIDescriptorParameters, descriptor, 8);
VELORA_FIELD_AT(PIDescriptorParameters, writeDescriptorProcs, 16);
VELORA_FIELD_AT(PIDescriptorParameters, readDescriptorProcs, 24);

// Four bytes, two points and four rectangles and two more points of eight: 4 + 8 + 4 * 16 + 2 * 8
// = 92. The fields need no more than four-byte alignment, so the packing changes nothing in this
// record, in contrast to the next.
static_assert(sizeof(BigDocumentStruct) == 92 && alignof(BigDocumentStruct) == 4);
VELORA_FIELD_AT(BigDocumentStruct, imageSize32, 4);
VELORA_FIELD_AT(BigDocumentStruct, filterRect32, 12);
VELORA_FIELD_AT(BigDocumentStruct, inRect32, 28);
VELORA_FIELD_AT(BigDocumentStruct, outRect32, 44);
VELORA_FIELD_AT(BigDocumentStruct, maskRect32, 60);
VELORA_FIELD_AT(BigDocumentStruct, floatCoord32, 76);
VELORA_FIELD_AT(BigDocumentStruct, wholeSize32, 84);

// Packed to four bytes: pointers at offsets of 4 mod 8 are the rule here.
static_assert(sizeof(FilterRecord) == 608 && alignof(FilterRecord) == 4);
VELORA_FIELD_AT(FilterRecord, serialNumber, 0);
// The packing shows at once: under natural alignment this pointer would move from 4 to 8 and carry
// everything behind it along.
VELORA_FIELD_AT(FilterRecord, abortProc, 4);
VELORA_FIELD_AT(FilterRecord, progressProc, 12);
VELORA_FIELD_AT(FilterRecord, parameters, 20);
VELORA_FIELD_AT(FilterRecord, imageSize, 28);
VELORA_FIELD_AT(FilterRecord, planes, 32);
// Rect is made of int16s and needs only an even offset, so it follows planes directly at 34.
VELORA_FIELD_AT(FilterRecord, filterRect, 34);
VELORA_FIELD_AT(FilterRecord, background, 42);
VELORA_FIELD_AT(FilterRecord, foreground, 48);
// foreground ends at 54; the int32 takes the next multiple of 4, leaving two bytes of padding.
// Packing to four lowers the alignment of wider fields but does not remove gaps like this one.
VELORA_FIELD_AT(FilterRecord, maxSpace, 56);
VELORA_FIELD_AT(FilterRecord, bufferSpace, 60);
VELORA_FIELD_AT(FilterRecord, inRect, 64);
VELORA_FIELD_AT(FilterRecord, inLoPlane, 72);
VELORA_FIELD_AT(FilterRecord, inHiPlane, 74);
VELORA_FIELD_AT(FilterRecord, outRect, 76);
VELORA_FIELD_AT(FilterRecord, outLoPlane, 84);
VELORA_FIELD_AT(FilterRecord, outHiPlane, 86);
VELORA_FIELD_AT(FilterRecord, inData, 88);
VELORA_FIELD_AT(FilterRecord, inRowBytes, 96);
VELORA_FIELD_AT(FilterRecord, outData, 100);
VELORA_FIELD_AT(FilterRecord, outRowBytes, 108);
VELORA_FIELD_AT(FilterRecord, isFloating, 112);
VELORA_FIELD_AT(FilterRecord, haveMask, 113);
VELORA_FIELD_AT(FilterRecord, autoMask, 114);
// The three Booleans end at 115, and one byte of padding makes the offset even.
VELORA_FIELD_AT(FilterRecord, maskRect, 116);
VELORA_FIELD_AT(FilterRecord, maskData, 124);
VELORA_FIELD_AT(FilterRecord, maskRowBytes, 132);
VELORA_FIELD_AT(FilterRecord, backColor, 136);
VELORA_FIELD_AT(FilterRecord, foreColor, 140);
VELORA_FIELD_AT(FilterRecord, hostSig, 144);
VELORA_FIELD_AT(FilterRecord, hostProc, 148);
VELORA_FIELD_AT(FilterRecord, imageMode, 156);
VELORA_FIELD_AT(FilterRecord, imageHRes, 160);
VELORA_FIELD_AT(FilterRecord, imageVRes, 164);
VELORA_FIELD_AT(FilterRecord, floatCoord, 168);
VELORA_FIELD_AT(FilterRecord, wholeSize, 172);
VELORA_FIELD_AT(FilterRecord, monitor, 176);
// The monitor record takes 40 bytes from 176, so its own size check above also protects each
// offset from here to the end.
VELORA_FIELD_AT(FilterRecord, platformData, 216);
VELORA_FIELD_AT(FilterRecord, bufferProcs, 224);
VELORA_FIELD_AT(FilterRecord, resourceProcs, 232);
VELORA_FIELD_AT(FilterRecord, processEvent, 240);
VELORA_FIELD_AT(FilterRecord, displayPixels, 248);
VELORA_FIELD_AT(FilterRecord, handleProcs, 256);
VELORA_FIELD_AT(FilterRecord, supportsDummyChannels, 264);
VELORA_FIELD_AT(FilterRecord, supportsAlternateLayouts, 265);
VELORA_FIELD_AT(FilterRecord, wantLayout, 266);
VELORA_FIELD_AT(FilterRecord, filterCase, 268);
VELORA_FIELD_AT(FilterRecord, dummyPlaneValue, 270);
VELORA_FIELD_AT(FilterRecord, premiereHook, 272);
VELORA_FIELD_AT(FilterRecord, advanceState, 280);
VELORA_FIELD_AT(FilterRecord, supportsAbsolute, 288);
VELORA_FIELD_AT(FilterRecord, wantsAbsolute, 289);
// Two Booleans end at 290 and two bytes of padding follow: the pointer goes to 292, a multiple of
// 4 but not of 8.
VELORA_FIELD_AT(FilterRecord, getPropertyObsolete, 292);
VELORA_FIELD_AT(FilterRecord, cannotUndo, 300);
VELORA_FIELD_AT(FilterRecord, supportsPadding, 301);
VELORA_FIELD_AT(FilterRecord, inputPadding, 302);
VELORA_FIELD_AT(FilterRecord, outputPadding, 304);
VELORA_FIELD_AT(FilterRecord, maskPadding, 306);
VELORA_FIELD_AT(FilterRecord, samplingSupport, 308);
VELORA_FIELD_AT(FilterRecord, reservedByte, 309);
VELORA_FIELD_AT(FilterRecord, inputRate, 312);
VELORA_FIELD_AT(FilterRecord, maskRate, 316);
VELORA_FIELD_AT(FilterRecord, colorServices, 320);
// From here to outPostDummyPlanes run 19 int16s without a gap: five each for in, out and abs, then
// four dummy counts. They end at 366, and inColumnBytes follows at 368. With equal types side by
// side, a swapped pair would compile and leave the size unchanged; only the offsets tell.
VELORA_FIELD_AT(FilterRecord, inLayerPlanes, 328);
VELORA_FIELD_AT(FilterRecord, inTransparencyMask, 330);
VELORA_FIELD_AT(FilterRecord, inLayerMasks, 332);
VELORA_FIELD_AT(FilterRecord, inInvertedLayerMasks, 334);
VELORA_FIELD_AT(FilterRecord, inNonLayerPlanes, 336);
VELORA_FIELD_AT(FilterRecord, outLayerPlanes, 338);
VELORA_FIELD_AT(FilterRecord, outTransparencyMask, 340);
VELORA_FIELD_AT(FilterRecord, outLayerMasks, 342);
VELORA_FIELD_AT(FilterRecord, outInvertedLayerMasks, 344);
VELORA_FIELD_AT(FilterRecord, outNonLayerPlanes, 346);
VELORA_FIELD_AT(FilterRecord, absLayerPlanes, 348);
VELORA_FIELD_AT(FilterRecord, absTransparencyMask, 350);
VELORA_FIELD_AT(FilterRecord, absLayerMasks, 352);
VELORA_FIELD_AT(FilterRecord, absInvertedLayerMasks, 354);
VELORA_FIELD_AT(FilterRecord, absNonLayerPlanes, 356);
VELORA_FIELD_AT(FilterRecord, inPreDummyPlanes, 358);
VELORA_FIELD_AT(FilterRecord, inPostDummyPlanes, 360);
VELORA_FIELD_AT(FilterRecord, outPreDummyPlanes, 362);
VELORA_FIELD_AT(FilterRecord, outPostDummyPlanes, 364);
VELORA_FIELD_AT(FilterRecord, inColumnBytes, 368);
VELORA_FIELD_AT(FilterRecord, inPlaneBytes, 372);
VELORA_FIELD_AT(FilterRecord, outColumnBytes, 376);
VELORA_FIELD_AT(FilterRecord, outPlaneBytes, 380);
VELORA_FIELD_AT(FilterRecord, imageServicesProcs, 384);
VELORA_FIELD_AT(FilterRecord, propertyProcs, 392);
// Four tile groups of eight bytes each, 2 + 2 + 4, at 400, 408, 416 and 424. Here abs comes
// second, before out, whereas among the plane counts above it comes third.
VELORA_FIELD_AT(FilterRecord, inTileHeight, 400);
VELORA_FIELD_AT(FilterRecord, inTileWidth, 402);
VELORA_FIELD_AT(FilterRecord, inTileOrigin, 404);
VELORA_FIELD_AT(FilterRecord, absTileHeight, 408);
VELORA_FIELD_AT(FilterRecord, absTileWidth, 410);
VELORA_FIELD_AT(FilterRecord, absTileOrigin, 412);
VELORA_FIELD_AT(FilterRecord, outTileHeight, 416);
VELORA_FIELD_AT(FilterRecord, outTileWidth, 418);
VELORA_FIELD_AT(FilterRecord, outTileOrigin, 420);
VELORA_FIELD_AT(FilterRecord, maskTileHeight, 424);
VELORA_FIELD_AT(FilterRecord, maskTileWidth, 426);
VELORA_FIELD_AT(FilterRecord, maskTileOrigin, 428);
VELORA_FIELD_AT(FilterRecord, descriptorParameters, 432);
VELORA_FIELD_AT(FilterRecord, errorString, 440);
VELORA_FIELD_AT(FilterRecord, channelPortProcs, 448);
VELORA_FIELD_AT(FilterRecord, documentInfo, 456);
VELORA_FIELD_AT(FilterRecord, sSPBasic, 464);
VELORA_FIELD_AT(FilterRecord, plugInRef, 472);
VELORA_FIELD_AT(FilterRecord, depth, 480);
// depth ends at 484 and the Handle starts right there. Natural alignment would put it at 488.
VELORA_FIELD_AT(FilterRecord, iCCprofileData, 484);
VELORA_FIELD_AT(FilterRecord, iCCprofileSize, 492);
VELORA_FIELD_AT(FilterRecord, canUseICCProfiles, 496);
VELORA_FIELD_AT(FilterRecord, hasImageScrap, 500);
VELORA_FIELD_AT(FilterRecord, bigDocumentData, 504);
VELORA_FIELD_AT(FilterRecord, input3DScene, 512);
VELORA_FIELD_AT(FilterRecord, output3DScene, 520);
VELORA_FIELD_AT(FilterRecord, createNewLayer, 528);
// createNewLayer takes only byte 528; three bytes of padding lead to 532.
VELORA_FIELD_AT(FilterRecord, iCCWorkingProfileData, 532);
VELORA_FIELD_AT(FilterRecord, iCCWorkingProfileSize, 540);
VELORA_FIELD_AT(FilterRecord, bufferSpace64, 544);
VELORA_FIELD_AT(FilterRecord, maxSpace64, 552);
VELORA_FIELD_AT(FilterRecord, allowOverrangeColors, 560);
// 561 + 45 = 606, and two bytes of padding bring the record to 608, a multiple of its four-byte
// alignment. A field carved out of the reserved bytes must shorten the array by what it takes,
// padding included.
VELORA_FIELD_AT(FilterRecord, reserved, 561);

// Three pointers and 244 reserved bytes make 268, rounded up to 272 by eight-byte alignment.
// Packed to four bytes the record would stay at 268, so this size also proves that the packing
// ended before it.
static_assert(sizeof(AboutRecord) == 272);
VELORA_FIELD_AT(AboutRecord, sSPBasic, 8);
VELORA_FIELD_AT(AboutRecord, plugInRef, 16);
VELORA_FIELD_AT(AboutRecord, reserved, 24);

// The suites: procedures only, eight bytes a slot; each slot this filter
// calls or ps-host serves by its place.
static_assert(sizeof(PSChannelPortsSuite1) == 22 * 8);
// A suite has no version or count in front, unlike the procedure records above: its first
// procedure sits at 0, and which slots exist follows from the version that was asked for.
VELORA_FIELD_AT(PSChannelPortsSuite1, CountLevels, 0);
VELORA_FIELD_AT(PSChannelPortsSuite1, GetDepth, 8);
VELORA_FIELD_AT(PSChannelPortsSuite1, GetDataBounds, 16);
VELORA_FIELD_AT(PSChannelPortsSuite1, GetWriteLimit, 24);
VELORA_FIELD_AT(PSChannelPortsSuite1, GetTilingGrid, 32);
// Slot 7 counted from zero, with slots 5 and 6 passed over between GetTilingGrid and here. The
// offsets on both sides fix how many slots lie between, not their order, so a slot that comes into
// use needs a line of its own.
VELORA_FIELD_AT(PSChannelPortsSuite1, CanRead, 56);
VELORA_FIELD_AT(PSChannelPortsSuite1, CanWrite, 64);
VELORA_FIELD_AT(PSChannelPortsSuite1, ReadPixelsFromLevel, 72);
VELORA_FIELD_AT(PSChannelPortsSuite1, WritePixelsToBaseLevel, 80);
VELORA_FIELD_AT(PSChannelPortsSuite1, ReadScaledPixels, 88);
VELORA_FIELD_AT(PSChannelPortsSuite1, Dispose, 112);
VELORA_FIELD_AT(PSChannelPortsSuite1, SupportsOperation, 120);
// 168 / 8 = 21, the last of the 22 slots, so a slot lost or added anywhere before it moves it.
VELORA_FIELD_AT(PSChannelPortsSuite1, Restore, 168);

static_assert(sizeof(PSBufferSuite2) == 7 * 8);
VELORA_FIELD_AT(PSBufferSuite2, New, 0);
VELORA_FIELD_AT(PSBufferSuite2, Dispose, 8);
VELORA_FIELD_AT(PSBufferSuite2, GetSize, 16);
VELORA_FIELD_AT(PSBufferSuite2, GetSpace, 24);
// The 64-bit calls follow the first four at slots 4 to 6 and do not sit beside their 32-bit
// namesakes.
VELORA_FIELD_AT(PSBufferSuite2, New64, 32);
VELORA_FIELD_AT(PSBufferSuite2, GetSize64, 40);
VELORA_FIELD_AT(PSBufferSuite2, GetSpace64, 48);

static_assert(sizeof(PSColorSpaceSuite1) == 16 * 8);
// Slot 8 of 16; the eight before it are held in number only, through this offset.
VELORA_FIELD_AT(PSColorSpaceSuite1, GetNativeSpace, 64);
VELORA_FIELD_AT(PSColorSpaceSuite1, Convert8to16, 96);
VELORA_FIELD_AT(PSColorSpaceSuite1, ConvertToMonitorRGB, 112);
VELORA_FIELD_AT(PSColorSpaceSuite1, Convert32to8, 120);

// 53 slots, 424 bytes. Most neighbours are alike in name and signature, so a call through the
// wrong slot could still compile and run with the wrong meaning.
static_assert(sizeof(PSActionDescriptorProcs) == 53 * 8);
VELORA_FIELD_AT(PSActionDescriptorProcs, Make, 0);
VELORA_FIELD_AT(PSActionDescriptorProcs, Free, 8);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetType, 16);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetKey, 24);
VELORA_FIELD_AT(PSActionDescriptorProcs, HasKey, 32);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetCount, 40);
VELORA_FIELD_AT(PSActionDescriptorProcs, Erase, 56);
VELORA_FIELD_AT(PSActionDescriptorProcs, Clear, 64);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutInteger, 72);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutFloat, 80);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutBoolean, 104);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutEnumerated, 136);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutAlias, 168);
// Slot 22, thirteen after PutInteger. The distance is not the same for each pair: PutBoolean at
// 104 and GetBoolean at 216 are fourteen apart, so each getter is checked for itself.
VELORA_FIELD_AT(PSActionDescriptorProcs, GetInteger, 176);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetFloat, 184);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetBoolean, 216);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetEnumerated, 248);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetAlias, 280);
VELORA_FIELD_AT(PSActionDescriptorProcs, HasKeys, 288);
VELORA_FIELD_AT(PSActionDescriptorProcs, PutData, 344);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetDataLength, 352);
// Slot 45, the last one before the version 2 record ends at 368; the descriptor calls checked up
// to here are thus within reach with a version 2 suite.
VELORA_FIELD_AT(PSActionDescriptorProcs, GetData, 360);
// Where the records of versions 2 and 3 end.
VELORA_FIELD_AT(PSActionDescriptorProcs, PutInteger64, 368);
// Slot 48, the first beyond version 3. Calling it, or GetBookmark, through a suite acquired as
// version 2 or 3 would read a pointer past the end of that record.
VELORA_FIELD_AT(PSActionDescriptorProcs, MakeWithClass, 384);
VELORA_FIELD_AT(PSActionDescriptorProcs, GetBookmark, 416);

static_assert(sizeof(PSDescriptorRegistryProcs) == 3 * 8);
VELORA_FIELD_AT(PSDescriptorRegistryProcs, Register, 0);
VELORA_FIELD_AT(PSDescriptorRegistryProcs, Erase, 8);
VELORA_FIELD_AT(PSDescriptorRegistryProcs, Get, 16);

#endif

#undef VELORA_FIELD_AT

// The constants, as the host's headers define them.
static_assert(noErr == 0 && paramErr == -50 && memFullErr == -108 && nilHandleErr == -109 && userCanceledErr == -128);
// The checks from here on stand outside the #if above, so they hold on targets whose pointers are
// not eight bytes too. Writing the code as a number tests the byte order of four_cc itself, which
// a comparison with four_cc("8BIM") could not do.
static_assert(kPhotoshopSignature == 0x3842494D);
static_assert(errPlugInHostInsufficient == -30900 && errPlugInPropertyUndefined == -30901
              && errHostDoesNotSupportColStep == -30902 && errInvalidSamplePoint == -30903
              && errReportString == -30904 && errHostVersionIncompatible == -30905);
static_assert(errUnknownPort == -30910 && errUnsupportedRowBits == -30911 && errUnsupportedColBits == -30912
              && errUnsupportedBitOffset == -30913 && errUnsupportedDepth == -30914
              && errUnsupportedDepthConversion == -30915);
// errMissingParameter is the one scripting error outside the -309xx run.
static_assert(errWrongPlatformFilePath == -30916 && errIllegalCharInID == -30917 && errMissingParameter == -1715);
static_assert(filterBadParameters == -30100 && filterBadMode == -30101);

static_assert(PIKindProperty == 0x6B696E64 && PIVersionProperty == 0x76657273 && PIComponentProperty == 0x636D7074);
static_assert(PIImageModesProperty == 0x6D6F6465 && PIEnableInfoProperty == 0x656E626C);
static_assert(PICategoryProperty == 0x63617467 && PINameProperty == 0x6E616D65);
static_assert(PIWin64X86CodeProperty == 0x38363634 && PIHasTerminologyProperty == 0x6873746D);
static_assert(PIFilterCaseInfoProperty == 0x66696369 && PIFilterLayerSupport == 0x666C6C79
              && PIWantsScrapProperty == 0x776E7363);
// The same number as PIVersionProperty. One is a key in the PiPL, the other a key for
// getPropertyProc, so equal values do no harm, but the two names are not interchangeable.
static_assert(propVersion == 0x76657273);

static_assert(plugInModeBitmap == 0 && plugInModeGrayScale == 1 && plugInModeIndexedColor == 2
              && plugInModeRGBColor == 3 && plugInModeCMYKColor == 4 && plugInModeHSLColor == 5
              && plugInModeHSBColor == 6 && plugInModeMultichannel == 7 && plugInModeDuotone == 8
              && plugInModeLabColor == 9 && plugInModeGray16 == 10 && plugInModeRGB48 == 11
              && plugInModeLab48 == 12 && plugInModeCMYK64 == 13 && plugInModeDeepMultichannel == 14
              && plugInModeDuotone16 == 15 && plugInModeRGB96 == 16 && plugInModeGray32 == 17);
static_assert(plugIncolorServicesRGBSpace == 0 && plugIncolorServicesHSBSpace == 1
              && plugIncolorServicesCMYKSpace == 2 && plugIncolorServicesLabSpace == 3
              && plugIncolorServicesGraySpace == 4 && plugIncolorServicesHSLSpace == 5
              && plugIncolorServicesXYZSpace == 6);
static_assert(ctUnspecified == 0 && ctRed == 1 && ctGreen == 2 && ctBlue == 3 && ctCyan == 4 && ctMagenta == 5
              && ctYellow == 6 && ctBlack == 7 && ctL == 8 && ctA == 9 && ctB == 10 && ctDuotone == 11
              && ctIndex == 12 && ctBitmap == 13 && ctColorSelected == 14 && ctColorProtected == 15
              && ctTransparency == 16 && ctLayerMask == 17 && ctInvertedLayerMask == 18 && ctSelectionMask == 19
              && ctSpotColor == 20 && ctVectorMask == 21 && ctSmartFilterMask == 22);
static_assert(dtImageDocument == 0 && dtImageScrap == 1);

// These numbers, the version groups in the two descriptor records and the sizes checked above
// describe the same thing and have to change together.
static_assert(kCurrentMinVersReadChannelDesc == 0 && kCurrentMaxVersReadChannelDesc == 5);
static_assert(kCurrentMinVersReadImageDocDesc == 0 && kCurrentMaxVersReadImageDocDesc == 6);
// The counts tie in with the sizes above: 8 + count * 8 is 72 for 8 procedures, 24 for 2 and 32
// for 3.
static_assert(kCurrentBufferProcsVersion == 2 && kCurrentBufferProcsCount == 8);
static_assert(kCurrentHandleProcsVersion == 1 && kCurrentHandleProcsCount == 8);
static_assert(kCurrentPropertyProcsVersion == 1 && kCurrentPropertyProcsCount == 2);
static_assert(kCurrentChannelPortProcsVersion == 1 && kCurrentChannelPortProcsCount == 3);
static_assert(kCurrentWriteDescriptorProcsVersion == 0 && kCurrentWriteDescriptorProcsCount == 16);
static_assert(kCurrentReadDescriptorProcsVersion == 0 && kCurrentReadDescriptorProcsCount == 18);
static_assert(kCurrentDescriptorParametersVersion == 0);
// The play options, for PIDescriptorParameters::playInfo.
static_assert(plugInDialogDontDisplay == 0 && plugInDialogDisplay == 1 && plugInDialogSilent == 2);
// The record options, for recordInfo. They use the same 0 to 2 with other meanings: 2 is silent in
// playInfo but none here, so a value must not be carried from one field to the other.
static_assert(plugInDialogOptional == 0 && plugInDialogRequired == 1 && plugInDialogNone == 2);

static_assert(typeInteger == 0x6C6F6E67 && typeFloat == 0x646F7562 && typeUnitFloat == 0x556E7446);
static_assert(typeBoolean == 0x626F6F6C && typeChar == 0x54455854 && typeEnumerated == 0x656E756D);
static_assert(typeObject == 0x4F626A63 && typeRawData == 0x74647461 && typeNull == 0x6E756C6C
              && typeImageReference == 0x23496D52);

static_assert(filterSelectorAbout == 0 && filterSelectorParameters == 1 && filterSelectorPrepare == 2
              && filterSelectorStart == 3 && filterSelectorContinue == 4 && filterSelectorFinish == 5);
// Zero is no case at all: a zero-filled record has no valid filterCase. Apart from the floating
// selection, the cases come in pairs, without and with a selection: 1 and 2, 4 and 5, 6 and 7.
static_assert(filterCaseUnsupported == -1 && filterCaseFlatImageNoSelection == 1
              && filterCaseFlatImageWithSelection == 2 && filterCaseFloatingSelection == 3
              && filterCaseEditableTransparencyNoSelection == 4 && filterCaseEditableTransparencyWithSelection == 5
              && filterCaseProtectedTransparencyNoSelection == 6
              && filterCaseProtectedTransparencyWithSelection == 7);

// Compares two C strings at compile time, since == on the pointers would compare addresses and not
// characters. Both must be non-null and end in a zero.
constexpr bool same_text(const char* a, const char* b)
{
    // Only the end of a is tested: if b ends first, its zero differs from a's character and stops
    // the loop, so neither string is read past its terminator.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    // Equal here only if both strings ended together. For "ab" and "abc" the loop stops at the
    // zero of the first against 'c', which gives false.
    return *a == *b;
}
// Suites are acquired by name at run time, so a misspelt name would compile and show up only as a
// failed acquisition; here it stops the build.
static_assert(same_text(kPSChannelPortsSuite, "Photoshop ChannelPorts Suite for Plug-ins"));
static_assert(same_text(kPSBufferSuite, "Photoshop Buffer Suite for Plug-ins"));
static_assert(same_text(kPIPropertySuite, "Photoshop Property Suite for Plug-ins"));
static_assert(same_text(kPSColorSpaceSuite, "Photoshop ColorSpace Suite for Plug-ins"));
// This suite and the registry go by identifiers in place of readable names. They are compared as
// plain text, so letter case and hyphens count.
static_assert(same_text(kPSActionDescriptorSuite, "df135115-c769-11d0-8079-00c04fd7ec47"));
static_assert(same_text(kPSDescriptorRegistrySuite, "61e608b0-40fd-11d1-8da3-00c04fd5f7ee"));
// These are the versions to ask the host for; the 1 in PSChannelPortsSuite1 is part of the
// record's name and not one of them.
static_assert(kPSChannelPortsSuiteVersion2 == 2 && kPSChannelPortsSuiteVersion3 == 3);
static_assert(kPSBufferSuiteVersion1 == 1 && kPSBufferSuiteVersion2 == 2);
static_assert(kPIPropertySuiteVersion == 1 && kPSColorSpaceSuiteVersion1 == 1);
// Versions 2 and 3 belong to the shorter records that end at 368 and 384 bytes. Code that falls
// back to one of them must keep to the slots before that end, although the C++ type still shows
// all 53.
static_assert(kPSActionDescriptorSuiteVersion == 5 && kPSActionDescriptorSuiteVersion3 == 3
              && kPSActionDescriptorSuiteVersion2 == 2 && kPSDescriptorRegistrySuiteVersion == 1);

} // namespace ps
