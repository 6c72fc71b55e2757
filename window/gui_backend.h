// The backend that shows the window on this platform.
#pragma once

#ifdef _WIN32
#include "win32_backend.h"
using TGuiBackend = TWin32Backend;
#else
#include "wx_backend.h"
using TGuiBackend = TWxBackend;
#endif
