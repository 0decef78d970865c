// The ending credits' record. Until the credits run here, it stays zeroed
// (not active); the music library reads its first two words by name.
#include "game/adv/avg_credits.h"

CreditsState g_CreditsState = {};
