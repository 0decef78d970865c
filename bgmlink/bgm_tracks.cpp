// Track files and lengths of the emulated CD.
#include "bgmlink/bgm_tracks.h"
#include <map>
#include <vector>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_adapter_state.h"
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"
#include "platform/plt_file.h"

namespace {

// Finds the music files that stand for CD tracks, builds their paths and measures how long they
// play. The search tries the current pattern for tracks 1 to 99, falls back to what nearby folders
// suggest, and keeps its result in one shared state until that is cleared. The count, type, path
// and length queries start the search themselves when none is complete. Range and disc lengths are
// sums of single track lengths, each of which needs the track's path. The AudioEngine functions
// hold the facade lock around this state; the plain functions take no lock themselves.
const char16_t* const kExtensions[4] = {u".wav", u".ogg", u".mp3", u".flac"};
const int kMaxTrack = 99;

// Built on first use and never destroyed: the render thread may still ask
// for paths while the program's static objects go away.
struct TrackState {
  std::u16string pathFormat = u"music\\Track%02d";
  bool detected = false;
  uint8_t fileType[100] = {};
  int countTracks = -1;
};

TrackState& S() {
  static TrackState* s = new TrackState;
  return *s;
}

// The pattern formatted with the track number. "%%" is a "%"; the first
// "%d" (with optional "0" and a width, also "%i" and "%u") takes the
// number; anything else after a "%" stays as it stands. The result is cut
// to 259 characters.
std::u16string FormatTrack(const std::u16string& pattern, int track) {
  std::u16string out;
  bool used = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool zero = false;
    if (j < pattern.size() && pattern[j] == u'0') zero = true, ++j;
    int width = 0;
    // The bound is tested before each digit, so the width can reach 999 but not overflow.
    while (j < pattern.size() && pattern[j] >= u'0' && pattern[j] <= u'9' && width < 100)
      width = width * 10 + (pattern[j++] - u'0');
    if (!used && j < pattern.size() && (pattern[j] == u'd' || pattern[j] == u'i' || pattern[j] == u'u')) {
      std::u16string digits;
      unsigned v = track < 0 ? (unsigned)-track : (unsigned)track;
      do digits.insert(digits.begin(), (char16_t)(u'0' + v % 10)), v /= 10;
      while (v);
      if (track < 0) digits.insert(digits.begin(), u'-');
      while ((int)digits.size() < width) digits.insert(digits.begin(), zero ? u'0' : u' ');
      out += digits;
      used = true;
      // Continues after the conversion letter. For "%02d" and track 7, zero is set, width is 2,
      // and "7" is padded to "07".
      i = j;
      continue;
    }
    // Only the "%" is copied here; i has not moved, so the loop copies the characters after it as
    // ordinary text.
    out.push_back(c);
  }
  if (out.size() > kBgmMaxPath - 1) out.resize(kBgmMaxPath - 1);
  return out;
}

bool Exists(const std::u16string& path) { return BGM_PathExists(path.c_str()); }

