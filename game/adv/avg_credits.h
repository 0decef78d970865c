// The ending credits as the adventure step sees them.
#pragma once
#include <cstdint>

// The credits record begins with these two words (read by the music library).
extern int32_t g_CreditsActive;
extern int32_t g_CreditsKind;

void AVG_UpdateCredits();
// Zeroes the credits state (not active).
void AVG_ResetCredits();
