/*
 * Replaces the drawing table g_DspFamilies with functions that only log, so that a test can see
 * which family was chosen and with what values. DspTest_RecordAll installs the table; from then on
 * bitmap, primitive and 8-bit calls are appended to g_DspCalls and text calls, unless text is
 * kept, to g_DspTextCalls, in call order. Nothing here empties the logs or puts the earlier table
 * back, so a test that needs a fresh start or the real drawing afterwards must see to that itself.
 */
#include "tests/support/dsp_recorder.h"

std::vector<DspCall> g_DspCalls;
std::vector<DspTextCall> g_DspTextCalls;
int g_DspTextAnswer = 0;
int g_DspTextEndX = 0, g_DspTextEndY = 0;

namespace {

// The clip is copied by value because the context only points at it, and the caller's rectangle
// may be gone by the time the test looks.
void RecordBmp(const char* name, const DrawContext& c) {
  DspCall call;
  call.name = name;
  call.ctx = c;
  call.target = c.dst;
  // DRW_NO_CLIP is a marker and must not be read through; like null, it leaves hasClip false. The
  // raw pointer is still there in call.ctx.
  if (c.clip && c.clip != DRW_NO_CLIP) {
    call.clip = *c.clip;
    call.hasClip = true;
  }
  g_DspCalls.push_back(call);
}

// Shared end of the primitive entries. The name is copied into the record, so callers may pass the
// c_str() of a temporary string.
void RecordPrim(const char* name, void* t, const ClipArea* clip, std::vector<int> args) {
  DspCall call;
  call.name = name;
  call.target = t;
  call.args = std::move(args);
  if (clip) {
    call.clip = *clip;
    call.hasClip = true;
  }
  g_DspCalls.push_back(call);
}

// The lambda captures nothing, so it converts to the plain function pointer the table holds; n
// must therefore be a literal, written into the body, and each use makes a separate function.
#define DSP_REC(n) [](DrawContext c) -> int { RecordBmp(n, c); return 1; }

// One primitive set whose names carry the depth suffix.
template <char S>
struct PrimRec {
  // PrimRec<'H'>::N("PRM_DrawRect") gives "PRM_DrawRect_H", which tells a test which depth's set
  // was called.
  static std::string N(const char* base) { return std::string(base) + "_" + S; }
  static int Rect(void* t, int x, int y, int w, int h, const ClipArea* c, int r, int g, int b, uint32_t m) {
    RecordPrim(N("PRM_DrawRect").c_str(), t, c, {x, y, w, h, r, g, b, (int)m});
    return 1;
  }
  static int F3(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* c, int r, int g, int b,
                uint32_t m) {
    RecordPrim(N("PRM_DrawF3").c_str(), t, c, {x0, y0, x1, y1, x2, y2, r, g, b, (int)m});
    return 1;
  }
  static int F4(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* c, int r,
                int g, int b, uint32_t m) {
    RecordPrim(N("PRM_DrawF4").c_str(), t, c, {x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, (int)m});
    return 1;
  }
  // The args follow the parameter order with target and clip left out: three corners, then ya with
  // its colour, then yb with its colour, and m last, 15 numbers in all.
  static int Y3(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* c, int ya, int r1, int g1,
                int b1, int yb, int r2, int g2, int b2, uint32_t m) {
    RecordPrim(N("PRM_DrawY3").c_str(), t, c, {x0, y0, x1, y1, x2, y2, ya, r1, g1, b1, yb, r2, g2, b2, (int)m});
    return 1;
  }
  static int Y4(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* c, int ya,
                int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t m) {
    RecordPrim(N("PRM_DrawY4").c_str(), t, c,
               {x0, y0, x1, y1, x2, y2, x3, y3, ya, r1, g1, b1, yb, r2, g2, b2, (int)m});
    return 1;
  }
  // Here each corner is followed at once by its own colour, so corner n starts at args[n * 5], and
  // m is args[15].
  static int G3(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2,
                int y2, int r2, int g2, int b2, const ClipArea* c, uint32_t m) {
    RecordPrim(N("PRM_DrawG3").c_str(), t, c,
               {x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, x2, y2, r2, g2, b2, (int)m});
    return 1;
  }
  static int G4(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2,
                int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3, const ClipArea* c,
                uint32_t m) {
    RecordPrim(N("PRM_DrawG4").c_str(), t, c,
               {x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, x2, y2, r2, g2, b2, x3, y3, r3, g3, b3, (int)m});
    return 1;
  }
  static int FLine(void* t, int x0, int y0, int x1, int y1, const ClipArea* c, int r, int g, int b, uint32_t m) {
    RecordPrim(N("PRM_DrawFLine").c_str(), t, c, {x0, y0, x1, y1, r, g, b, (int)m});
    return 1;
  }
  static int GLine(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                   const ClipArea* c, uint32_t m) {
    RecordPrim(N("PRM_DrawGLine").c_str(), t, c, {x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, (int)m});
    return 1;
  }
  // The one primitive without colour or m: its args hold three numbers.
  static int Shadow(void* t, int x, int y, int d, const ClipArea* c) {
    RecordPrim(N("PRM_DrawShadow").c_str(), t, c, {x, y, d});
    return 1;
  }
  static constexpr DspPrimFamilies kSet = {Rect, F3, F4, Y3, Y4, G3, G4, FLine, GLine, Shadow};
};

// This family takes loose arguments instead of a DrawContext, so of ctx only src is filled in.
// Look for the target in call.target, not in ctx.dst, and for the numbers in args.
int RecordBB(ImageB* t, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key, const ClipArea* clip,
             int r, int g, int b, uint32_t m) {
  DspCall call;
  call.name = "DRW_DrawBMP_BB";
  call.target = t;
  call.ctx.src = src;
  call.args = {x, y, sx, sy, w, h, key, r, g, b, (int)m};
  if (clip) {
    call.clip = *clip;
    call.hasClip = true;
  }
  g_DspCalls.push_back(call);
  return 1;
}

// Stands in for text layout: the caller gets the answer and end position the test set beforehand
// in the g_DspText globals, whatever the text is. Null outputs are skipped, and a null text is
// logged as an empty string.
int RecordText(void* target, int x, int y, int columns, int rows, int charGap, int lineGap, int* outX, int* outY,
               const ClipArea* clip, int size, const char* text, int colour, int shown, int page, int r, int g, int b,
               int alpha, int shadow) {
  // Filled by position, so the order must match the fields of DspTextCall; the {} is the clip
  // copy, set below only when a clip was given.
  DspTextCall c{target, x,      y,     columns,     rows,   charGap, lineGap, outX,  outY,  clip,
                {},     size,   text ? text : "", colour, shown,   page,    r,     g,     b,     alpha, shadow};
  if (clip) c.clip = *clip;
  g_DspTextCalls.push_back(c);
  if (outX) *outX = g_DspTextEndX;
  if (outY) *outY = g_DspTextEndY;
  return g_DspTextAnswer;
}

}  // namespace

