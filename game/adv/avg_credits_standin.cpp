// Stand-in of the ending credits' record until the credits run here: it
// stays zeroed (not active). The music library reads its first two words
// by name. Weak, so that the credits' own record takes its place.
#include "game/adv/avg_credits.h"

__attribute__((weak)) CreditsState g_CreditsState = {};
