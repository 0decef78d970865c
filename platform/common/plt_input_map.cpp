// Coordinate mapping between the window and the 640x480 client picture,
// and the wheel in whole units of 120 per notch.
#include "platform/plt_input.h"
#include <cmath>
#include <cstdint>

// Scales points between a window view and the 640x480 picture, and turns wheel notches into whole
// units. Window to client rounds down and client to window rounds up, so in a view at least
// 640x480 a client point survives the round trip: at width 960, 1 goes to 2 and back to 1.
static int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // Division truncates towards zero; without this step, points just left of the picture would map
  // to 0, inside it.
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return (int)q;
}

static int CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

void PLT_WindowToClient(const PltClientView& view, int wx, int wy, int* cx, int* cy) {
  int w = view.width > 0 ? view.width : 640;
  int h = view.height > 0 ? view.height : 480;
  *cx = FloorDiv((int64_t)(wx - view.originX) * 640, w);
  *cy = FloorDiv((int64_t)(wy - view.originY) * 480, h);
}

void PLT_ClientToWindow(const PltClientView& view, int cx, int cy, int* wx, int* wy) {
  int w = view.width > 0 ? view.width : 640;
  int h = view.height > 0 ? view.height : 480;
  *wx = view.originX + CeilDiv((int64_t)cx * w, 640);
  *wy = view.originY + CeilDiv((int64_t)cy * h, 480);
}

int PLT_WheelUnits(PltWheelAccum* acc, float notches, int flipped) {
  if (!std::isfinite(notches)) return 0;
  double units = (double)notches * 120.0;
  if (flipped) units = -units;
  units += acc->remainder;
  double whole = std::trunc(units);
  if (whole > 32767.0) whole = 32767.0;
  if (whole < -32768.0) whole = -32768.0;
  // The fraction waits for the next call.
  acc->remainder = units - whole;
  if (std::fabs(acc->remainder) >= 1.0) acc->remainder = 0.0;
  return (int)whole;
}
