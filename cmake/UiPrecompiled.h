// Precompiled for widget code.
#pragma once

#include "CorePrecompiled.h"

#include <QWidget>
