#pragma once

// The scratch volume lives with the shared test support.
#include "support/ScratchVolume.h"
