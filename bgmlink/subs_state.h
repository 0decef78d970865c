// The subtitle overlay's shared state. None of it is ever destroyed: a
// present may come while the program's static objects are torn down.
#pragma once
#include <mutex>
#include <vector>
#include "bgmlink/subs.h"

namespace Track24Subtitles {
// Guards the cues, the file record and the drawing.
inline std::mutex& g_cs = *new std::mutex;
// The cues in file order.
inline std::vector<Cue>& g_cues = *new std::vector<Cue>;
}  // namespace Track24Subtitles
