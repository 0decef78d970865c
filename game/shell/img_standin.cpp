// Stand-in 8-bit palette mode until the real one lands: no desktop here
// has 256 colours, so there is never a palette to free.
#include "game/shell/img_palette.h"

void IMG_FreePalette() {}
void IMG_FreePaletteTables() {}
