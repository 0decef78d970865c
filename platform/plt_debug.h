// The debug output: developer diagnostics (CP932 text) for a person
// watching the program. The SDL back end writes them to stderr in UTF-8;
// the fake back end records them.
#pragma once

void PLT_DebugOutput(const char* text);
