// Font matching shared by the text service and the menu bar (platform
// code only).
#pragma once
#include <vector>
#include "platform/plt_font.h"

// At most this many fallback files are kept per font.
constexpr size_t kPltFontFallbacks = 24;

// fontconfig's match for a family (bold when asked). Unless anyFamily,
// true only when the match has that family (compared without case).
// fallbacks receives the files of the sorted list after the match.
bool plt_MatchFamily(const char* family, bool bold, bool anyFamily, PltFontMatch* match,
                     std::vector<PltFontMatch>* fallbacks);
