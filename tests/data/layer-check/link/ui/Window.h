#pragma once
// A window of the link may use the Qt adapters.
#include "platform/qt/Adapter.h"
// ... and the helpers windows share, here in angle brackets.
#include <platform/ui/Helper.h>
