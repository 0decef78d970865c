// Track files of the emulated CD: tracks 1-99 are music files found by a
// pattern ("music\Track%02d" with ".wav", ".ogg", ".mp3" or ".flac"), or,
// when nothing matches it, by the pattern the folders beside the program
// suggest. Lengths are measured by opening the files, afresh every time.
#pragma once
#include <cstdint>
#include <string>

const uint32_t kBgmMaxPath = 260;  // characters of a path with its terminator

// Runs the track search unless one has completed.
void InitializeTrackPath();
// The path of the track's file into out (at most min(capacity, 260)
// characters with the terminator; out is emptied first). False for a
// track outside 1..99, without a file, or a path that does not fit.
bool BuildTrackPath(int track, char16_t* out, uint32_t capacity);
bool CountTrackLengthMs(int track, uint32_t* ms);
bool CountRangeLengthMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, uint32_t* ms);
// The highest track with a file (0 when none) after the search.
int TrackCount();
// File type of a track after the search: 0 none, 1 ".wav", 2 ".ogg",
// 3 ".mp3", 4 ".flac".
int TrackFileType(int track);
// The pattern now in use.
std::u16string TrackPathFormat();
// Clears the completed search (a track file that failed to open).
void InvalidateTrackPath();
// ms of a frame count at a rate, rounded: (frames × 1000 + rate ÷ 2) ÷
// rate, 0 for rate 0, saturating at 0xFFFFFFFF.
uint32_t BGM_FramesToMs(uint64_t frames, uint32_t rate);