// A host name as UTF-16: UTF-8 when it is valid UTF-8, else CP932.
std::u16string WideName(const std::string& host) {
  std::u16string w = BGM_WideFromUtf8(host.c_str());
  // U+FFFD is what marks a failed UTF-8 conversion, so one such character sends the whole name
  // through CP932 instead.
  for (char16_t c : w)
    if (c == 0xFFFD) return BGM_WideFromAnsi(host.c_str());
  return w;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The pattern the folders directly below the current one suggest: for
// every file "<stem>NN.<ext>" in such a folder, one count for the key
// "<folder>\<stem>"; the highest count wins, ties go to the key first in
// the order of its UTF-16 code units. False when no file counts.
bool ScanFolders(std::u16string* pattern) {
  std::vector<PltFolderEntry> top;
  if (!PLT_ListFolder("", &top)) return false;
  std::map<std::u16string, int> counts;
  for (const PltFolderEntry& dir : top) {
    if (!dir.isFolder) continue;
    std::vector<PltFolderEntry> files;
    if (!PLT_ListFolder(dir.name.c_str(), &files)) continue;
    const std::u16string dirName = WideName(dir.name);
    for (const PltFolderEntry& f : files) {
      if (f.isFolder) continue;
      const std::u16string name = WideName(f.name);
      const size_t dot = name.rfind(u'.');
      // At least two characters must stand before the dot, or the digit tests and substr below
      // would index before the start of the name.
      if (dot == std::u16string::npos || dot < 2) continue;
      bool known = false;
      for (const char16_t* ext : kExtensions)
        if (BGM_WideEqualNoCase(name.c_str() + dot, ext)) known = true;
      if (!known || !IsAsciiDigit(name[dot - 1]) || !IsAsciiDigit(name[dot - 2])) continue;
      // "cd\bgm07.ogg" counts for "cd\bgm". Files are counted, not track numbers, so the same
      // track as ".wav" and ".ogg" adds two.
      ++counts[dirName + u"\\" + name.substr(0, dot - 2)];
    }
  }
  const std::u16string* best = nullptr;
  int bestCount = 0;
  for (const auto& kv : counts)
    if (kv.second > bestCount) best = &kv.first, bestCount = kv.second;
  if (!best) return false;
  // The key is taken as it stands: a "%" in it is a letter, and only the
  // two digits appended here are formatted.
  std::u16string escaped;
  for (char16_t c : *best) {
    escaped.push_back(c);
    if (c == u'%') escaped.push_back(u'%');
  }
  *pattern = escaped + u"%02d";
  return true;
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return a > 0xFFFFFFFFu - b ? 0xFFFFFFFFu : a + b; }

}  // namespace

void InitializeTrackPath() {
  TrackState& s = S();
  if (s.detected) return;
  for (uint8_t& t : s.fileType) t = 0;
  s.countTracks = 0;
  bool any = false;
  // This pass only asks whether the pattern matches anything, and one hit is enough to keep the
  // pattern and skip the folder scan.
  for (int track = 1; track <= kMaxTrack && !any; ++track) {
    const std::u16string base = FormatTrack(s.pathFormat, track);
    for (const char16_t* ext : kExtensions)
      if (Exists(base + ext)) {
        any = true;
        break;
      }
  }
  if (!any) {
    std::u16string found;
    // The suggested pattern replaces the current one for good: a later search starts from it,
    // until SetTrackPathFormat sets another.
    if (ScanFolders(&found)) s.pathFormat = found;
  }
  for (int track = 1; track <= kMaxTrack; ++track) {
    const std::u16string base = FormatTrack(s.pathFormat, track);
    for (int e = 0; e < 4; ++e)
      if (Exists(base + kExtensions[e])) {
        // Stored as index plus one, so that 0 can mean no file. The first extension that exists
        // wins: a ".wav" hides an ".ogg" of the same track.
        s.fileType[track] = (uint8_t)(e + 1);
        // Ends as the highest number found, not the number of files: with only tracks 2 and 5
        // present it is 5.
        s.countTracks = track;
        break;
      }
  }
  // Set even when nothing was found, so that later queries do not search the disk again.
  s.detected = true;
}

// Drops only the flag. The old table and pattern stay until the next query that needs the search
// runs it again.
void InvalidateTrackPath() { S().detected = false; }

int TrackCount() {
  InitializeTrackPath();
  return S().countTracks < 0 ? 0 : S().countTracks;
}

int TrackFileType(int track) {
  InitializeTrackPath();
  // The range test keeps the index inside the table; entry 0 is never filled.
  return track >= 1 && track <= kMaxTrack ? S().fileType[track] : 0;
}

std::u16string TrackPathFormat() { return S().pathFormat; }

bool BuildTrackPath(int track, char16_t* out, uint32_t capacity) {
  if (!out || capacity == 0) return false;
  out[0] = 0;
  InitializeTrackPath();
  if (track < 1 || track > kMaxTrack || S().fileType[track] == 0) return false;
  const std::u16string path = FormatTrack(S().pathFormat, track) + kExtensions[S().fileType[track] - 1];
  const uint32_t room = capacity < kBgmMaxPath ? capacity : kBgmMaxPath;
  // A path that is too long is refused, not cut. A pattern already cut to 259 characters fails
  // here, because the extension comes on top.
  if (path.size() + 1 > room) return false;
  for (size_t i = 0; i < path.size(); ++i) out[i] = path[i];
  out[path.size()] = 0;
  return true;
}

