// Test control of the palettes (platform code only): while refusing,
// PLT_SetPaletteEntries sets nothing and answers 0.
#pragma once

void plt_SetPaletteRefusal(bool on);
