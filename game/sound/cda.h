// CD audio: the music is a track of the "cdaudio" MCI device (the music
// library's emulated one), driven with command blocks. The shell opens and
// closes it; the music layer plays, fades, stops and levels its tracks; a
// 50-ms window timer (id 1) loops a track, runs a 16-step fade-out and then
// starts the queued track. Every change of the music level goes to the
// library's YukimoriSetBgmFade (0 silent .. 16 full).
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"
#include "platform/plt_types.h"

enum : uint8_t {
  CDA_IDLE = 0,
  CDA_PLAYING = 1,     // at full level
  CDA_FADING = 2,      // fading out; at counter 0 the queued track starts
  CDA_BELOW_FULL = 3,  // playing below full level, its end not watched
  CDA_NO_TRACK = 255,
};

enum : int {
  CDA_FADING_OUT = 0x200,  // CDA_FadeOut: a fade runs
  CDA_NOT_READY = 0x201,   // no device, not ready, no drive with the label
  CDA_SEEK_FAILED = 0x202,
  CDA_TIMER_ID = 1,
  CDA_TIMER_MS = 50,
  CDA_FULL_LEVEL = 16,
};

struct CdAudioState {
  PltWindow window;  // callback of the commands and the mixer; owns timer 1
  uint8_t open;      // 1 while open and answered ready
  uint8_t loop;
  uint8_t current;  // track, CDA_NO_TRACK = none
  uint8_t queued;   // started when the running fade-out ends
  MCIDEVICEID device;
  uint32_t length;  // the current track's length, MSF (minutes in the low byte)
  uint8_t state;
  HMIXER mixer;  // mixer device 0, null when none was opened
  uint8_t counter;  // fade counter, 16 down to 0
  uint8_t fadeEnabled;
  uint8_t cdHasVolume;
  uint8_t lineHasVolume;
  uint8_t level;  // the last level set (16 full)
};

// Null before the first open and after a close.
extern CdAudioState* g_CdAudio;

// Opens CD audio on the drive with the volume label (else the default
// device); 1 when open and ready, which starts the 50-ms CD timer (id 1).
int CDA_Open(PltWindow window, const char* volumeLabel);
// Kills the timer, stops and closes the device, full level, closes the
// mixer and frees the record.
void CDA_Close();
// Each logic step of the shell's mode step: nothing (no one re-reads the
// mixer volumes).
void CDA_PollVolume();

// Plays a track, queued behind a 16-step fade-out of the playing one when
// fade is non-zero.
void CDA_Play(int track, int fade, int loop);
// Starts a track at once; MCI's answer to the play.
MCIERROR CDA_PlayTrack(int track, int loop);
// Reads the track's length and seeks to its start: 0, CDA_SEEK_FAILED, or
// CDA_NOT_READY without an open record.
int CDA_SeekTrack(int track);
// Pauses the device at level 16 and goes idle.
void CDA_Stop();
// Fades the playing track out: 0 stopped at once (or nothing to do),
// CDA_FADING_OUT while a fade runs.
int CDA_FadeOut();
// The music level 0..16 (16 full) while a track plays.
void CDA_SetVolume(int level);
// The state: 0 idle, 1 playing, 2 fading out, 3 playing below full level.
int CDA_GetState();
// 0 when the device answers ready, else CDA_NOT_READY.
int CDA_IsReady();
// 0 with the root ("D:") of a CD-ROM drive whose volume name is label
// (letters folded), else CDA_NOT_READY. root holds at least 3 bytes.
int CDA_FindDriveByLabel(char* root, const char* label);
// The 50-ms state machine, and timer 1's procedure that runs it.
void CDA_Tick();
void CDA_TimerProc(PltWindow window, uint32_t message, uintptr_t id, uint32_t time);
// The mixer probe: whether the CD line and the line-in have volume controls.
void CDA_MixerInit();
