// Rectangle clippers: one-to-one blits, blits of two sources, scaled
// blits and plain fills. Each limits the clip to the target first; a null
// clip is the whole picture. Results that cannot be drawn (an empty or
// negative size) give 0.
#include <cstdint>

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

// The clippers work in 64 bits, so that no coordinate or size of a caller,
// however far out, overflows; a value written back that does not fit an
// int is limited to the int range (only results of 0 can hold one).
static int clip_Int(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int)v; }

// a * b / c truncated toward zero, with the product in 128 bits and the
// quotient limited to +-2^62 (only results of 0 can come near it).
static int64_t clip_MulDiv(int64_t a, int64_t b, int64_t c) {
  const __int128 lim = (__int128)1 << 62;
  __int128 q = (__int128)a * b / c;
  return (int64_t)(q < -lim ? -lim : q > lim ? lim : q);
}

// One axis of ClipRect: target side, then source side.
static int clip_Axis64(int64_t& d, int64_t lo, int64_t hi, int64_t& s, int64_t sourceSize, int64_t& n) {
  if (d > hi) return 0;
  if (d + n < lo) return 0;
  if (d < lo) {
    n -= lo - d;
    s += lo - d;
    d = lo;
  }
  if (d + n > hi) n = hi - d;
  if (s > sourceSize || s + n < 0) {
    clip_SourceError();
    return 0;
  }
  if (s < 0) {
    n += s;
    d -= s;
    s = 0;
    clip_SourceError();
  }
  if (s + n > sourceSize) {
    n = sourceSize - s;
    clip_SourceError();
  }
  return 1;
}

static int clip_Axis(int* d, int lo, int hi, int* s, int sourceSize, int* n) {
  int64_t D = *d, S = *s, N = *n;
  int r = clip_Axis64(D, lo, hi, S, sourceSize, N);
  *d = clip_Int(D);
  *s = clip_Int(S);
  *n = clip_Int(N);
  return r;
}

int ClipRect(int* dx, int* dy, int targetW, int targetH, int* sx, int* sy, int sourceW, int sourceH, int* w,
             int* h, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  if (!clip_Axis(dx, b.L, b.R, sx, sourceW, w)) return 0;
  if (!clip_Axis(dy, b.T, b.B, sy, sourceH, h)) return 0;
  if (*w == 0 || *h == 0) return 0;
  const char* me = "ClipRect";
  const int64_t x = *dx, y = *dy, u = *sx, v = *sy, W = *w, H = *h;
  if (x < b.L) clip_Impossible(me);
  if (x + W > b.R) clip_Impossible(me);
  if (y < b.T) clip_Impossible(me);
  if (y + H > b.B) clip_Impossible(me);
  if (u < 0) clip_Impossible(me);
  if (u + W > sourceW) clip_Impossible(me);
  if (v < 0) clip_Impossible(me);
  if (v + H > sourceH) clip_Impossible(me);
  return W > 0 && H > 0;
}

// One axis of ClipRectS2: both blocks share the target origin.
static int clip_AxisS2_64(int64_t& d, int64_t lo, int64_t hi, int64_t* s, const int64_t* size, int64_t* n) {
  if (d > hi) return 0;
  if (d + n[0] < lo || d + n[1] < lo) return 0;
  if (d < lo) {
    int64_t k = lo - d;
    for (int i = 0; i < 2; i++) {
      n[i] -= k;
      s[i] += k;
    }
    d = lo;
  }
  for (int i = 0; i < 2; i++)
    if (d + n[i] > hi) n[i] = hi - d;
  if (s[0] > size[0] || s[0] + n[0] < 0 || s[1] > size[1] || s[1] + n[1] < 0) {
    clip_SourceError();
    return 0;
  }
  for (int i = 0; i < 2; i++) {
    if (s[i] < 0) {
      n[i] += s[i];
      s[i] = 0;
      clip_SourceError();
    }
    if (s[i] + n[i] > size[i]) {
      n[i] = size[i] - s[i];
      clip_SourceError();
    }
  }
  return 1;
}

static int clip_AxisS2(int* d, int lo, int hi, int* s1, int size1, int* n1, int* s2, int size2, int* n2) {
  int64_t D = *d, s[2] = {*s1, *s2}, n[2] = {*n1, *n2};
  const int64_t size[2] = {size1, size2};
  int r = clip_AxisS2_64(D, lo, hi, s, size, n);
  *d = clip_Int(D);
  *s1 = clip_Int(s[0]);
  *s2 = clip_Int(s[1]);
  *n1 = clip_Int(n[0]);
  *n2 = clip_Int(n[1]);
  return r;
}

