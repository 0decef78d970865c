// Stand-in title module until the real one lands: the title stays.
#include "game/adv/mnu.h"

int MNU_TitleModeStep() { return 1; }
