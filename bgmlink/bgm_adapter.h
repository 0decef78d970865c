// AudioEngine: the audio facade of the music library, through which the
// emulated CD device finds its tracks, asks their lengths and plays them.
// Times are u32 milliseconds; 0xFFFFFFFF is the saturated value of a sum,
// and as an offset the start of a track (a start) or its end (an end).
//
// Every entry point holds the one facade lock (recursive), the track
// queries and SetBufferMode included; the feed on the render thread never
// takes it. Locks are taken in the order notifications, device table,
// facade: the facade calls neither of the other two.
#pragma once
#include <cstdint>

namespace AudioEngine {

// ---- track files ---------------------------------------------------------
// The pattern (without extension) is formatted with the track number;
// initially "music\Track%02d". A null or empty pattern is ignored; any
// other starts the track search afresh.
void SetTrackPathFormat(const char16_t* format);
bool GetDiscNumTracks(int* count);
bool GetTrackLengthMs(int track, uint32_t* ms);
bool GetDiscLengthMs(uint32_t* ms);
// 0xFFFFFFFF as fromMs is the start of fromTrack, as toMs the end of toTrack.
bool GetRangeLengthMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, uint32_t* ms);

// ---- start, reset, buffer modes -------------------------------------------
// Initialises the output engine once (true at once when it is).
bool InitializeIfNeeded(void* window);
// The full reset: stops, frees the tables and shuts the engine down; the
// next play initialises it again.
void Shutdown();
// 0 and 1 stream (decoding on the render thread), 2 decodes the whole range
// at the first track's rate, 3 at 48000 Hz (resampling other rates). A
// change across stream and full modes resets the facade; otherwise the
// new mode governs the next play. Outside 0..3 counts as 0; 1 → 0 is no
// change.
void SetBufferMode(int mode);
int BufferMode();
// The engine-mode preference: no effect, the one engine always plays.
void SetEngineOverride(int mode);

// ---- ranges ----------------------------------------------------------------
// Plays from fromTrack at fromMs to toTrack at toMs; a range of one track
// from 0 to 0 is the whole track. True when playback has started. Every
// valid range stops what plays first, so a failure then leaves nothing
// playing; an invalid range (no track 1.., toTrack before fromTrack or
// above the count) fails without stopping.
bool PlayRange(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, int loop, void* window);
bool PlayTrack(int track, int loop, void* window);

// ---- transport ---------------------------------------------------------------
// Remembers where playback stood (the cue), then stops.
void StopAll();
// Stops and cues exactly (track, ms); the track is not checked.
bool Seek(int track, uint32_t ms);
void Pause();
void Resume();

// ---- positions and state ---------------------------------------------------
// The position as a track and an offset in it; false for a null pointer or
// a playing range without its tables.
bool GetCurrentTrackPosition(int* track, uint32_t* ms);
// Milliseconds played of the current range (cut to its length once it has
// ended); 0 before any play.
uint32_t CurrentPositionMs();
bool IsPlaying();
bool HasReachedEnd();
bool IsPaused();
int CurrentTrack();
uint32_t CurrentSampleRate();
uint32_t CurrentChannels();

// ---- volumes (kept across plays; every play hands them to the engine) -----
void SetMasterVolume(float v);
float GetMasterVolume();
void SetSubVolume(float left, float right);
void GetSubVolume(float* left, float* right);
void SetChannelMute(int left, int right);

}  // namespace AudioEngine
