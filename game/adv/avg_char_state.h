// The four character slots: the record the characters' code, the scene
// snapshot of saves and the tests read. Every field is a 32-bit int so the
// record can be written and read back as it stands.
#pragma once
#include <cstdint>

enum {
  AVG_CHAR_SLOTS = 4,
  AVG_CHAR_SPRITE = 59,  // sprite of slot s: 59 + s
  AVG_CHAR_BITMAP = 17,  // bitmaps of slot s: 17 + 2s and 18 + 2s
};

// States of a slot.
enum {
  AVG_CHAR_IDLE = 0,
  AVG_CHAR_APPEARING = 1,
  AVG_CHAR_LEAVING = 2,
  AVG_CHAR_POSING = 3,
  AVG_CHAR_MOVING = 4,
  AVG_CHAR_BRIGHTENING = 5,
  AVG_CHAR_TRANSLUCENT = 6,
  AVG_CHAR_WAITING_BG = 7,  // shown with the next background
};

struct CharSlot {
  int32_t used;
  int32_t toggle;        // 0: the pose is in 17 + 2s, 1: in 18 + 2s
  int32_t state;
  int32_t kind;          // 0 fade, 1 slide from the left, other slide from the right, -1 at once, 3 with the next background
  int32_t id;            // character number
  int32_t forcedLive;    // an animating character lies below: drawn live this step
  int32_t counter;
  int32_t frames;        // ticks, -1 the default
  int32_t pose;
  int32_t position;      // 0 left, 1 centre, 2 right
  int32_t prevPosition;
  int32_t layer;         // -2..2, sprite layer layer + 15
  int32_t brightness;    // grey tone, 128 neutral
  int32_t prevBrightness;
  int32_t alpha;         // 0..256
  int32_t prevAlpha;
  int32_t baked;         // idle: drawn into bitmap 0; animating: bitmap 0 must be rebuilt first
};
static_assert(sizeof(CharSlot) == 17 * 4, "a character slot is seventeen ints");

extern CharSlot g_CharSlots[AVG_CHAR_SLOTS];
// A character animation hid the message window; it is shown again when the animation ends.
extern int32_t g_CharHidMsgWindow;

// Loads the pose picture of slot s into its current bitmap and shows it on
// sprite 59 + s (curve by tone override, background curve, time of day).
void AVG_LoadCharImage(int s, int id, int pose, int time, int kind);
// Screen x of a position (clamped to 0..2).
int AVG_CharPosX(int position);
// Applies the look of slot s at its counter (position, blend word, grey tone).
void AVG_ApplyCharLook(int s);
// Draws the sprite of slot s into bitmap 0 with its position moved by (dx, dy).
void AVG_DrawCharIntoBg(int s, int dx, int dy);
