// The text services of the script engine that the shell, the display layer
// and the adventure layer use: the bitmap fonts (msg_font.h) and the
// message layout with its markup (msg_layout.h).
#pragma once
#include "game/script/msg_font.h"
#include "game/script/msg_layout.h"
