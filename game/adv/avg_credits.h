// The ending credits as the adventure step and the scripts see them. They
// run on the wall clock (milliseconds from timeGetTime) against a start
// time the script took, in one of four timelines: kind 3, kinds 10 and 11,
// and every other kind.
#pragma once
#include <cstdint>

// Ten 32-bit words at one fixed place of the program, exported under the
// name g_CreditsState: the music library's subtitle overlay looks the
// record up by that name and reads its first two words (active, kind).
struct CreditsState {
  int32_t active;      // 1 from the start until the credits end
  int32_t kind;        // the ending's kind
  int32_t seenBefore;  // non-zero: the player may skip
  int32_t steps;       // logic steps since the start
  int32_t phase;
  int32_t callTime;    // timeGetTime at the start
  int32_t end[4];      // t0 + the timeline's offsets
};
static_assert(sizeof(CreditsState) == 40, "ten words");
extern "C" CreditsState g_CreditsState;
inline int32_t& g_CreditsActive = g_CreditsState.active;
inline int32_t& g_CreditsKind = g_CreditsState.kind;

enum {
  AVG_SPR_CREDITS = 513,       // sprites 513..516
  AVG_SLOT_CREDITS = 79,       // bitmaps 79..100
  AVG_SLOT_CREDITS_LAST = 100,
  AVG_ANI_CREDITS = 10,        // the animation of kind 3
};

void AVG_StartEndingCredits(int kind, int t0);
void AVG_UpdateCredits();
// Zeroes the credits state (not active).
void AVG_ResetCredits();
