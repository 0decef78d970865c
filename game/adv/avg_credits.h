// The ending credits as the adventure step sees them.
#pragma once
#include <cstdint>

// Ten 32-bit words at one fixed place of the program, exported under the
// name g_CreditsState: the music library's subtitle overlay looks the
// record up by that name and reads its first two words (active, kind).
struct CreditsState {
  int32_t active;  // non-zero while the credits run
  int32_t kind;    // the ending's kind
  int32_t rest[8];
};
static_assert(sizeof(CreditsState) == 40, "ten words");
extern "C" CreditsState g_CreditsState;
inline int32_t& g_CreditsActive = g_CreditsState.active;
inline int32_t& g_CreditsKind = g_CreditsState.kind;

void AVG_UpdateCredits();
// Zeroes the credits state (not active).
void AVG_ResetCredits();
