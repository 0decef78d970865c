// Animations as the shell sees them.
#pragma once

// Advances every running animation by one logic step at the frame rate.
void ANI_StepAll(int frameRate);
