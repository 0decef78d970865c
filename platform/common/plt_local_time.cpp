/*
 * Splits one reading of the real-time clock into local calendar fields, the milliseconds coming
 * from that same reading so that they belong to the second beside them.
 */
#include "platform/common/plt_local_time.h"
#include <ctime>

void plt_HostLocalTime(PltLocalTime* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  time_t secs = ts.tv_sec;
  if (!localtime_r(&secs, &t)) {
    *out = PltLocalTime{1970, 1, 4, 1, 0, 0, 0, 0};
    return;
  }
  out->year = (uint16_t)(t.tm_year + 1900);
  out->month = (uint16_t)(t.tm_mon + 1);
  out->dayOfWeek = (uint16_t)t.tm_wday;
  out->day = (uint16_t)t.tm_mday;
  out->hour = (uint16_t)t.tm_hour;
  out->minute = (uint16_t)t.tm_min;
  // A leap second (60) is given as 59.
  out->second = (uint16_t)(t.tm_sec > 59 ? 59 : t.tm_sec);
  out->milliseconds = (uint16_t)(ts.tv_nsec / 1000000);
}
