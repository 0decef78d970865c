// The 8-bit palette mode (only on a 256-colour desktop).
#pragma once

void IMG_FreePalette();
void IMG_FreePaletteTables();
