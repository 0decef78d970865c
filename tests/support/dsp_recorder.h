// A family table whose every entry records its call (name, draw context or
// arguments) instead of drawing, for the dispatch and text tests.
#pragma once
#include <string>
#include <vector>

#include "game/display/dsp_dispatch.h"

struct DspCall {
  std::string name;
  DrawContext ctx{};       // bitmap families
  ClipArea clip{};         // the clip the context or primitive pointed at
  bool hasClip = false;
  std::vector<int> args;   // primitives and the 8-bit family: the integer arguments in order
  void* target = nullptr;
};

struct DspTextCall {
  void* target;
  int x, y, columns, rows, charGap, lineGap;
  int* outX;
  int* outY;
  const ClipArea* clipPtr;
  ClipArea clip;
  int size;
  std::string text;
  int colour, shown, page, r, g, b, alpha, shadow;
};

extern std::vector<DspCall> g_DspCalls;
extern std::vector<DspTextCall> g_DspTextCalls;
// What the recorded text family answers, and the end position it writes.
extern int g_DspTextAnswer;
extern int g_DspTextEndX, g_DspTextEndY;

// Installs the recording table (every entry, or the bitmap and primitive
// entries only when keepText is set).
void DspTest_RecordAll(bool keepText = false);
// The recorded names, in order.
std::vector<std::string> DspTest_Names();
