// Shared parts of the credits' timelines.
#pragma once
#include <cstdint>
#include "game/adv/avg_credits.h"

// The wall clock now, as the scripts' time commands read it.
uint32_t avg_CreditsNow();
// Milliseconds from a to b, b − a, across the clock's wraps.
inline int64_t avg_Span(int32_t a, int32_t b) { return (int32_t)((uint32_t)b - (uint32_t)a); }
// 1 once the clock has reached t.
inline int avg_Reached(int32_t t) { return (int32_t)(avg_CreditsNow() - (uint32_t)t) >= 0; }
inline int64_t avg_Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }
// Height of bitmap slot's picture (0 when empty).
int avg_SlotHeight(int slot);
void avg_FlatRect(int s, int layer, int x, int y, int w, int h, int grey);
void avg_ShowBitmap(int s, int slot, int layer, int key);
// The roll in slot on sprite s, on layer 1, climbing through the letterbox
// (rows 64..416): its top at the window's foot at E = 0, its foot there at
// E = T.
void avg_ClimbRoll(int s, int slot, int key, int64_t E, int64_t T);

// The timelines' steps; each ends in its teardown phase by itself.
void avg_CreditsRollStep();    // kinds 10 and 11
void avg_CreditsSlidesStep();  // every other kind
void avg_CreditsStaffStep();   // kind 3
// Frees the pictures and sprites, zeroes the state and returns to the title.
void avg_CreditsTeardown();