uint32_t BGM_FramesToMs(uint64_t frames, uint32_t rate) {
  if (rate == 0) return 0;
  // Half the rate is added to round to the nearest: at 44100 Hz, 22 frames give 0 ms and 23 frames
  // give 1 ms.
  const uint64_t ms = (frames * 1000 + rate / 2) / rate;
  return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)ms;
}

bool CountTrackLengthMs(int track, uint32_t* ms) {
  if (!ms || track < 1) return false;
  InitializeTrackPath();
  if (track > TrackCount()) return false;
  *ms = 0;
  char16_t path[kBgmMaxPath];
  // A gap in the numbering or a file that does not open counts as length 0 with success, so sums
  // over several tracks can go on. False is kept for bad arguments.
  if (!BuildTrackPath(track, path, kBgmMaxPath)) return true;
  AudioDecoder dec;
  AD_Format f;
  if (!dec.OpenAuto(path) || !dec.GetFormat(&f)) return true;
  *ms = BGM_FramesToMs(dec.TotalFrames(), f.sampleRate);
  return true;
}

bool CountRangeLengthMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, uint32_t* ms) {
  if (!ms || toTrack < fromTrack || fromTrack < 1 || toTrack < 1) return false;
  InitializeTrackPath();
  if (toTrack > TrackCount()) return false;
  const uint32_t kWhole = 0xFFFFFFFFu;
  if (fromTrack == toTrack) {
    uint32_t len;
    if (!CountTrackLengthMs(fromTrack, &len)) return false;
    const uint32_t end = toMs < len ? toMs : len;
    // A start of 0xFFFFFFFF means from the beginning of the track; as an end it is cut to the
    // length, so it means to the end.
    if (fromMs == kWhole) {
      *ms = end;
    } else {
      const uint32_t start = fromMs < len ? fromMs : len;
      *ms = end > start ? end - start : 0;
    }
    return true;
  }
  uint32_t sum = 0, len;
  if (!CountTrackLengthMs(fromTrack, &len)) return false;
  // Rest of the first track, then whole tracks, then the head of the last. With lengths 60000,
  // 90000 and 120000, from 20000 in track 1 to 30000 in track 3 gives 40000 + 90000 + 30000 =
  // 160000.
  sum = fromMs == kWhole ? len : len - (fromMs < len ? fromMs : len);
  for (int t = fromTrack + 1; t < toTrack; ++t) {
    if (!CountTrackLengthMs(t, &len)) return false;
    sum = SaturatingAdd(sum, len);
  }
  if (!CountTrackLengthMs(toTrack, &len)) return false;
  sum = SaturatingAdd(sum, toMs < len ? toMs : len);
  *ms = sum;
  return true;
}

namespace AudioEngine {

typedef std::lock_guard<std::recursive_mutex> Guard;

void SetTrackPathFormat(const char16_t* format) {
  Guard g(BGM_FacadeLock());
  // A null or empty format changes nothing, and the finished search stays valid.
  if (!format || !format[0]) return;
  TrackState& s = S();
  s.pathFormat = format;
  s.detected = false;
  s.countTracks = -1;
  for (uint8_t& t : s.fileType) t = 0;
}

bool GetDiscNumTracks(int* count) {
  Guard g(BGM_FacadeLock());
  if (!count) return false;
  *count = TrackCount();
  return true;
}

bool GetTrackLengthMs(int track, uint32_t* ms) {
  Guard g(BGM_FacadeLock());
  return CountTrackLengthMs(track, ms);
}

bool GetDiscLengthMs(uint32_t* ms) {
  Guard g(BGM_FacadeLock());
  if (!ms) return false;
  uint32_t sum = 0;
  const int n = TrackCount();
  // Summed into a local first, so the caller's value is written only on success. Missing tracks
  // add 0.
  for (int t = 1; t <= n; ++t) {
    uint32_t len;
    if (!CountTrackLengthMs(t, &len)) return false;
    sum = SaturatingAdd(sum, len);
  }
  *ms = sum;
  return true;
}

bool GetRangeLengthMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, uint32_t* ms) {
  Guard g(BGM_FacadeLock());
  return CountRangeLengthMs(fromTrack, fromMs, toTrack, toMs, ms);
}

}  // namespace AudioEngine
