// Basic handle types of the platform layer. The game sees only opaque
// handles; each back end gives them meaning.
#pragma once
#include <cstdint>

struct PltWindowRec;
typedef PltWindowRec* PltWindow;
