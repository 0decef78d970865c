// The audio facade's state, shared by its files (bgm_adapter*.cpp) only.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_tracks.h"

const uint32_t kBgmWhole = 0xFFFFFFFFu;  // a track's start or end
const int kBgmMaxStreamSegments = 128;
const int kBgmMaxFullSegments = 256;

// One piece of a streamed range, in the track's own frames. The path is
// resolved when the range is built, so that the render thread never asks
// the track search.
struct BgmSegment {
  int track;
  uint32_t first, end;  // end exclusive
  char16_t path[kBgmMaxPath];
};

// A streamed range: what the feed works on, on the render thread. Built by
// PlayRange, handed to the engine as the feed's user pointer, freed after
// the engine's Stop has joined the thread (kept for good when it has not).
struct BgmStream {
  BgmSegment segs[kBgmMaxStreamSegments];
  int count = 0;
  AD_Format fmt = {};
  bool fmtInit = false;
  int loop = 0;
  // The render thread's (written by nothing else while it runs):
  int index = 0;        // the segment being read
  uint32_t cursor = 0;  // frames of it already read
  AudioDecoder dec;
  int decTrack = -1;
};

// One track of a decoded range, every number at the output rate.
struct BgmFullSegment {
  int track;
  uint32_t first, end, offset;
};

struct BgmFacade {
  bool inited = false;
  bool everPlayed = false;
  int bufferOverride = 0;
  int loop = 1;
  int curTrack = -1;
  int rangeToTrack = 1;
  uint32_t rangeToMs = 0;
  uint32_t rangeTotalMs = 0;
  std::atomic<int> statusTrack{1};  // also written by the feed
  bool isCued = false;
  int cuedTrack = 1;
  uint32_t cuedMs = 0;
  float masterVol = 1.0f, subVolLeft = 1.0f, subVolRight = 1.0f;
  int muteLeft = 0, muteRight = 0;
  // Stream modes: the range being played, or null.
  BgmStream* stream = nullptr;
  // Full modes.
  BgmFullSegment full[kBgmMaxFullSegments];
  int fullCount = 0;
  std::vector<int16_t>* pcm = nullptr;  // the decoded range, or null
  uint32_t frames = 0;
  AD_Format fmtFull = {};
  bool fmtInitFull = false;
};

// Built on first use and never destroyed (render threads may outlive the
// program's static objects).
BgmFacade& BGM_Facade();
std::recursive_mutex& BGM_FacadeLock();

// Internal steps, called with the lock held.
// Stops the engine and lets go of the stream tables and the PCM buffer
// (kept, never freed, when the engine left its render thread running).
void BGM_StopEngine();
// Hands master volume, channel volumes and mutes to the engine.
void BGM_ApplyVolumes();
uint32_t BGM_MsToFrames(uint32_t ms, uint32_t rate);
bool BGM_OpenDecoderAtSegment(BgmStream* st, const BgmSegment& seg);
uint32_t BGM_FillFromStream(int16_t* dst, uint32_t frames, void* user);
bool BGM_PlayStream(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs);
bool BGM_PlayFull(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs);
