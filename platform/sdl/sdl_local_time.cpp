// The local time on the real back end: the host's clock.
#include "platform/common/plt_local_time.h"

void PLT_GetLocalTime(PltLocalTime* out) { plt_HostLocalTime(out); }
