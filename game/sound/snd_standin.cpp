// Stand-in sound output until the real one lands: start-up reports
// failure, so the game runs without sound.
#include "game/sound/snd.h"

static const char* s_SoundDir;

void SND_SetSoundDir(const char* name) { s_SoundDir = name; }
int SND_Init(PltWindow) { return 0; }
void SND_Shutdown() {}
int SND_SetPrimaryFormat(int, int, int) { return 0; }
void SND_StopAll() {}
