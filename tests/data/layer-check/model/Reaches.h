#pragma once
// Reaches up into the editors: the layer check must refuse it.
#include "editors/Above.h"
