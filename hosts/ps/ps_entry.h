// The entry point of Velora.8bf and its selector handlers.
#pragma once

#include <cstdint>

#include "hosts/ps/ps_globals.h"

#if defined(_WIN32)
#define VELORA_PS_EXPORT __declspec(dllexport)
#else
#define VELORA_PS_EXPORT
#endif

namespace kl1::photoshop {

void InitGlobals(Globals* g);
void EnsureParametersHandle(Globals* g);
void DoAbout(ps::AboutRecord* about);
void DoParameters(Globals* g);
void DoPrepare(Globals* g);
void DoStart(Globals* g);
void DoFinish(Globals* g);

} // namespace kl1::photoshop

// Called by the host for every selector; all outcomes go to the result
// cell (About leaves it alone).
extern "C" VELORA_PS_EXPORT void PluginMain(ps::int16 selector, void* record, std::intptr_t* data,
                                            ps::int16* result);