// The entries are matched to DspFamilies by position, so a change of order there must be made here
// too, or calls are logged under the wrong name.
void DspTest_RecordAll(bool keepText) {
  DspFamilies f = {
      RecordBB,
      DSP_REC("DRW_DrawBMP_HB"),    DSP_REC("DRW_DrawBMP_HH"),    DSP_REC("DRW_DrawBMP_HHH"),
      DSP_REC("DRW_DrawZOOM_HB"),   DSP_REC("DRW_DrawZOOM_HH"),   DSP_REC("DRW_DrawPOLY4_HB"),
      DSP_REC("DRW_DrawPOLY4_HH"),  DSP_REC("DRW_DrawBMP_FB"),    DSP_REC("DRW_DrawBMP_FF"),
      DSP_REC("DRW_DrawBMP_FFF"),   DSP_REC("DRW_DrawBMP_FFB"),   DSP_REC("DRW_DrawBMP_FT"),
      DSP_REC("DRW_DrawBMP_FTT"),   DSP_REC("DRW_DrawZOOM_FB"),   DSP_REC("DRW_DrawZOOM_FF"),
      DSP_REC("DRW_DrawZOOM_FT"),   DSP_REC("DRW_DrawPOLY4_FB"),  DSP_REC("DRW_DrawPOLY4_FF"),
      DSP_REC("DRW_DrawBMP_TB"),    DSP_REC("DRW_DrawBMP_TT"),    DSP_REC("DRW_DrawBMP_TTT"),
      DSP_REC("DRW_DrawZOOM_TB"),   DSP_REC("DRW_DrawZOOM_TT"),   DSP_REC("DRW_DrawPOLY4_TB"),
      DSP_REC("DRW_DrawPOLY4_TT"),  PrimRec<'H'>::kSet,           PrimRec<'F'>::kSet,
      PrimRec<'T'>::kSet,           RecordText,
  };
  // Keeps the entry installed at this moment, so it has to be read before the table is
  // overwritten; after an earlier full install that entry is RecordText.
  if (keepText) f.text = g_DspFamilies.text;
  g_DspFamilies = f;
}

std::vector<std::string> DspTest_Names() {
  std::vector<std::string> n;
  for (const DspCall& c : g_DspCalls) n.push_back(c.name);
  return n;
}
