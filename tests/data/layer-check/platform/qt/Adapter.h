#pragma once
// An adapter that reads the model: refused.
#include "model/Reaches.h"
