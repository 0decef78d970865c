// The menu screens' pictures for the tests, written by the BMP writer: the
// in-game menu's panel, the save and load screen's strip and row cursor,
// and the settings screen's two-half screens (every font letter, in the
// game and from the title), overlay, cursor frames and its 8-bit picture.
#pragma once
#include <string>
#include <utility>
#include <vector>

// (name, file bytes) of every picture the three screens load.
std::vector<std::pair<std::string, std::string>> MenuTest_Pictures();
