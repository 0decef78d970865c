// CD audio: the shell opens and closes it; the music layer plays, fades,
// stops and levels its tracks.
#pragma once
#include "platform/plt_types.h"

// Opens CD audio on the drive with the volume label (else the default
// device); 1 when kept, which starts the 50-ms CD timer (id 1).
int CDA_Open(PltWindow window, const char* volumeLabel);
void CDA_Close();
// Each logic step: re-reads the mixer volumes unless a CD fade runs.
void CDA_PollVolume();

// Plays a track, queued behind a 16-step fade-out of the playing one when
// fade is non-zero.
void CDA_Play(int track, int fade, int loop);
// Pauses the device at level 16 and goes idle.
void CDA_Stop();
// Fades the playing track out: 0 stopped at once (or nothing to do), 0x200 fading.
int CDA_FadeOut();
// The music level 0..16 (16 full) while a track plays.
void CDA_SetVolume(int level);
// The state: 0 idle, 1 playing, 2 fading out, 3 playing below full level.
int CDA_GetState();
