// The row kernels of the drawing fast paths (drw_fast.h), written once with
// Highway and compiled for each instruction set it knows; the best one the
// processor runs is chosen at the first call.
//
// Exactness: every table the plain loops read here has a closed form of
// products and shifts on bytes, computed in 16-bit lanes:
//   A[a][v] = (a * v) >> 8 for a, v <= 255 (the product fits 16 bits);
//   T[L][v] = (v * L) >> 7 below 128, v + ((255 - v) * (L - 128) >> 7) above;
//   min(255, x + y) and max(0, x - y) are the saturating byte operations.
// A weight of 256 has no byte lane: the callers never pass one (the loops
// treat level 256 as a copy), and a kernel asked for one declines.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "game/render/drw_fast.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstring>

#include "game/render/drw_fast.h"

HWY_BEFORE_NAMESPACE();
namespace drw_fast {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// The one-lane build (a processor without SSSE3) has no kernels: the plain
// loops draw everything.
size_t AddBytes(uint8_t*, const uint8_t*, size_t) { return 0; }
size_t SubBytes(uint8_t*, const uint8_t*, size_t) { return 0; }
size_t AlphaBytes(uint8_t*, const uint8_t*, size_t, int) { return 0; }
size_t Copy3(uint8_t*, const uint8_t*, size_t, int, const DrwVecTone&) { return 0; }
size_t FtRow(uint8_t*, const uint8_t*, size_t, int, int, const DrwVecTone&) { return 0; }
size_t CrossRow(uint8_t*, const uint8_t*, const uint8_t*, size_t, int, int, bool) { return 0; }
size_t RectAlpha(uint8_t*, size_t, int, const uint8_t*, int) { return 0; }
size_t RectAdd(uint8_t*, size_t, int, const uint8_t*) { return 0; }
size_t GlyphRow(uint8_t*, int, const uint8_t*, size_t, const uint8_t*, const uint8_t*) { return 0; }
size_t Pixels() { return 1; }
#else

using D8 = hn::ScalableTag<uint8_t>;
using V8 = hn::Vec<D8>;

// (a * b) >> 8 per byte lane, a and b bytes: even and odd lanes are
// multiplied apart in 16-bit lanes.
template <class D, class V>
HWY_INLINE V MulShr8(D d, V a, V b) {
  const hn::Repartition<uint16_t, D> dw;
  const auto lowMask = hn::Set(dw, 0x00FF);
  const auto a16 = hn::BitCast(dw, a), b16 = hn::BitCast(dw, b);
  const auto even = hn::Mul(hn::And(a16, lowMask), hn::And(b16, lowMask));
  const auto odd = hn::Mul(hn::ShiftRight<8>(a16), hn::ShiftRight<8>(b16));
  return hn::BitCast(d, hn::Or(hn::ShiftRight<8>(even), hn::And(odd, hn::Set(dw, 0xFF00))));
}

// (a * b) >> 7 per byte lane for products below 32768 (b <= 127).
template <class D, class V>
HWY_INLINE V MulShr7(D d, V a, V b) {
  const hn::Repartition<uint16_t, D> dw;
  const auto lowMask = hn::Set(dw, 0x00FF);
  const auto a16 = hn::BitCast(dw, a), b16 = hn::BitCast(dw, b);
  const auto even = hn::Mul(hn::And(a16, lowMask), hn::And(b16, lowMask));
  const auto odd = hn::Mul(hn::ShiftRight<8>(a16), hn::ShiftRight<8>(b16));
  return hn::BitCast(d, hn::Or(hn::ShiftRight<7>(even), hn::And(hn::ShiftLeft<1>(odd), hn::Set(dw, 0xFF00))));
}

// g_ToneTable[level][v], level 0..255.
template <class D, class V>
HWY_INLINE V Tone(D d, V v, int level) {
  if (level == 128) return v;
  if (level < 128) return MulShr7(d, v, hn::Set(d, (uint8_t)level));
  return hn::Add(v, MulShr7(d, hn::Not(v), hn::Set(d, (uint8_t)(level - 128))));
}

// Four quarters of a byte vector as 32-bit lanes, and back (saturated).
using DQ = hn::Half<hn::Half<D8>>;
using DI = hn::Rebind<int32_t, DQ>;
using DF = hn::Rebind<float, DQ>;
HWY_INLINE hn::Vec<DI> Quarter(V8 v, int k) {
  const hn::Half<D8> dh;
  const auto h = k < 2 ? hn::LowerHalf(dh, v) : hn::UpperHalf(dh, v);
  return hn::PromoteTo(DI(), (k & 1) ? hn::UpperHalf(DQ(), h) : hn::LowerHalf(DQ(), h));
}
HWY_INLINE V8 FromQuarters(hn::Vec<DI> q0, hn::Vec<DI> q1, hn::Vec<DI> q2, hn::Vec<DI> q3) {
  const hn::Half<D8> dh;
  const DQ dq;
  return hn::Combine(D8(), hn::Combine(dh, hn::DemoteTo(dq, q3), hn::DemoteTo(dq, q2)),
                     hn::Combine(dh, hn::DemoteTo(dq, q1), hn::DemoteTo(dq, q0)));
}

// g_UnpremulTable[a][v] = min(255, v * 256 / (a + 1)), by one float
// division per byte: numerator and divisor are exact in float, the quotient
// is correctly rounded, and a quotient below 65536 with a divisor up to 256
// is never rounded across an integer, so its truncation is the integer
// quotient. `den` holds a + 1 of each quarter.
HWY_INLINE V8 Unpremul(V8 v, const hn::Vec<DF>* den) {
  const DI di;
  const DF df;
  hn::Vec<DI> q[4];
  for (int k = 0; k < 4; ++k) {
    const auto n = hn::ConvertTo(df, hn::ShiftLeft<8>(Quarter(v, k)));
    q[k] = hn::Min(hn::ConvertTo(di, hn::Div(n, den[k])), hn::Set(di, 255));
  }
  return FromQuarters(q[0], q[1], q[2], q[3]);
}

// The colour of a toned premultiplied pixel: T[tone][P[a][s]].
HWY_INLINE void TonedColour(D8 d8, V8& b, V8& g, V8& r, V8 a, const DrwVecTone& tone) {
  hn::Vec<DF> den[4];
  for (int k = 0; k < 4; ++k) den[k] = hn::ConvertTo(DF(), hn::Add(Quarter(a, k), hn::Set(DI(), 1)));
  b = Tone(d8, Unpremul(b, den), tone.level[0]);
  g = Tone(d8, Unpremul(g, den), tone.level[1]);
  r = Tone(d8, Unpremul(r, den), tone.level[2]);
}

size_t AddBytes(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s, size_t n) {
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  size_t i = 0;
  for (; i + N <= n; i += N) hn::StoreU(hn::SaturatedAdd(hn::LoadU(d8, d + i), hn::LoadU(d8, s + i)), d8, d + i);
  return i;
}

size_t SubBytes(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s, size_t n) {
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  size_t i = 0;
  for (; i + N <= n; i += N) hn::StoreU(hn::SaturatedSub(hn::LoadU(d8, d + i), hn::LoadU(d8, s + i)), d8, d + i);
  return i;
}

size_t AlphaBytes(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s, size_t n, int level) {
  if (level < 1 || level > 255) return 0;
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  const V8 ws = hn::Set(d8, (uint8_t)level), wd = hn::Set(d8, (uint8_t)(256 - level));
  size_t i = 0;
  for (; i + N <= n; i += N) {
    const V8 vs = hn::LoadU(d8, s + i), vd = hn::LoadU(d8, d + i);
    hn::StoreU(hn::Add(MulShr8(d8, vs, ws), MulShr8(d8, vd, wd)), d8, d + i);
  }
  return i;
}

size_t Copy3(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s, size_t w, int key, const DrwVecTone& tone) {
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  const bool keyed = key >= 0;
  const V8 kb = hn::Set(d8, (uint8_t)(key & 0xFF)), kg = hn::Set(d8, (uint8_t)((key >> 8) & 0xFF)),
           kr = hn::Set(d8, (uint8_t)((key >> 16) & 0xFF));
  size_t i = 0;
  for (; i + N <= w; i += N) {
    V8 b, g, r;
    hn::LoadInterleaved3(d8, s + 3 * i, b, g, r);
    const auto hit = hn::And(hn::And(hn::Eq(b, kb), hn::Eq(g, kg)), hn::Eq(r, kr));
    if (keyed && hn::AllTrue(d8, hit)) continue;
    if (tone.toned) {
      b = Tone(d8, b, tone.level[0]);
      g = Tone(d8, g, tone.level[1]);
      r = Tone(d8, r, tone.level[2]);
    }
    if (keyed && !hn::AllFalse(d8, hit)) {
      V8 db, dg, dr;
      hn::LoadInterleaved3(d8, d + 3 * i, db, dg, dr);
      b = hn::IfThenElse(hit, db, b);
      g = hn::IfThenElse(hit, dg, g);
      r = hn::IfThenElse(hit, dr, r);
    }
    hn::StoreInterleaved3(b, g, r, d8, d + 3 * i);
  }
  return i;
}

// One vector of FtRow: N source pixels at s onto N target pixels at d.
HWY_INLINE void FtChunk(D8 d8, uint8_t* HWY_RESTRICT dp, const uint8_t* HWY_RESTRICT sp, int op, V8 ws, V8 wInv,
                        const DrwVecTone& tone) {
  const V8 zero = hn::Zero(d8), full = hn::Set(d8, 255);
  const bool alphaKey = op == DRW_VEC_FT_COPY_A || op == DRW_VEC_FT_ALPHA_A || op == DRW_VEC_FT_ADD_A ||
                        op == DRW_VEC_FT_COPY_AT || op == DRW_VEC_FT_ALPHA_AT || op == DRW_VEC_FT_ADD_AT;
  if (alphaKey) {
    // A wholly transparent vector is left before the bytes are sorted.
    const hn::Repartition<uint32_t, D8> d32;
    const size_t N = hn::Lanes(d8);
    const auto any = hn::Or(hn::Or(hn::LoadU(d32, (const uint32_t*)sp), hn::LoadU(d32, (const uint32_t*)(sp + N))),
                            hn::Or(hn::LoadU(d32, (const uint32_t*)(sp + 2 * N)),
                                   hn::LoadU(d32, (const uint32_t*)(sp + 3 * N))));
    if (hn::AllTrue(d32, hn::Eq(hn::And(any, hn::Set(d32, 0xFF000000u)), hn::Zero(d32)))) return;
  }
  V8 b, g, r, a;
  hn::LoadInterleaved4(d8, sp, b, g, r, a);
  if (op == DRW_VEC_FT_COPY) {
    if (tone.toned) {
      b = Tone(d8, b, tone.level[0]);
      g = Tone(d8, g, tone.level[1]);
      r = Tone(d8, r, tone.level[2]);
    }
    hn::StoreInterleaved3(b, g, r, d8, dp);
    return;
  }
  const auto absent = hn::Eq(a, zero);
  if (op == DRW_VEC_FT_COPY_A && hn::AllTrue(d8, hn::Eq(a, full))) {
    hn::StoreInterleaved3(b, g, r, d8, dp);
    return;
  }
  V8 db, dg, dr;
  hn::LoadInterleaved3(d8, dp, db, dg, dr);
  V8 ob, og, orr;
  if (op == DRW_VEC_FT_COPY_AT || op == DRW_VEC_FT_ALPHA_AT || op == DRW_VEC_FT_ADD_AT) {
    // Toned: the colour before premultiplication toned, T[tone][P[a][s]];
    // an opaque pixel takes the rule of a pixel without alpha, T[tone][s].
    const auto opaque = hn::Eq(a, full);
    V8 vb = b, vg = g, vr = r;
    if (!hn::AllTrue(d8, hn::Or(opaque, absent))) TonedColour(d8, vb, vg, vr, a, tone);
    const V8 tb = Tone(d8, b, tone.level[0]), tg = Tone(d8, g, tone.level[1]), tr = Tone(d8, r, tone.level[2]);
    if (op == DRW_VEC_FT_COPY_AT) {
      const V8 inv = hn::Not(a);
      ob = hn::IfThenElse(opaque, tb, hn::Add(MulShr8(d8, vb, a), MulShr8(d8, db, inv)));
      og = hn::IfThenElse(opaque, tg, hn::Add(MulShr8(d8, vg, a), MulShr8(d8, dg, inv)));
      orr = hn::IfThenElse(opaque, tr, hn::Add(MulShr8(d8, vr, a), MulShr8(d8, dr, inv)));
    } else if (op == DRW_VEC_FT_ALPHA_AT) {
      const V8 t = MulShr8(d8, a, ws), inv = hn::Not(t);
      ob = hn::IfThenElse(opaque, hn::Add(MulShr8(d8, tb, ws), MulShr8(d8, db, wInv)),
                          hn::Add(MulShr8(d8, vb, t), MulShr8(d8, db, inv)));
      og = hn::IfThenElse(opaque, hn::Add(MulShr8(d8, tg, ws), MulShr8(d8, dg, wInv)),
                          hn::Add(MulShr8(d8, vg, t), MulShr8(d8, dg, inv)));
      orr = hn::IfThenElse(opaque, hn::Add(MulShr8(d8, tr, ws), MulShr8(d8, dr, wInv)),
                           hn::Add(MulShr8(d8, vr, t), MulShr8(d8, dr, inv)));
    } else {
      ob = hn::SaturatedAdd(db, hn::IfThenElse(opaque, tb, MulShr8(d8, vb, a)));
      og = hn::SaturatedAdd(dg, hn::IfThenElse(opaque, tg, MulShr8(d8, vg, a)));
      orr = hn::SaturatedAdd(dr, hn::IfThenElse(opaque, tr, MulShr8(d8, vr, a)));
    }
    ob = hn::IfThenElse(absent, db, ob);
    og = hn::IfThenElse(absent, dg, og);
    orr = hn::IfThenElse(absent, dr, orr);
    hn::StoreInterleaved3(ob, og, orr, d8, dp);
    return;
  }
  switch (op) {
    case DRW_VEC_FT_COPY_A: {
      const V8 inv = hn::Not(a);
      ob = hn::SaturatedAdd(b, MulShr8(d8, db, inv));
      og = hn::SaturatedAdd(g, MulShr8(d8, dg, inv));
      orr = hn::SaturatedAdd(r, MulShr8(d8, dr, inv));
      break;
    }
    case DRW_VEC_FT_ALPHA: {
      if (tone.toned) {
        b = Tone(d8, b, tone.level[0]);
        g = Tone(d8, g, tone.level[1]);
        r = Tone(d8, r, tone.level[2]);
      }
      ob = hn::Add(MulShr8(d8, b, ws), MulShr8(d8, db, wInv));
      og = hn::Add(MulShr8(d8, g, ws), MulShr8(d8, dg, wInv));
      orr = hn::Add(MulShr8(d8, r, ws), MulShr8(d8, dr, wInv));
      break;
    }
    case DRW_VEC_FT_ALPHA_A: {
      // The target's weight: 255 - A[L][a], and 256 - L for an opaque pixel.
      const V8 wd = hn::IfThenElse(hn::Eq(a, full), wInv, hn::Not(MulShr8(d8, a, ws)));
      ob = hn::SaturatedAdd(MulShr8(d8, b, ws), MulShr8(d8, db, wd));
      og = hn::SaturatedAdd(MulShr8(d8, g, ws), MulShr8(d8, dg, wd));
      orr = hn::SaturatedAdd(MulShr8(d8, r, ws), MulShr8(d8, dr, wd));
      break;
    }
    case DRW_VEC_FT_ADD: {
      if (tone.toned) {
        b = Tone(d8, b, tone.level[0]);
        g = Tone(d8, g, tone.level[1]);
        r = Tone(d8, r, tone.level[2]);
      }
      ob = hn::SaturatedAdd(db, b);
      og = hn::SaturatedAdd(dg, g);
      orr = hn::SaturatedAdd(dr, r);
      break;
    }
    default: {  // DRW_VEC_FT_ADD_A
      ob = hn::SaturatedAdd(db, b);
      og = hn::SaturatedAdd(dg, g);
      orr = hn::SaturatedAdd(dr, r);
      break;
    }
  }
  if (alphaKey) {
    ob = hn::IfThenElse(absent, db, ob);
    og = hn::IfThenElse(absent, dg, og);
    orr = hn::IfThenElse(absent, dr, orr);
  }
  hn::StoreInterleaved3(ob, og, orr, d8, dp);
}

size_t FtRow(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s, size_t w, int op, int level,
             const DrwVecTone& tone) {
  const bool weighted = op == DRW_VEC_FT_ALPHA || op == DRW_VEC_FT_ALPHA_A || op == DRW_VEC_FT_ALPHA_AT;
  if (weighted && (level < 1 || level > 255)) return 0;
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  const V8 ws = hn::Set(d8, (uint8_t)(weighted ? level : 0)), wInv = hn::Set(d8, (uint8_t)(256 - (weighted ? level : 1)));
  size_t i = 0;
  for (; i + N <= w; i += N) FtChunk(d8, d + 3 * i, s + 4 * i, op, ws, wInv, tone);
  if (i < w && w >= 16) {
    // The rest of a row through copies of one vector: the lanes past the
    // row are worked on the copies only (their source is transparent black).
    const size_t rest = w - i;
    HWY_ALIGN uint8_t sb[4 * hn::MaxLanes(D8())] = {}, db[3 * hn::MaxLanes(D8())];
    memcpy(sb, s + 4 * i, 4 * rest);
    memcpy(db, d + 3 * i, 3 * rest);
    FtChunk(d8, db, sb, op, ws, wInv, tone);
    memcpy(d + 3 * i, db, 3 * rest);
    i = w;
  }
  return i;
}

size_t CrossRow(uint8_t* HWY_RESTRICT d, const uint8_t* HWY_RESTRICT s1, const uint8_t* HWY_RESTRICT s2, size_t w,
                int p1, int p2, bool alphaKey) {
  const int pd = 256 - p1 - p2;
  if (p1 < 0 || p2 < 0 || p1 > 255 || p2 > 255 || pd < 0 || pd > 255) return 0;
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  const V8 w1 = hn::Set(d8, (uint8_t)p1), w2 = hn::Set(d8, (uint8_t)p2), wd = hn::Set(d8, (uint8_t)pd);
  const V8 zero = hn::Zero(d8), full = hn::Set(d8, 255);
  size_t i = 0;
  for (; i + N <= w; i += N) {
    V8 b1, g1, r1, a1, b2, g2, r2, a2;
    hn::LoadInterleaved4(d8, s1 + 4 * i, b1, g1, r1, a1);
    hn::LoadInterleaved4(d8, s2 + 4 * i, b2, g2, r2, a2);
    uint8_t* dp = d + 3 * i;
    V8 ob = hn::Add(MulShr8(d8, b1, w1), MulShr8(d8, b2, w2));
    V8 og = hn::Add(MulShr8(d8, g1, w1), MulShr8(d8, g2, w2));
    V8 orr = hn::Add(MulShr8(d8, r1, w1), MulShr8(d8, r2, w2));
    if (!alphaKey) {
      if (pd != 0) {
        V8 db, dg, dr;
        hn::LoadInterleaved3(d8, dp, db, dg, dr);
        ob = hn::Add(ob, MulShr8(d8, db, wd));
        og = hn::Add(og, MulShr8(d8, dg, wd));
        orr = hn::Add(orr, MulShr8(d8, dr, wd));
      }
      hn::StoreInterleaved3(ob, og, orr, d8, dp);
      continue;
    }
    const auto opaque = hn::Eq(hn::And(a1, a2), full);
    const auto absent = hn::Eq(hn::Or(a1, a2), zero);
    if (!hn::AllTrue(d8, hn::Or(opaque, absent))) break;
    if (hn::AllTrue(d8, absent)) continue;
    V8 db, dg, dr;
    hn::LoadInterleaved3(d8, dp, db, dg, dr);
    // The three weights add up to 256, so the sum never reaches the
    // saturation the plain rule applies; saturating changes nothing.
    ob = hn::SaturatedAdd(hn::Add(MulShr8(d8, b1, w1), MulShr8(d8, b2, w2)), MulShr8(d8, db, wd));
    og = hn::SaturatedAdd(hn::Add(MulShr8(d8, g1, w1), MulShr8(d8, g2, w2)), MulShr8(d8, dg, wd));
    orr = hn::SaturatedAdd(hn::Add(MulShr8(d8, r1, w1), MulShr8(d8, r2, w2)), MulShr8(d8, dr, wd));
    ob = hn::IfThenElse(absent, db, ob);
    og = hn::IfThenElse(absent, dg, og);
    orr = hn::IfThenElse(absent, dr, orr);
    hn::StoreInterleaved3(ob, og, orr, d8, dp);
  }
  return i;
}

template <int Bpp, class Op>
HWY_INLINE size_t EachPixel(uint8_t* HWY_RESTRICT d, size_t w, Op op) {
  const D8 d8;
  const size_t N = hn::Lanes(d8);
  size_t i = 0;
  for (; i + N <= w; i += N) {
    uint8_t* p = d + Bpp * i;
    V8 b, g, r, x;
    if constexpr (Bpp == 3) {
      hn::LoadInterleaved3(d8, p, b, g, r);
      op(d8, b, g, r);
      hn::StoreInterleaved3(b, g, r, d8, p);
    } else {
      hn::LoadInterleaved4(d8, p, b, g, r, x);
      op(d8, b, g, r);
      hn::StoreInterleaved4(b, g, r, x, d8, p);
    }
  }
  return i;
}

size_t RectAlpha(uint8_t* HWY_RESTRICT d, size_t w, int bpp, const uint8_t* col, int inv) {
  if (inv < 1 || inv > 255) return 0;
  const D8 d8;
  const V8 cb = hn::Set(d8, col[0]), cg = hn::Set(d8, col[1]), cr = hn::Set(d8, col[2]);
  const V8 wi = hn::Set(d8, (uint8_t)inv);
  auto op = [&](D8 dd, V8& b, V8& g, V8& r) {
    b = hn::Add(cb, MulShr8(dd, b, wi));
    g = hn::Add(cg, MulShr8(dd, g, wi));
    r = hn::Add(cr, MulShr8(dd, r, wi));
  };
  return bpp == 3 ? EachPixel<3>(d, w, op) : EachPixel<4>(d, w, op);
}

size_t RectAdd(uint8_t* HWY_RESTRICT d, size_t w, int bpp, const uint8_t* col) {
  const D8 d8;
  const V8 cb = hn::Set(d8, col[0]), cg = hn::Set(d8, col[1]), cr = hn::Set(d8, col[2]);
  auto op = [&](D8, V8& b, V8& g, V8& r) {
    b = hn::SaturatedAdd(b, cb);
    g = hn::SaturatedAdd(g, cg);
    r = hn::SaturatedAdd(r, cr);
  };
  return bpp == 3 ? EachPixel<3>(d, w, op) : EachPixel<4>(d, w, op);
}

// Sixteen (or eight) pixels of a glyph row, by the tag D: the coverage of
// pixel k is nibble k of the bytes (low nibble first); keep and terms are
// looked up by byte shuffles of their 16-entry tables.
template <int Bpp, class D>
HWY_INLINE void GlyphChunk(D d, uint8_t* HWY_RESTRICT p, const uint8_t* g, const uint8_t* keep,
                           const uint8_t* terms) {
  constexpr size_t kPixels = hn::MaxLanes(D());
  const hn::Full128<uint8_t> d16;
  // The kPixels / 2 glyph bytes in the lower half (one load of their size).
  const hn::Simd<uint8_t, kPixels / 2, 0> dh;
  const auto gv = hn::ZeroExtendVector(d, hn::LoadU(dh, g));
  const auto n = hn::InterleaveLower(d, hn::And(gv, hn::Set(d, 15)), hn::ShiftRight<4>(gv));
  const auto blank = hn::Eq(n, hn::Zero(d));
  if (hn::AllTrue(d, blank)) return;
  const auto k = hn::TableLookupBytes(hn::LoadU(d16, keep), n);
  const auto tb = hn::TableLookupBytes(hn::LoadU(d16, terms), n);
  const auto tg = hn::TableLookupBytes(hn::LoadU(d16, terms + 16), n);
  const auto tr = hn::TableLookupBytes(hn::LoadU(d16, terms + 32), n);
  hn::Vec<D> b, gr, r, x;
  if constexpr (Bpp == 3) hn::LoadInterleaved3(d, p, b, gr, r);
  else hn::LoadInterleaved4(d, p, b, gr, r, x);
  b = hn::IfThenElse(blank, b, hn::Add(MulShr8(d, b, k), tb));
  gr = hn::IfThenElse(blank, gr, hn::Add(MulShr8(d, gr, k), tg));
  r = hn::IfThenElse(blank, r, hn::Add(MulShr8(d, r, k), tr));
  if constexpr (Bpp == 3) hn::StoreInterleaved3(b, gr, r, d, p);
  else hn::StoreInterleaved4(b, gr, r, x, d, p);
}

// Returns an even count; the caller draws the last (at most six) pixels.
template <int Bpp>
size_t GlyphRowT(uint8_t* HWY_RESTRICT d, const uint8_t* glyph, size_t pixels, const uint8_t* keep,
                 const uint8_t* terms) {
  size_t i = 0;
  for (; i + 16 <= pixels; i += 16) GlyphChunk<Bpp>(hn::Full128<uint8_t>(), d + Bpp * i, glyph + i / 2, keep, terms);
  if (i + 8 <= pixels) {
    GlyphChunk<Bpp>(hn::Full64<uint8_t>(), d + Bpp * i, glyph + i / 2, keep, terms);
    i += 8;
  }
  return i;
}

size_t GlyphRow(uint8_t* HWY_RESTRICT d, int bpp, const uint8_t* glyph, size_t pixels, const uint8_t* keep,
                const uint8_t* terms) {
  return bpp == 3 ? GlyphRowT<3>(d, glyph, pixels, keep, terms) : GlyphRowT<4>(d, glyph, pixels, keep, terms);
}

size_t Pixels() { return hn::Lanes(D8()); }
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace drw_fast
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace drw_fast {
HWY_EXPORT(AddBytes);
HWY_EXPORT(SubBytes);
HWY_EXPORT(AlphaBytes);
HWY_EXPORT(Copy3);
HWY_EXPORT(FtRow);
HWY_EXPORT(CrossRow);
HWY_EXPORT(RectAlpha);
HWY_EXPORT(RectAdd);
HWY_EXPORT(GlyphRow);
HWY_EXPORT(Pixels);
}  // namespace drw_fast

size_t DRW_VecAddBytes(uint8_t* d, const uint8_t* s, size_t n) { return HWY_DYNAMIC_DISPATCH(drw_fast::AddBytes)(d, s, n); }
size_t DRW_VecSubBytes(uint8_t* d, const uint8_t* s, size_t n) { return HWY_DYNAMIC_DISPATCH(drw_fast::SubBytes)(d, s, n); }
size_t DRW_VecAlphaBytes(uint8_t* d, const uint8_t* s, size_t n, int level) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::AlphaBytes)(d, s, n, level);
}
size_t DRW_VecCopy3(uint8_t* d, const uint8_t* s, size_t w, int key, const DrwVecTone& tone) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::Copy3)(d, s, w, key, tone);
}
size_t DRW_VecFtRow(uint8_t* d, const uint8_t* s, size_t w, int op, int level, const DrwVecTone& tone) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::FtRow)(d, s, w, op, level, tone);
}
size_t DRW_VecCrossRow(uint8_t* d, const uint8_t* s1, const uint8_t* s2, size_t w, int p1, int p2, bool alphaKey) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::CrossRow)(d, s1, s2, w, p1, p2, alphaKey);
}
size_t DRW_VecRectAlpha(uint8_t* d, size_t w, int bpp, const uint8_t col[3], int inv) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::RectAlpha)(d, w, bpp, col, inv);
}
size_t DRW_VecRectAdd(uint8_t* d, size_t w, int bpp, const uint8_t col[3]) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::RectAdd)(d, w, bpp, col);
}
size_t DRW_VecGlyphRow(uint8_t* d, int bpp, const uint8_t* glyph, size_t pixels, const uint8_t keep[16],
                       const uint8_t terms[3][16]) {
  return HWY_DYNAMIC_DISPATCH(drw_fast::GlyphRow)(d, bpp, glyph, pixels, keep, &terms[0][0]);
}
size_t DRW_VecPixels() { return HWY_DYNAMIC_DISPATCH(drw_fast::Pixels)(); }
#endif  // HWY_ONCE
