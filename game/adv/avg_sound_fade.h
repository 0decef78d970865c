// The fade arithmetic the music channels and the effect slots share.
#pragma once
#include <cstdint>

// The volume after counter of a steps from start to target:
// ((a - counter) * start + counter * target) / a, truncating toward zero,
// in 64 bits (long fades at full volume overflow 32). For 0 <= counter <= a
// the value lies between start and target.
inline int32_t AVG_FadeStep(int32_t a, int32_t counter, int32_t start, int32_t target) {
  int64_t v = ((int64_t)a - counter) * start + (int64_t)counter * target;
  v /= a;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

inline int32_t AVG_ClampVolume(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : (int32_t)v; }