int ClipRectS2(int* dx, int* dy, int targetW, int targetH, int* s1x, int* s1y, int source1W, int source1H,
               int* w1, int* h1, int* s2x, int* s2y, int source2W, int source2H, int* w2, int* h2,
               const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  if (!clip_AxisS2(dx, b.L, b.R, s1x, source1W, w1, s2x, source2W, w2)) return 0;
  if (!clip_AxisS2(dy, b.T, b.B, s1y, source1H, h1, s2y, source2H, h2)) return 0;
  if (*w1 == 0 || *h1 == 0 || *w2 == 0 || *h2 == 0) return 0;
  const char* me = "ClipRectS2";
  const int64_t x = *dx, y = *dy, W1 = *w1, H1 = *h1, W2 = *w2, H2 = *h2;
  const int64_t u1 = *s1x, v1 = *s1y, u2 = *s2x, v2 = *s2y;
  if (x < b.L) clip_Impossible(me);
  if (x + W1 > b.R) clip_Impossible(me);
  if (x + W2 > b.R) clip_Impossible(me);
  if (y < b.T) clip_Impossible(me);
  if (y + H1 > b.B) clip_Impossible(me);
  if (y + H2 > b.B) clip_Impossible(me);
  if (u1 < 0 || u1 + W1 > source1W) clip_Impossible(me);
  if (v1 < 0 || v1 + H1 > source1H) clip_Impossible(me);
  if (u2 < 0 || u2 + W2 > source2W) clip_Impossible(me);
  if (v2 < 0 || v2 + H2 > source2H) clip_Impossible(me);
  return W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
}

// One axis of ClipRectZ: the target cuts move the source in proportion;
// the remainder of a left or top cut goes to the stepper.
struct ZoomAxis {
  int64_t s, sn, d, dn, rem;
};

static void clip_AxisZ(ZoomAxis& a, int64_t lo, int64_t hi) {
  const int64_t d0 = a.d, dn0 = a.dn, sn0 = a.sn;
  if (d0 < lo) {
    // The caller has refused d0 + dn0 < lo, so the cut is at most dn0
    // columns and dn0 is positive.
    int64_t k = (lo - d0) * sn0;
    a.sn -= k / dn0;
    a.s += k / dn0;
    a.rem = k % dn0;
    a.dn -= lo - d0;
    a.d = lo;
  }
  if (d0 + dn0 > hi) {
    int64_t over = d0 + dn0 - hi;
    a.sn -= clip_MulDiv(over, sn0, dn0);
    a.dn -= over;
  }
}

static int clip_OverhangZ(ZoomAxis& a, int64_t sourceSize) {
  if (a.sn <= 0 || a.dn <= 0) return 0;
  if (a.s < 0) {
    a.d -= clip_MulDiv(a.dn, a.s, a.sn);
    a.dn = clip_MulDiv(a.s + a.sn, a.dn, a.sn);
    a.sn = a.s + a.sn;
    a.s = 0;
  }
  if (a.sn <= 0) return 0;
  if (a.s + a.sn > sourceSize) {
    a.dn -= clip_MulDiv(a.s + a.sn - sourceSize, a.dn, a.sn);
    a.sn = sourceSize - a.s;
  }
  return 1;
}

static void clip_StoreZ(const ZoomAxis& a, int* s, int* sn, int* d, int* dn, int* rem) {
  *s = clip_Int(a.s);
  *sn = clip_Int(a.sn);
  *d = clip_Int(a.d);
  *dn = clip_Int(a.dn);
  *rem = clip_Int(a.rem);
}

int ClipRectZ(int* sx, int* sy, int* sw, int* sh, int* dx, int* dy, int* dw, int* dh, int* remX, int* remY,
              int targetW, int targetH, int sourceW, int sourceH, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  *remX = 0;
  *remY = 0;
  ZoomAxis ax = {*sx, *sw, *dx, *dw, 0}, ay = {*sy, *sh, *dy, *dh, 0};
  if (ax.d > b.R || ay.d > b.B || ax.d + ax.dn < b.L || ay.d + ay.dn < b.T) return 0;
  clip_AxisZ(ax, b.L, b.R);
  clip_AxisZ(ay, b.T, b.B);
  int r = clip_OverhangZ(ax, sourceW) && clip_OverhangZ(ay, sourceH);
  clip_StoreZ(ax, sx, sw, dx, dw, remX);
  clip_StoreZ(ay, sy, sh, dy, dh, remY);
  if (!r) return 0;
  if (ax.sn == 0 || ay.sn == 0 || ax.dn == 0 || ay.dn == 0) return 0;
  const char* me = "ClipRectZ";
  if (ax.d < b.L) clip_Impossible(me);
  if (ax.d + ax.dn > b.R) clip_Impossible(me);
  if (ay.d < b.T) clip_Impossible(me);
  if (ay.d + ay.dn > b.B) clip_Impossible(me);
  return ax.sn > 0 && ay.sn > 0 && ax.dn > 0 && ay.dn > 0;
}

int ClipRect2(int* x, int* y, int* w, int* h, int targetW, int targetH, const ClipArea* clip) {
  ClipBox b = clip_Box(clip, targetW, targetH);
  int64_t X = *x, Y = *y, W = *w, H = *h;
  int r = 1;
  if (X > b.R || X + W < b.L) {
    r = 0;
  } else {
    if (X < b.L) {
      W -= b.L - X;
      X = b.L;
    }
    if (X + W > b.R) W = b.R - X;
    if (Y > b.B || Y + H < b.T) {
      r = 0;
    } else {
      if (Y < b.T) {
        H -= b.T - Y;
        Y = b.T;
      }
      if (Y + H > b.B) H = b.B - Y;
    }
  }
  *x = clip_Int(X);
  *y = clip_Int(Y);
  *w = clip_Int(W);
  *h = clip_Int(H);
  if (!r || W <= 0 || H <= 0) return 0;
  const char* me = "ClipRect2";
  if (X < b.L) clip_Impossible(me);
  if (X + W > b.R) clip_Impossible(me);
  if (Y < b.T) clip_Impossible(me);
  if (Y + H > b.B) clip_Impossible(me);
  return 1;
}
