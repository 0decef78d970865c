// Fonts made in memory for the text tests: every glyph drawn by a coverage
// function and installed straight into the loaded-font table.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Coverage 0..15 of pixel (gx, gy) of glyph `glyph` (full-width, or
// half-width when half is set).
using MsgCoverageFn = std::function<int(int glyph, int half, int gx, int gy)>;

// Builds a font file of pixel size `size` (8 ... 40) in memory; bytes may
// cut it short (0: the full size).
std::string MsgTest_MakeFont(int size, const MsgCoverageFn& cov, uint32_t bytes = 0);
// Installs a font file image as the loaded font of its size.
void MsgTest_InstallFont(int size, const std::string& file);
// Coverage 15 everywhere: every glyph a solid block.
int MsgTest_Solid(int glyph, int half, int gx, int gy);
// A pattern with every coverage level, different for each glyph.
int MsgTest_Pattern(int glyph, int half, int gx, int gy);
// The folder of the fonts made at build time from the IPA fonts, or "" when
// they were not made.
std::string MsgTest_BuildFontDir();
