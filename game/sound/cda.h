// CD audio as the shell sees it.
#pragma once
#include "platform/plt_types.h"

// Opens CD audio on the drive with the volume label (else the default
// device); 1 when kept, which starts the 50-ms CD timer (id 1).
int CDA_Open(PltWindow window, const char* volumeLabel);
void CDA_Close();
// Each logic step: re-reads the mixer volumes unless a CD fade runs.
void CDA_PollVolume();
