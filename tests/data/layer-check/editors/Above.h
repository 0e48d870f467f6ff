#pragma once
#include "platform/qt/Adapter.h"
