// One row of a quad: the texture stepping of the row and the loop of the
// mode (called by the quad dispatchers for every row of the clip).
#pragma once
#include <cstdint>

#include "game/render/render.h"

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level);
// Also the rows of 32-bit targets (targetBytes 4; the fourth byte is left).
void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level, int targetBytes);
