// The message layer's pictures for the tests, written by the BMP writer:
// the window frame (8-bit with an alpha plane, index 0 transparent), the
// sparkle strip, the choice window and the choice bar (32-bit with alpha).
#pragma once
#include <string>
#include <utility>
#include <vector>

// (name, file bytes) of "p0000.bmp" to "p0003.bmp".
std::vector<std::pair<std::string, std::string>> MsgTest_WindowPictures();
