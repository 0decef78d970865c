// Whole-picture format changes between records of the same size; each
// returns 1, or 0 (with a diagnostic) when a record has no pixels. The
// changes into 8 bits look colours up in the nearest-colour cube of the
// 8-bit palette mode and draw nothing (0) while it does not exist.
#pragma once
#include "game/render/render.h"

int DRW_ChangeBMP_H2B(ImageB* dst, ImageH* src);
int DRW_ChangeBMP_H2F(ImageF* dst, ImageH* src);
int DRW_ChangeBMP_H2T(ImageT* dst, ImageH* src, int copyAlpha);
int DRW_ChangeBMP_F2B(ImageB* dst, ImageF* src);
int DRW_ChangeBMP_F2H(ImageH* dst, ImageF* src);
int DRW_ChangeBMP_F2T(ImageT* dst, ImageF* src);
int DRW_ChangeBMP_T2B(ImageB* dst, ImageT* src);
int DRW_ChangeBMP_T2H(ImageH* dst, ImageT* src, int copyAlpha);
int DRW_ChangeBMP_T2F(ImageF* dst, ImageT* src);
