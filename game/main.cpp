// Program entry: hands over to the shell. The command line is ignored.
#include "game/shell/sys_main.h"

int main() { return WinMain(nullptr, nullptr, "", 1); }
