// Helpers of the renderer tests: records over reference pictures, and the
// log lines a draw leaves.
#pragma once
#include <string>

#include "game/render/render.h"
#include "tests/support/ref_blend.h"

namespace ref {

inline ImageF AsImageF(Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }
inline ImageT AsImageT(Pic& p) { return ImageT{p.px.data(), p.w, p.h}; }

// Collects what the diagnostics log while it lives: the debug-output lines
// and stderr, as UTF-8.
struct LogCapture {
  LogCapture();
  ~LogCapture();
  // Everything logged since construction (stops capturing stderr).
  std::string Text();
  size_t lines0;
  bool open;
  std::string done;
};

}  // namespace ref
