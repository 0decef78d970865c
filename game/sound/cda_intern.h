// CD audio's own steps, shared by its files: the untraced stop and level
// (the music layer's calls of CDA_Stop and CDA_SetVolume trace themselves).
#pragma once
#include "game/sound/cda.h"

void cda_Stop(CdAudioState* cd);
void cda_SetVolume(CdAudioState* cd, int level);
// The music fade's level, kept in the record.
void cda_SetFade(CdAudioState* cd, int level);
void cda_SetTimeFormat(CdAudioState* cd, uint32_t format);
