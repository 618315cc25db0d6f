// The plug-in manager's basic suite and its error codes, which After Effects
// and Photoshop hand to plug-ins alike (After Effects in PF_InData, Photoshop
// in the filter record). One declaration for both interfaces, laid out as on
// Windows x86-64, where the suite's Boolean is a 32-bit BOOL.
#pragma once

#include <cstddef>
#include <cstdint>

// Pins a field of a host's record to the offset the host reads it at; both
// interfaces' layout checks use it.
#define VELORA_FIELD_AT(record, field, offset) \
    static_assert(offsetof(record, field) == (offset), #record "::" #field " is out of place")

extern "C" {

using SPErr = std::int32_t;
using SPBoolean = std::int32_t;

struct SPBasicSuite {
    SPErr (*AcquireSuite)(const char* name, std::int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, std::int32_t version);
    SPBoolean (*IsEqual)(const char* token1, const char* token2);
    SPErr (*AllocateBlock)(std::size_t size, void** block);
    SPErr (*FreeBlock)(void* block);
    SPErr (*ReallocateBlock)(void* block, std::size_t new_size, void** new_block);
    SPErr (*Undefined)();
};

} // extern "C"

#define kSPBasicSuite "SP Basic Suite"
inline constexpr std::int32_t kSPBasicSuiteVersion = 4;

// The manager's errors are four-character codes ('S!Fd' is 0x53214664), but
// for running out of memory, which is the number -148.
constexpr SPErr sp_four_cc(const char (&c)[5])
{
    return static_cast<SPErr>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24)
                              | (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16)
                              | (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8)
                              | static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

inline constexpr SPErr kSPNoError = 0;
inline constexpr SPErr kSPUnimplementedError = sp_four_cc("!IMP");
inline constexpr SPErr kSPUserCanceledError = sp_four_cc("stop");
inline constexpr SPErr kSPBadParameterError = sp_four_cc("Parm");
inline constexpr SPErr kSPOutOfMemoryError = static_cast<SPErr>(0xFFFFFF6Cu);
inline constexpr SPErr kSPSuiteNotFoundError = sp_four_cc("S!Fd");

#if defined(_WIN64)
static_assert(sizeof(SPBasicSuite) == 7 * 8);
static_assert(offsetof(SPBasicSuite, AcquireSuite) == 0);
static_assert(offsetof(SPBasicSuite, ReleaseSuite) == 1 * 8);
static_assert(offsetof(SPBasicSuite, IsEqual) == 2 * 8);
static_assert(offsetof(SPBasicSuite, AllocateBlock) == 3 * 8);
static_assert(offsetof(SPBasicSuite, FreeBlock) == 4 * 8);
static_assert(offsetof(SPBasicSuite, ReallocateBlock) == 5 * 8);
static_assert(offsetof(SPBasicSuite, Undefined) == 6 * 8);
#endif
static_assert(sizeof(SPErr) == 4 && sizeof(SPBoolean) == 4 && kSPBasicSuiteVersion == 4);
static_assert(kSPSuiteNotFoundError == 0x53214664);
static_assert(kSPUnimplementedError == 0x21494D50);
static_assert(kSPBadParameterError == 0x5061726D);
static_assert(kSPUserCanceledError == 0x73746F70);
static_assert(kSPOutOfMemoryError == -148);
