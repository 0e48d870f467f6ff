#pragma once
// An adapter that leans on the windows' helpers: refused.
#include "platform/ui/Helper.h"
