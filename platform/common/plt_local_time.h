// The local time of a host clock reading, shared by the back ends.
#pragma once
#include "platform/plt_clock.h"

// The host's local time now (localtime_r of the real-time clock).
void plt_HostLocalTime(PltLocalTime* out);
