#pragma once
// A standard header in angle brackets is none of ours.
#include <string>
// Our own header in angle brackets, up into the model: refused.
#include <model/Reaches.h>
