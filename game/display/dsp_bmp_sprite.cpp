// One bitmap sprite: destination rectangle (with zoom about its centre),
// clip moved with the screen offset, draw context, and the family chosen by
// target depth, sprite mode, slot format and second image.
#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

void dsp_Mismatch() { DBG_Log(SJ("画像と画面モードが合いません。")); }

// Arithmetic shift right by 8 (toward minus infinity).
int dsp_Shr8(int64_t v) { return (int)(v >> 8); }

// The family of a plain, zoomed or quad draw of a slot format at a depth;
// null with *mismatch set for a format the depth cannot show, null alone
// for a silent case.
DspBmpFamily dsp_Family(int bpp, int mode, int fmt, const SpriteEntry* s, int secondFmt, bool* mismatch) {
  *mismatch = false;
  const DspFamilies& f = g_DspFamilies;
  if (mode > DSP_MODE_QUAD) return nullptr;
  switch (bpp) {
    case 8:
      // Only the plain 8-bit draw exists; its own arguments are handled by
      // the caller.
      if (fmt != IMG_FMT_B) *mismatch = true;
      return nullptr;
    case 16:
      if (mode == DSP_MODE_PLAIN) {
        if (fmt == IMG_FMT_B) return f.hb;
        if (fmt == IMG_FMT_H) return s->hasSecond ? f.hhh : f.hh;
      } else if (mode == DSP_MODE_ZOOM) {
        if (fmt == IMG_FMT_B) return f.zoomHB;
        if (fmt == IMG_FMT_H) return f.zoomHH;
      } else {
        if (fmt == IMG_FMT_B) return f.poly4HB;
        if (fmt == IMG_FMT_H) return f.poly4HH;
      }
      break;
    case 24:
      if (mode == DSP_MODE_PLAIN) {
        if (fmt == IMG_FMT_B) return f.fb;
        if (fmt == IMG_FMT_F) {
          if (!s->hasSecond) return f.ff;
          return secondFmt == IMG_FMT_F ? f.fff : f.ffb;
        }
        if (fmt == IMG_FMT_T) return s->hasSecond ? f.ftt : f.ft;
      } else if (mode == DSP_MODE_ZOOM) {
        if (fmt == IMG_FMT_B) return f.zoomFB;
        if (fmt == IMG_FMT_F) return f.zoomFF;
        if (fmt == IMG_FMT_T) return f.zoomFT;
      } else {
        if (fmt == IMG_FMT_B) return f.poly4FB;
        if (fmt == IMG_FMT_F) return f.poly4FF;
      }
      break;
    case 32:
      if (mode == DSP_MODE_PLAIN) {
        if (fmt == IMG_FMT_B) return f.tb;
        if (fmt == IMG_FMT_T) return s->hasSecond ? f.ttt : f.tt;
      } else if (mode == DSP_MODE_ZOOM) {
        if (fmt == IMG_FMT_B) return f.zoomTB;
        if (fmt == IMG_FMT_T) return f.zoomTT;
      } else {
        if (fmt == IMG_FMT_B) return f.poly4TB;
        if (fmt == IMG_FMT_T) return f.poly4TT;
      }
      break;
    default: return nullptr;
  }
  *mismatch = true;
  return nullptr;
}

// The format the two-image family of a depth reads its second image in
// (-1: any, the family tells the formats apart itself).
int dsp_SecondFormatRead(DspBmpFamily family) {
  const DspFamilies& f = g_DspFamilies;
  if (family == f.ftt || family == f.ttt) return IMG_FMT_T;
  if (family == f.hhh) return IMG_FMT_H;
  if (family == f.fff) return IMG_FMT_F;
  if (family == f.ffb) return IMG_FMT_B;
  return -1;
}

}  // namespace

int DSP_DrawBmpSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp) {
  ImageSlot* slot = &g_BitmapSlots[s->slot];
  ImageSlot* second = &g_BitmapSlots[s->secondSlot];
  const int fmt = (int)slot->format;
  void* image = DSP_GetRecordImage(slot);
  if ((fmt == IMG_FMT_B || fmt == IMG_FMT_F || fmt == IMG_FMT_T) && !DRW_ImagePixels(fmt, image))
    DBG_Log("moke[%d] ", (int)s->slot);

  // Destination rectangle.
  int x = s->point[0].x, y = s->point[0].y, w = s->w, h = s->h;
  if (s->zoom != 0) {
    const int64_t k = (int64_t)s->zoom + 256;
    const int cx = s->zoomX, cy = s->zoomY;
    const int nx = dsp_Shr8(((int64_t)x - cx) * k) + cx;
    const int nw = dsp_Shr8(((int64_t)x + w - cx) * k) + cx - nx;
    const int ny = dsp_Shr8(((int64_t)y - cy) * k) + cy;
    const int nh = dsp_Shr8(((int64_t)y + h - cy) * k) + cy - ny;
    x = nx, y = ny, w = nw, h = nh;
  }
  x += xoff;
  y += yoff;
  const ClipArea clip = DSP_MovedClip(s->clip, xoff, yoff);
  const SpriteColour& c0 = s->colour[0];

  if (bpp == 8) {
    if (s->mode > DSP_MODE_QUAD) return 1;
    if (fmt != IMG_FMT_B) {
      dsp_Mismatch();
      return 1;
    }
    if (s->mode == DSP_MODE_PLAIN)
      g_DspFamilies.bb((ImageB*)target, x, y, &slot->image8, s->src[0].x,
                       s->src[0].y, s->w, s->h, s->key, &clip, c0.r, c0.g, c0.b, s->blend);
    return 1;
  }

  bool mismatch = false;
  const int secondFmt = (int)second->format;
  DspBmpFamily family = dsp_Family(bpp, s->mode, fmt, s, secondFmt, &mismatch);
  if (mismatch) {
    dsp_Mismatch();
    return 1;
  }
  if (!family) return 1;
  // A second image of a format the family does not read draws nothing.
  if (s->hasSecond && s->mode == DSP_MODE_PLAIN) {
    int wanted = dsp_SecondFormatRead(family);
    if (wanted >= 0 && secondFmt != wanted) return 1;
  }

  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FormatFromBits(bpp), target, x, y, w, h, fmt, image, s->src[0].x, s->src[0].y, s->srcW,
               s->srcH, secondFmt, DSP_GetRecordImage(second), s->src[1].x, s->src[1].y, s->secondW, s->secondH,
               c0.r, c0.g, c0.b, s->key, &clip, s->blend, s->secondBlend, (int)s->flags);
  DRW_SetParamQuad(&ctx, x, y, s->point[1].x + xoff, s->point[1].y + yoff, s->point[2].x + xoff,
                   s->point[2].y + yoff, s->point[3].x + xoff, s->point[3].y + yoff, s->src[0].x, s->src[0].y,
                   s->src[1].x, s->src[1].y, s->src[2].x, s->src[2].y, s->src[3].x, s->src[3].y);
  family(ctx);
  return 1;
}
