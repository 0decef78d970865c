// Stand-ins of the layer's later parts until they land: the chip theatre's
// steps of the scene update.
#include "game/adv/avg_effect.h"

// The chip theatre's steps of the scene update.
void AVG_UpdateChipSteps() {}
