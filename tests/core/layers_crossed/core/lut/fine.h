// Within the LUT layer's rules.
#pragma once
#include <vector>
#include "core/framework/float4.h"
