// Family BB: the blends, each one read of a 256 x 256 table of screen
// indices. The add, subtract and hard-light tables have the target index
// as their row; the mix table weighs its row by the block number, so the
// picture's index is the row there.
#include "game/render/depths/drw_bb.h"
#include "game/render/depths/drw_bb_walk.h"
#include "game/shell/img_palette.h"

namespace {

// The target index is the row.
int bb_ByTable(const uint8_t* table, ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h,
               int key, const ClipArea* clip) {
  if (!DRW_BB_Check(dst, src)) return 0;
  if (!DRW_BB_Clip(dst, src, &x, &y, &sx, &sy, &w, &h, clip)) return 1;
  if (!table) return 1;
  DRW_BB_Walk(dst, x, y, src, sx, sy, w, h, key,
              [table](uint8_t d, uint8_t s) { return table[(unsigned)d * 256 + s]; });
  return 1;
}

}  // namespace

int DRW_DrawBMP_BB_Alpha(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                         const ClipArea* clip, int toneR, int toneG, int toneB, int level) {
  if (!DRW_BB_Check(dst, src)) return 0;
  if (level <= 0) return 1;
  if (level >= 256) return DRW_DrawBMP_BB_Copy(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB);
  if (!DRW_BB_Clip(dst, src, &x, &y, &sx, &sy, &w, &h, clip)) return 1;
  if (!g_PalBlendTable) return 1;
  const uint8_t* block = g_PalBlendTable + (size_t)(level >> 3) * 65536;
  DRW_BB_Walk(dst, x, y, src, sx, sy, w, h, key,
              [block](uint8_t d, uint8_t s) { return block[(unsigned)s * 256 + d]; });
  return 1;
}

int DRW_DrawBMP_BB_Add(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                       const ClipArea* clip, int, int, int) {
  return bb_ByTable(g_PalAddTable, dst, x, y, src, sx, sy, w, h, key, clip);
}

int DRW_DrawBMP_BB_Sub(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                       const ClipArea* clip, int, int, int) {
  return bb_ByTable(g_PalSubTable, dst, x, y, src, sx, sy, w, h, key, clip);
}

int DRW_DrawBMP_BB_HardLight(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                             const ClipArea* clip, int, int, int) {
  return bb_ByTable(g_PalToneTable, dst, x, y, src, sx, sy, w, h, key, clip);
}
