// The recording family table lives in tests/support (the shell's overlay
// tests use it too).
#pragma once
#include "tests/support/dsp_recorder.h"
