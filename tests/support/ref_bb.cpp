// Reference model of family BB.
#include "tests/support/ref_bb.h"

#include <algorithm>

#include "tests/support/ref_model.h"

namespace ref {

namespace {

// Channel 0 is blue, 1 green and 2 red, following the B, G, R, x byte order of the palette words.
int Chan(uint32_t c, int k) { return (int)((c >> (8 * k)) & 255); }

// One channel toned by a level, kept at 5 bits.
int ToneTo5(int v, int l) { return l < 128 ? v * l / 1024 : ((255 - v) * (l - 128) / 128 + v) / 8; }

}  // namespace

int ScreenPal::Nearest5(int r5, int g5, int b5) const {
  // One slot for each of the 32 * 32 * 32 cells, with -1 for a cell not asked yet. Answers depend
  // on bgrx and are not dropped here, so the memo must be emptied if the palette changes.
  if (memo.empty()) memo.assign(32768, -1);
  int16_t& m = memo[r5 * 1024 + g5 * 32 + b5];
  if (m >= 0) return m;
  int r = 8 * r5, g = 8 * g5, b = 8 * b5;
  int best = 0;
  long bestD = -1;
  for (int i = 0; i < 256; i++) {
    long dr = Chan(bgrx[i], 2) - r, dg = Chan(bgrx[i], 1) - g, db = Chan(bgrx[i], 0) - b;
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) bestD = d, best = i;
  }
  m = (int16_t)best;
  return best;
}

int DrawBB(PicIdx& dst, const PicIdx& src, const uint32_t* ownPal, const ScreenPal& screen, const BlitBB& b) {
  const int mode = (int)(b.modeWord & 0xFFFF);
  // The high half of the mode word is the level. Capping it at 256 lets the mode 10 test below
  // treat any larger level as a full copy.
  const int level = std::min((int)(b.modeWord >> 16), 256);
  const int tr = std::clamp(b.toneR, 0, 255), tg = std::clamp(b.toneG, 0, 255), tb = std::clamp(b.toneB, 0, 255);
  const bool neutral = tr == 128 && tg == 128 && tb == 128;
  // No clipping is cut to the target all the same.
  ClipArea c = Limit(b.clip == DRW_NO_CLIP ? nullptr : b.clip, dst.w, dst.h);
  // Limit reads a null clip as 640x480, so the unclipped case replaces its answer with the whole
  // target.
  if (b.clip == DRW_NO_CLIP) c = {0, 0, dst.w, dst.h};

  // Which pixels of the rectangle lie in the clip, the target and the picture.
  bool any = false;
  auto inside = [&](int i, int j) {
    int tx = b.x + i, ty = b.y + j, ux = b.sx + i, uy = b.sy + j;
    return tx >= c.left && tx < c.right && ty >= c.top && ty < c.bottom && tx >= 0 && ty >= 0 && tx < dst.w &&
           ty < dst.h && ux >= 0 && uy >= 0 && ux < src.w && uy < src.h;
  };
  for (int j = 0; j < b.h && !any; j++)
    for (int i = 0; i < b.w && !any; i++) any = inside(i, j);
  // 0 means that no pixel overlaps. Once one does, the result is 1, even if the rule draws nothing
  // or the key skips every pixel.
  if (!any) return 0;

  // Modes not named below stay COPY. Mode 256 draws only with a neutral tone, and mode 10 turns
  // into nothing at level 0 and COPY at level 256.
  enum { COPY, ADD, SUB, HARD, MIX, REMAP, NONE } rule = COPY;
  if (mode == 1) rule = ADD;
  else if (mode == 3) rule = SUB;
  else if (mode == 4) rule = HARD;
  else if (mode == 256) rule = neutral ? REMAP : NONE;
  else if (mode == 10) rule = level == 0 ? NONE : level == 256 ? COPY : MIX;
  // Without the screen's tables only the untoned copy draws.
  if (!screen.tables && !(rule == COPY && neutral)) rule = NONE;
  if (rule == NONE) return 1;

  const uint32_t* P = screen.bgrx;
  for (int j = 0; j < b.h; j++)
    for (int i = 0; i < b.w; i++) {
      if (!inside(i, j)) continue;
      const int s = src.At(b.sx + i, b.sy + j);
      if (s == b.key) continue;
      uint8_t& out = dst.At(b.x + i, b.y + j);
      const int d = out;
      // Both indices are looked up in the screen palette. Only REMAP reads ownPal, so the other
      // rules do not need it.
      const uint32_t S = P[s], D = P[d];
      switch (rule) {
        case COPY:
          // An untoned copy keeps the index itself. Going through the search could change it,
          // because the colour would first be cut to 5 bits.
          if (neutral) out = (uint8_t)s;
          else out = (uint8_t)screen.Nearest5(ToneTo5(Chan(S, 2), tr), ToneTo5(Chan(S, 1), tg), ToneTo5(Chan(S, 0), tb));
          break;
        case REMAP: {
          const uint32_t O = ownPal[s];
          out = (uint8_t)screen.Nearest5(Chan(O, 2) / 8, Chan(O, 1) / 8, Chan(O, 0) / 8);
          break;
        }
        case ADD:
          // Saturation comes before the division to keep the cell within 0 to 31: 200 + 100
          // becomes 255 / 8 = 31, while 300 / 8 = 37 would be out of range.
          out = (uint8_t)screen.Nearest5(std::min(Chan(D, 2) + Chan(S, 2), 255) / 8,
                                         std::min(Chan(D, 1) + Chan(S, 1), 255) / 8,
                                         std::min(Chan(D, 0) + Chan(S, 0), 255) / 8);
          break;
        case SUB:
          out = (uint8_t)screen.Nearest5(std::max(Chan(D, 2) - Chan(S, 2), 0) / 8,
                                         std::max(Chan(D, 1) - Chan(S, 1), 0) / 8,
                                         std::max(Chan(D, 0) - Chan(S, 0), 0) / 8);
          break;
        case HARD: {
          // The target's colour toned with the picture's channels as levels.
          const uint32_t T = ToneColorT(D, Chan(S, 2), Chan(S, 1), Chan(S, 0));
          out = (uint8_t)screen.Nearest5(Chan(T, 2) / 8, Chan(T, 1) / 8, Chan(T, 0) / 8);
          break;
        }
        case MIX: {
          // a/32 of the picture's colour, (32 - a)/32 of the target's.
          const int a = level / 8, n = 32 - a;
          // Dividing by 256 covers the 32 weights and the cut to 5 bits at once. At level 128, 200
          // over 100 gives (16 * 200 + 16 * 100) / 256 = 18.
          out = (uint8_t)screen.Nearest5((a * Chan(S, 2) + n * Chan(D, 2)) / 256, (a * Chan(S, 1) + n * Chan(D, 1)) / 256,
                                         (a * Chan(S, 0) + n * Chan(D, 0)) / 256);
          break;
        }
        default: break;
      }
    }
  return 1;
}

}  // namespace ref
