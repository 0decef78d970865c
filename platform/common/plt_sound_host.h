// What the sound device code needs of a back end: its one output, opened
// (or reopened) at the mixer's format. Defined once in sdl/ and once in
// fake/; called without the mixer lock, and the back end's render calls
// take it themselves (platform/common/plt_mixer.h).
#pragma once
#include "platform/common/plt_mixer.h"

// Opens the output at format, closing one that is open first; false when
// there is no output or it cannot take the format.
// (C linkage: the build asks for it by name, see CMakeLists.txt.)
extern "C" bool plt_SoundHostOpen(const PltMixFormat* format);
extern "C" void plt_SoundHostClose();
