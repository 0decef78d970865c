// The default family table: every family the display layer reaches, by
// target depth.
#include "game/display/dsp_dispatch.h"

#include "game/render/depths/drw_depths.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_ff.h"
#include "game/render/drw_ft.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_poly4.h"
#include "game/render/drw_tt.h"
#include "game/render/drw_zoom.h"
#include "game/render/prm.h"
#include "game/render/prm_poly.h"
#include "game/script/msg_layout.h"

namespace {

// The primitives of one record type behind the table's untyped target.
template <typename Img>
struct PrimOf;

// Expands to a full specialisation of PrimOf for one record type. Each static function has the
// exact signature of one DspPrimFamilies field, casts the untyped target to Img* and passes the
// other arguments on unchanged; the wrappers are needed because a function taking Img* has a
// different type from one taking void*. Nothing checks the cast, so the caller must pair target
// and set correctly. kSet is filled by position and must follow the field order of
// DspPrimFamilies. Rect and FLine have identical signatures, so swapping those two would still
// compile, while other swaps would not.
#define DSP_PRIM_SET(Img, Sfx)                                                                                      \
  template <>                                                                                                       \
  struct PrimOf<Img> {                                                                                              \
    static int Rect(void* t, int x, int y, int w, int h, const ClipArea* c, int r, int g, int b, uint32_t m) {      \
      return PRM_DrawRect_##Sfx((Img*)t, x, y, w, h, c, r, g, b, m);                                                \
    }                                                                                                               \
    static int F3(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* c, int r, int g, int b, \
                  uint32_t m) {                                                                                     \
      return PRM_DrawF3_##Sfx((Img*)t, x0, y0, x1, y1, x2, y2, c, r, g, b, m);                                      \
    }                                                                                                               \
    static int F4(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* c,      \
                  int r, int g, int b, uint32_t m) {                                                                \
      return PRM_DrawF4_##Sfx((Img*)t, x0, y0, x1, y1, x2, y2, x3, y3, c, r, g, b, m);                              \
    }                                                                                                               \
    static int Y3(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* c, int ya, int r1,      \
                  int g1, int b1, int yb, int r2, int g2, int b2, uint32_t m) {                                     \
      return PRM_DrawY3_##Sfx((Img*)t, x0, y0, x1, y1, x2, y2, c, ya, r1, g1, b1, yb, r2, g2, b2, m);               \
    }                                                                                                               \
    static int Y4(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* c,      \
                  int ya, int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t m) {                     \
      return PRM_DrawY4_##Sfx((Img*)t, x0, y0, x1, y1, x2, y2, x3, y3, c, ya, r1, g1, b1, yb, r2, g2, b2, m);       \
    }                                                                                                               \
    static int G3(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2, \
                  int y2, int r2, int g2, int b2, const ClipArea* c, uint32_t m) {                                  \
      return PRM_DrawG3_##Sfx((Img*)t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, x2, y2, r2, g2, b2, c, m);           \
    }                                                                                                               \
    static int G4(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2, \
                  int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3, const ClipArea* c,        \
                  uint32_t m) {                                                                                     \
      return PRM_DrawG4_##Sfx((Img*)t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, x2, y2, r2, g2, b2, x3, y3, r3, g3,  \
                              b3, c, m);                                                                            \
    }                                                                                                               \
    static int FLine(void* t, int x0, int y0, int x1, int y1, const ClipArea* c, int r, int g, int b, uint32_t m) { \
      return PRM_DrawFLine_##Sfx((Img*)t, x0, y0, x1, y1, c, r, g, b, m);                                           \
    }                                                                                                               \
    static int GLine(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,      \
                     const ClipArea* c, uint32_t m) {                                                               \
      return PRM_DrawGLine_##Sfx((Img*)t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, c, m);                            \
    }                                                                                                               \
    static int Shadow(void* t, int x, int y, int d, const ClipArea* c) {                                           \
      return PRM_DrawShadow_##Sfx((Img*)t, x, y, d, c);                                                             \
    }                                                                                                               \
    static constexpr DspPrimFamilies kSet = {Rect, F3, F4, Y3, Y4, G3, G4, FLine, GLine, Shadow};                   \
  };

// The suffix is pasted onto the primitive names, so this line makes PrimOf<ImageH>::Rect call
// PRM_DrawRect_H. The primary template is only declared, so asking for the set of a record type
// without an expansion here, such as ImageB, fails to compile instead of giving an empty set. A
// further depth needs its own expansion before the #undef.
DSP_PRIM_SET(ImageH, H)
DSP_PRIM_SET(ImageF, F)
DSP_PRIM_SET(ImageT, T)
#undef DSP_PRIM_SET

}  // namespace

// Filled by position, so the entries must keep the field order of DspFamilies: one for 8-bit,
// seven for 16-bit, eleven for 24-bit, seven for 32-bit, then three primitive sets and the text
// entry. The 25 entries from hb to poly4TT share the type DspBmpFamily, so two of them in the
// wrong order would compile and draw through the wrong family. A field added at the end of the
// struct but not here would be null. The extern declaration in the header gives this const table
// external linkage.
const DspFamilies g_DspDefaultFamilies = {
    DRW_DrawBMP_BB,
    DRW_DrawBMP_HB,
    DRW_DrawBMP_HH,
    DRW_DrawBMP_HHH,
    DRW_DrawZOOM_HB,
    DRW_DrawZOOM_HH,
    DRW_DrawPOLY4_HB,
    DRW_DrawPOLY4_HH,
    DRW_DrawBMP_FB,
    DRW_DrawBMP_FF,
    DRW_DrawBMP_FFF,
    DRW_DrawBMP_FFB,
    DRW_DrawBMP_FT,
    DRW_DrawBMP_FTT,
    DRW_DrawZOOM_FB,
    DRW_DrawZOOM_FF,
    DRW_DrawZOOM_FT,
    DRW_DrawPOLY4_FB,
    DRW_DrawPOLY4_FF,
    DRW_DrawBMP_TB,
    DRW_DrawBMP_TT,
    DRW_DrawBMP_TTT,
    DRW_DrawZOOM_TB,
    DRW_DrawZOOM_TT,
    DRW_DrawPOLY4_TB,
    DRW_DrawPOLY4_TT,
    PrimOf<ImageH>::kSet,
    PrimOf<ImageF>::kSet,
    PrimOf<ImageT>::kSet,
    MSG_DrawText,
};

// The live table, a separate copy of the defaults, so replacing a field here leaves
// g_DspDefaultFamilies intact. It stands below the default table because objects in one file are
// initialised in order of definition. The render pass reads the fields when it draws, so a
// replaced family is used from the next draw that looks it up.
DspFamilies g_DspFamilies = g_DspDefaultFamilies;

// Copies the whole struct, so every replacement is dropped at once, primitives and text entry
// included; to undo a single one, copy that field back from the default table. The table is
// overwritten in place, so pointers into it, such as the primitive set chosen in
// DSP_DrawPrimSprite, stay valid.
void DSP_ResetFamilies() { g_DspFamilies = g_DspDefaultFamilies; }
