// Message text layout: Shift-JIS text with inline markup tags laid out in a
// box of columns and rows, drawn glyph by glyph through the bitmap fonts,
// and counted in display steps (the unit in which messages type out).
//
// Markup: <A ...> emphasis dots, <Cn ...> colour n, <Dn ...> no effect,
// <Fn ...> font size n, <R base|ruby> ruby over the base, <Sn ...> speed n
// (0 slowest to 9 fastest), <Wn> n extra steps; escapes \< \> \\ \| for the
// characters, \n a line break, \k a page (key-wait) mark.
#pragma once
#include <cstdint>

struct ClipArea;

enum {
  MSG_TEXT_COLORS = 18,  // entries of g_TextColors
  MSG_MAX_TAGS = 15,     // tags open at once
  MSG_RUBY_BYTES = 31,   // longest ruby text kept
};

// The colours of the C tag and of text objects, 0xRRGGBB; 0 is white.
extern const uint32_t g_TextColors[MSG_TEXT_COLORS];
// Tenths of a step left over by the speed accumulator.
extern int g_TextSpeedAcc;

// Lays out (and unless measureOnly, draws onto target at the working depth)
// the text from (x0, y0). visible: display steps shown (-1 all); page: stop
// at the key-wait mark numbered page (-1 none); tone 128 = unchanged; alpha
// 0..256 or -1 for the typing fade-in; shadow: offset of the shadow pass.
// Writes the end pen position when outX / outY are not null. Returns the
// steps counted when measureOnly, else the height used.
int MSG_LayoutText(void* target, int x0, int y0, int columns, int rows, int charGap, int lineGap, int* outX,
                   int* outY, const ClipArea* clip, int baseSize, const char* text, int colour, int visible, int page,
                   int toneR, int toneG, int toneB, int alpha, int shadow, int measureOnly);
// The same, drawing (a null target measures the height only).
int MSG_DrawText(void* target, int x0, int y0, int columns, int rows, int charGap, int lineGap, int* outX, int* outY,
                 const ClipArea* clip, int baseSize, const char* text, int colour, int visible, int page, int toneR,
                 int toneG, int toneB, int alpha, int shadow);
// Steps of the whole text, or up to the page mark numbered page.
int MSG_CountTextSteps(const char* text, int page);
// Width of the widest line in half-width cells.
int MSG_MeasureWidestLine(const char* text);
// Reads the decimal digits at text into *value (saturating at 999999);
// returns how many digits it read (0: *value is left alone).
int MSG_ParseTagNumber(const char* text, int* value);
// n tenths of a step: returns the whole steps, keeping the remainder;
// -1 resets the remainder (returns 0), -2 returns it.
int MSG_SpeedAccumulate(int n);
