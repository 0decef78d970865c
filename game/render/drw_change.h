// Whole-picture format changes between records of the same size; each
// returns 1, or 0 (with a diagnostic) when a record has no pixels.
#pragma once
#include "game/render/render.h"

int DRW_ChangeBMP_H2F(ImageF* dst, ImageH* src);
int DRW_ChangeBMP_H2T(ImageT* dst, ImageH* src, int copyAlpha);
int DRW_ChangeBMP_F2H(ImageH* dst, ImageF* src);
int DRW_ChangeBMP_F2T(ImageT* dst, ImageF* src);
int DRW_ChangeBMP_T2H(ImageH* dst, ImageT* src, int copyAlpha);
int DRW_ChangeBMP_T2F(ImageF* dst, ImageT* src);
