// The quad families onto 24-bit targets: a picture mapped from its corners
// T0..T3 onto the quadrilateral P0..P3 (set by DRW_SetParamQuad).
#pragma once
#include "game/render/render.h"

// 1 when handled (also when nothing needed drawing), 0 when the target or
// the source has no pixel block.
int DRW_DrawPOLY4_FF(DrawContext ctx);
int DRW_DrawPOLY4_FB(DrawContext ctx);

// Shared by the quads of every depth: the default clip cut to a target of
// the size (and to 480 rows), and the outline's edge tables of rows 0 ..
// clip bottom - 1 (texture points limited to the picture); returns the
// number of rows.
ClipArea DRW_Poly4Clip(int targetW, int targetH);
int DRW_Poly4Edges(const DrawContext& ctx, int srcW, int srcH, const ClipArea& clip, SpanUV* left, SpanUV* right);
