// A framework header that reaches into the LUT layer: check_layers must fail.
#pragma once
#include "core/lut/lut17.h"
