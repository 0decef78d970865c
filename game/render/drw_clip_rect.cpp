// Rectangle clippers: one-to-one blits, blits of two sources, scaled
// blits and plain fills. Each limits the clip to the target first; a null
// clip is the whole picture. Results that cannot be drawn (an empty or
// negative size) give 0.
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

const ClipArea g_DefaultClip = {0, 0, 640, 480};

struct ClipBox {
  int L, T, R, B;
};

// The clip limited to the target. The no-clip value limits to the target
// alone (the dispatchers skip the clippers for it; this keeps a stray call
// harmless).
static ClipBox clip_Box(const ClipArea* clip, int targetW, int targetH) {
  if (clip == DRW_NO_CLIP) return {0, 0, targetW, targetH};
  const ClipArea* c = clip ? clip : &g_DefaultClip;
  ClipBox b;
  b.L = c->left > 0 ? c->left : 0;
  b.T = c->top > 0 ? c->top : 0;
  b.R = c->right < targetW ? c->right : targetW;
  b.B = c->bottom < targetH ? c->bottom : targetH;
  return b;
}

static void clip_SourceError() { DBG_Log(SJ("画像領域指定エラー\n")); }
static void clip_Impossible(const char* who) { DBG_Log(SJ("まぢデスか？(%s)\n"), who); }

// One axis of ClipRect: target side, then source side.
static int clip_Axis(int* d, int lo, int hi, int* s, int sourceSize, int* n) {
  if (*d > hi) return 0;
  if (*d + *n < lo) return 0;
  if (*d < lo) {
    *n -= lo - *d;
    *s += lo - *d;
    *d = lo;
  }
  if (*d + *n > hi) *n = hi - *d;
  if (*s > sourceSize || *s + *n < 0) {
    clip_SourceError();
    return 0;
  }
  if (*s < 0) {
    *n += *s;
    *d -= *s;
    *s = 0;
    clip_SourceError();
  }
  if (*s + *n > sourceSize) {
    *n = sourceSize - *s;
    clip_SourceError();
  }
  return 1;
}

int ClipRect(int* dx, int* dy, int targetW, int targetH, int* sx, int* sy, int sourceW, int sourceH, int* w,
             int* h, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  if (!clip_Axis(dx, b.L, b.R, sx, sourceW, w)) return 0;
  if (!clip_Axis(dy, b.T, b.B, sy, sourceH, h)) return 0;
  if (*w == 0 || *h == 0) return 0;
  const char* me = "ClipRect";
  if (*dx < b.L) clip_Impossible(me);
  if (*dx + *w > b.R) clip_Impossible(me);
  if (*dy < b.T) clip_Impossible(me);
  if (*dy + *h > b.B) clip_Impossible(me);
  if (*sx < 0) clip_Impossible(me);
  if (*sx + *w > sourceW) clip_Impossible(me);
  if (*sy < 0) clip_Impossible(me);
  if (*sy + *h > sourceH) clip_Impossible(me);
  return *w > 0 && *h > 0;
}

// One axis of ClipRectS2: both blocks share the target origin.
static int clip_AxisS2(int* d, int lo, int hi, int* s1, int size1, int* n1, int* s2, int size2, int* n2) {
  if (*d > hi) return 0;
  if (*d + *n1 < lo || *d + *n2 < lo) return 0;
  if (*d < lo) {
    int k = lo - *d;
    *n1 -= k;
    *n2 -= k;
    *s1 += k;
    *s2 += k;
    *d = lo;
  }
  if (*d + *n1 > hi) *n1 = hi - *d;
  if (*d + *n2 > hi) *n2 = hi - *d;
  if (*s1 > size1 || *s1 + *n1 < 0 || *s2 > size2 || *s2 + *n2 < 0) {
    clip_SourceError();
    return 0;
  }
  int* ss[2] = {s1, s2};
  int* nn[2] = {n1, n2};
  int sizes[2] = {size1, size2};
  for (int i = 0; i < 2; i++) {
    if (*ss[i] < 0) {
      *nn[i] += *ss[i];
      *ss[i] = 0;
      clip_SourceError();
    }
    if (*ss[i] + *nn[i] > sizes[i]) {
      *nn[i] = sizes[i] - *ss[i];
      clip_SourceError();
    }
  }
  return 1;
}

