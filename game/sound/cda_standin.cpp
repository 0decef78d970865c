// Stand-in CD audio until the real one lands: no device is ever ready.
#include "game/sound/cda.h"

int CDA_Open(PltWindow, const char*) { return 0; }
void CDA_Close() {}
void CDA_PollVolume() {}
