// Stand-in animations until the real ones land: nothing runs.
#include "game/display/ani.h"

void ANI_StepAll(int) {}