int ClipRectS2(int* dx, int* dy, int targetW, int targetH, int* s1x, int* s1y, int source1W, int source1H,
               int* w1, int* h1, int* s2x, int* s2y, int source2W, int source2H, int* w2, int* h2,
               const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  if (!clip_AxisS2(dx, b.L, b.R, s1x, source1W, w1, s2x, source2W, w2)) return 0;
  if (!clip_AxisS2(dy, b.T, b.B, s1y, source1H, h1, s2y, source2H, h2)) return 0;
  if (*w1 == 0 || *h1 == 0 || *w2 == 0 || *h2 == 0) return 0;
  const char* me = "ClipRectS2";
  if (*dx < b.L) clip_Impossible(me);
  if (*dx + *w1 > b.R) clip_Impossible(me);
  if (*dx + *w2 > b.R) clip_Impossible(me);
  if (*dy < b.T) clip_Impossible(me);
  if (*dy + *h1 > b.B) clip_Impossible(me);
  if (*dy + *h2 > b.B) clip_Impossible(me);
  if (*s1x < 0 || *s1x + *w1 > source1W) clip_Impossible(me);
  if (*s1y < 0 || *s1y + *h1 > source1H) clip_Impossible(me);
  if (*s2x < 0 || *s2x + *w2 > source2W) clip_Impossible(me);
  if (*s2y < 0 || *s2y + *h2 > source2H) clip_Impossible(me);
  return *w1 > 0 && *h1 > 0 && *w2 > 0 && *h2 > 0;
}

// One axis of ClipRectZ: the target cuts move the source in proportion;
// the remainder of a left or top cut goes to the stepper.
static int clip_AxisZ(int* s, int* sn, int* d, int* dn, int* rem, int lo, int hi) {
  int d0 = *d, dn0 = *dn, sn0 = *sn;
  if (d0 < lo) {
    int64_t k = (int64_t)(lo - d0) * sn0;
    *sn -= (int)(k / dn0);
    *s += (int)(k / dn0);
    *rem = (int)(k % dn0);
    *dn -= lo - d0;
    *d = lo;
  }
  if (d0 + dn0 > hi) {
    int over = d0 + dn0 - hi;
    *sn -= (int)(((int64_t)over * sn0) / dn0);
    *dn -= over;
  }
  return 1;
}

static int clip_OverhangZ(int* s, int* sn, int* d, int* dn, int sourceSize) {
  if (*sn <= 0 || *dn <= 0) return 0;
  if (*s < 0) {
    *d -= (int)(((int64_t)*dn * *s) / *sn);
    *dn = (int)(((int64_t)(*s + *sn) * *dn) / *sn);
    *sn = *s + *sn;
    *s = 0;
  }
  if (*sn <= 0) return 0;
  if (*s + *sn > sourceSize) {
    *dn -= (int)(((int64_t)(*s + *sn - sourceSize) * *dn) / *sn);
    *sn = sourceSize - *s;
  }
  return 1;
}

int ClipRectZ(int* sx, int* sy, int* sw, int* sh, int* dx, int* dy, int* dw, int* dh, int* remX, int* remY,
              int targetW, int targetH, int sourceW, int sourceH, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  *remX = 0;
  *remY = 0;
  if (*dx > b.R || *dy > b.B || *dx + *dw < b.L || *dy + *dh < b.T) return 0;
  clip_AxisZ(sx, sw, dx, dw, remX, b.L, b.R);
  clip_AxisZ(sy, sh, dy, dh, remY, b.T, b.B);
  if (!clip_OverhangZ(sx, sw, dx, dw, sourceW)) return 0;
  if (!clip_OverhangZ(sy, sh, dy, dh, sourceH)) return 0;
  if (*sw == 0 || *sh == 0 || *dw == 0 || *dh == 0) return 0;
  const char* me = "ClipRectZ";
  if (*dx < b.L) clip_Impossible(me);
  if (*dx + *dw > b.R) clip_Impossible(me);
  if (*dy < b.T) clip_Impossible(me);
  if (*dy + *dh > b.B) clip_Impossible(me);
  return *sw > 0 && *sh > 0 && *dw > 0 && *dh > 0;
}

int ClipRect2(int* x, int* y, int* w, int* h, int targetW, int targetH, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  if (*x > b.R || *x + *w < b.L) return 0;
  if (*x < b.L) {
    *w -= b.L - *x;
    *x = b.L;
  }
  if (*x + *w > b.R) *w = b.R - *x;
  if (*y > b.B || *y + *h < b.T) return 0;
  if (*y < b.T) {
    *h -= b.T - *y;
    *y = b.T;
  }
  if (*y + *h > b.B) *h = b.B - *y;
  if (*w <= 0 || *h <= 0) return 0;
  const char* me = "ClipRect2";
  if (*x < b.L) clip_Impossible(me);
  if (*x + *w > b.R) clip_Impossible(me);
  if (*y < b.T) clip_Impossible(me);
  if (*y + *h > b.B) clip_Impossible(me);
  return 1;
}
