// The title module as the shell sees it.
#pragma once

// One step of the title; returns the next main mode (1 while the title
// runs, 3 when a game starts).
int MNU_TitleModeStep();
