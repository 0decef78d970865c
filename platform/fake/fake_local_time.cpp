// The local time on the fake back end: the scripted one, else the host's.
#include "platform/common/plt_local_time.h"
#include "platform/fake/fake_control.h"

namespace {
bool s_Scripted = false;
PltLocalTime s_Time;
}  // namespace

void FakeSetLocalTime(const PltLocalTime& t) {
  s_Time = t;
  s_Scripted = true;
}

void FakeClearLocalTime() { s_Scripted = false; }

void PLT_GetLocalTime(PltLocalTime* out) {
  if (s_Scripted) *out = s_Time;
  else plt_HostLocalTime(out);
}
