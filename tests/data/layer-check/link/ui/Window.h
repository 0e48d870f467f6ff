#pragma once
// A window of the link may use the Qt adapters.
#include "platform/qt/Adapter.h"
