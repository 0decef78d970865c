// Font files found by fontconfig. Only file paths leave this file: the
// configuration is set up once and never finished (another user in the
// process may still hold what a finish would free).
#include <fontconfig/fontconfig.h>
#include <mutex>
#include "platform/common/plt_font_host.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLT_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLT_LEAK_CHECKS 1
#endif
#endif
#if PLT_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {
std::mutex& plt_FcLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

bool plt_FcReady() {
  static bool ok = [] {
#if PLT_LEAK_CHECKS
    // The configuration is kept for the life of the process; its parser
    // drops a block or two that only a finish would account for.
    __lsan_disable();
#endif
    bool r = FcInit() == FcTrue;
#if PLT_LEAK_CHECKS
    __lsan_enable();
#endif
    return r;
  }();
  return ok;
}

PltFontMatch plt_Describe(FcPattern* p) {
  PltFontMatch m;
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &s) == FcResultMatch && s) m.file = reinterpret_cast<const char*>(s);
  int index = 0;
  if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
  if (FcPatternGetString(p, FC_FAMILY, 0, &s) == FcResultMatch && s) m.family = reinterpret_cast<const char*>(s);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(p, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) m.embolden = embolden == FcTrue;
  return m;
}

// The pattern of a family name (or a fontconfig name when family is
// null), bold when asked, substituted and ready to match.
FcPattern* plt_Pattern(const char* name, bool isFamily, bool bold) {
  FcPattern* pat = isFamily ? FcPatternCreate() : FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pat) return nullptr;
  if (isFamily) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  return pat;
}

bool plt_SameName(const std::string& a, const char* b) {
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b)) == 0;
}
}  // namespace

// Matches the pattern (destroyed here). With a family, the match counts
// only when one of its families is that name: a match always returns some
// font. fallbacks, when given, receives the sorted list after the match.
static bool plt_Match(FcPattern* pat, const char* family, PltFontMatch* match, std::vector<PltFontMatch>* fallbacks) {
  if (!pat) return false;
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  bool ok = false;
  if (found) {
    *match = plt_Describe(found);
    ok = !match->file.empty();
    if (ok && family) {
      ok = false;
      FcChar8* s = nullptr;
      for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        if (s && plt_SameName(reinterpret_cast<const char*>(s), family)) ok = true;
    }
    FcPatternDestroy(found);
  }
  if (ok && fallbacks) {
    fallbacks->clear();
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    if (set) {
      for (int i = 0; i < set->nfont && fallbacks->size() < kPltFontFallbacks; ++i) {
        PltFontMatch m = plt_Describe(set->fonts[i]);
        if (!m.file.empty() && !(m.file == match->file && m.index == match->index)) fallbacks->push_back(m);
      }
      FcFontSetDestroy(set);
    }
  }
  FcPatternDestroy(pat);
  return ok;
}

bool PLT_MatchFont(const char* pattern, PltFontMatch* match) {
  if (!pattern || !match) return false;
  std::lock_guard<std::mutex> lock(plt_FcLock());
  return plt_FcReady() && plt_Match(plt_Pattern(pattern, false, false), nullptr, match, nullptr);
}

bool plt_MatchFamily(const char* family, bool bold, bool anyFamily, PltFontMatch* match,
                     std::vector<PltFontMatch>* fallbacks) {
  std::lock_guard<std::mutex> lock(plt_FcLock());
  return plt_FcReady() && plt_Match(plt_Pattern(family, true, bold), anyFamily ? nullptr : family, match, fallbacks);
}
