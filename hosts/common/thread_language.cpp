#include "hosts/common/thread_language.h"

#include <windows.h>

#include "core/framework/ihost.h"

namespace kl1 {

std::int32_t thread_language(std::int32_t fallback)
{
    switch (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()))) {
    case LANG_GERMAN: return language_german;
    case LANG_ENGLISH: return language_english;
    default: return fallback;
    }
}

} // namespace kl1
