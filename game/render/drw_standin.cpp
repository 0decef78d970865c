// Stand-ins for the geometric modes of family FF (warps, waves, soft wipes,
// blinds, diamonds) until their loops exist: each draws as Copy.
#include "game/render/drw_ff.h"

int DRW_DrawBMP_FF_Warp(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_WarpGhost(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_VWave(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_VWaveAlpha(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_HWave(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_HWaveAlpha(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_SoftWipe(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_Blind(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }
int DRW_DrawBMP_FF_Diamond(const DrawContext* ctx) { return DRW_DrawBMP_FF_Copy(ctx); }

// The blinds of family FT (modes 29 to 34, also the blind edge parts of the
// two-image cross-fade) until their loop exists: drawn as Copy.
#include "game/render/drw_ft.h"

int DRW_DrawBMP_FT_Blind(DrawContext* ctx) { return DRW_DrawBMP_FT_Copy(ctx); }
