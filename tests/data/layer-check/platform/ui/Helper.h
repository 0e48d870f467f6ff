#pragma once
// A helper that windows of several layers share may use the Qt adapters.
#include "platform/qt/Adapter.h"
