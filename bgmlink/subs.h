// Subtitles of track 24: while ending 11's credits run and the library
// plays track 24, every full-picture blit of the game shows the cue of
// "track24_subs.tsv" (the file beside the library) for the playing
// position, in a darkened box at the bottom; the game's own picture is
// put back after the blit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/plt_present.h"

namespace Track24Subtitles {

struct Cue {
  uint32_t startMs;  // first millisecond shown
  uint32_t endMs;    // first millisecond no longer shown; > startMs
  std::u16string text;  // never empty; U+000A breaks a line
  bool operator==(const Cue&) const = default;
};

// The cue lines of a file's bytes (a leading byte-order mark skipped):
// "start TAB end TAB text", empty and "#" lines being comments. Lines
// with fewer than two TABs, an empty text or end <= start are dropped.
std::vector<Cue> ParseCues(const uint8_t* bytes, size_t count);
// UTF-16 of UTF-8 bytes; each invalid byte becomes U+FFFD.
std::u16string Utf8ToWide(const char* bytes, int count);
// The file's path: the library's own folder + "track24_subs.tsv" (the bare
// name when the folder cannot be had).
std::string GetTsvPath();
// Reads the file again when at least a second has passed since the last
// check and it changed (write time with nanoseconds, size, inode). A
// missing, unreadable or oversized (> 4 MiB) file keeps the cues. The
// caller holds the subtitle lock.
void LoadCuesIfNeeded();
// The cues loaded (a copy; tests).
std::vector<Cue> LoadedCues();
// Forgets the cues and the file (tests).
void Forget();

// The font and the saved strip, made once (the strip again for another
// depth).
void EnsureGdiResources(int bitsPerPixel);

// The blit entry: the platform's blit with the subtitle drawn in.
int HookedBitBlt(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy);
// Puts the hook in the platform's blit entry (once).
void Install(void* instance);
// Puts the previous entry back while the entry is still the hook.
void Uninstall();

// The subtitle box and the text's rectangle.
constexpr int kBoxLeft = 24, kBoxTop = 392, kBoxWidth = 592, kBoxHeight = 80;
constexpr int kTextLeft = 36, kTextRight = 604;
constexpr int kStripTop = 388, kStripHeight = 92;
constexpr uint32_t kBoxPixel = 0xAF000000u;  // premultiplied black, alpha 175
constexpr size_t kMaxFileBytes = 4194304;

}  // namespace Track24Subtitles
