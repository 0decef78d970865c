#include "tests/support/cda_script.h"

// The stand-in CD audio's controls (game/sound/cda_standin.cpp).
void CDA_StandInQueueFadeOut(int answer);
void CDA_StandInReset();

void CdaTest_QueueFadeOut(int answer) { CDA_StandInQueueFadeOut(answer); }
void CdaTest_Reset() { CDA_StandInReset(); }
