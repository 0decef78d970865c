// The texture walk shared by the quad loops: after each target pixel u and
// v move by their whole steps, and by one more in their sign's direction
// whenever their remainders add up to the span width; each texel read is
// kept inside the source.
#pragma once
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"

inline int64_t DRW_Poly4Inside(int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// Calls px(d, texelIndex, k) for the row's count pixels, k counting from 0.
template <class Px>
inline void DRW_Poly4Each(uint8_t* d, const Poly4Step& st, int srcW, int srcH, Px px) {
  int64_t u = st.u, v = st.v, eu = 0, ev = 0;
  for (int k = 0; k < st.count; k++, d += 3) {
    px(d, DRW_Poly4Inside(v, srcH - 1) * srcW + DRW_Poly4Inside(u, srcW - 1), k);
    u += st.qu;
    eu += st.ru;
    if (eu >= st.W) {
      eu -= st.W;
      u += st.su;
    }
    v += st.qv;
    ev += st.rv;
    if (ev >= st.W) {
      ev -= st.W;
      v += st.sv;
    }
  }
}

// The dither cell of target pixel (X, Y) at level 1..255, the pattern
// anchored at the target's origin.
inline bool DRW_Poly4DitherAt(int level, int X, int Y) {
  const int mask = g_DitherMasks[(level < 0 ? 0 : (level > 255 ? 255 : level)) >> 4];
  return (mask >> (15 - 4 * (Y & 3) - (X & 3))) & 1;
}
