// AudioEngine: the audio facade of the music library, through which the
// emulated CD device finds its tracks, asks their lengths and plays them.
// Times are u32 milliseconds; 0xFFFFFFFF is the saturated value of a sum.
#pragma once
#include <cstdint>

namespace AudioEngine {

// Track files. The pattern (without extension) is formatted with the track
// number; initially "music\Track%02d". A null or empty pattern is ignored;
// any other starts the track search afresh.
void SetTrackPathFormat(const char16_t* format);
bool GetDiscNumTracks(int* count);
bool GetTrackLengthMs(int track, uint32_t* ms);
bool GetDiscLengthMs(uint32_t* ms);
// 0xFFFFFFFF as fromMs is the start of fromTrack, as toMs the end of toTrack.
bool GetRangeLengthMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, uint32_t* ms);

}  // namespace AudioEngine
