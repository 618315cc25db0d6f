// The component factory a plug-in file exports, for the native test
// program the adapter is linked into.
#include "core/component/velora.h"

extern "C" kl1::icomponent_v1* create_ccomponent() { return new kl1::velora(); }
