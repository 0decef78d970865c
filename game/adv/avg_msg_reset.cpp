// The message layer's reset and its part of the scene snapshot.
#include <cstring>
#include "game/adv/avg_msg_data.h"
#include "game/adv/sav_snapshot.h"
#include "game/display/dsp.h"
#include "game/render/render.h"

// Puts the layer's records into their idle state and copies the live message and choice into a
// scene snapshot. The reset clears first and then sets the values whose idle form is not zero, so
// that order must stay. The save functions only read the records and blank text fields and
// padding, leaving no stale bytes.
void AVG_ResetMessageLayer() {
  DSP_LoadBmp(AVG_SLOT_WINDOW, IMG_FMT_B, "p0000.bmp", nullptr, 0);
  DSP_LoadBmp(AVG_SLOT_SPARKLE, IMG_FMT_B, "p0003.bmp", nullptr, 0);
  memset(&g_Msg, 0, sizeof g_Msg);
  g_Msg.sparkle[1] = -1;
  g_Msg.trigger[0] = g_Msg.trigger[1] = 60;
  // -1 means no timed advance: the message waits for a click.
  g_Msg.autoFrames = -1;
  AVG_ResetBacklog();
  memset(&g_FreeText, 0, sizeof g_FreeText);
  memset(&g_Choice, 0, sizeof g_Choice);
  g_Choice.result = g_Choice.pending = -1;
}

void AVG_SaveMessageState(SceneSnapshot* out) {
  out->messageShown = (uint8_t)g_Msg.active;
  out->windowOpen = (uint8_t)g_Msg.windowShown;
  out->messageId = g_Msg.id;
  out->pad0 = 0;
  out->autoFrames = g_Msg.autoFrames;
  out->autoOnce = g_Msg.autoOnce;
  memset(out->lastText, 0, sizeof out->lastText);
  if (g_Backlog.count > 0) {
    // head is the next entry to write, so the newest lies one before it; head 0 gives 255.
    int e = (g_Backlog.head + AVG_BACKLOG_ENTRIES - 1) % AVG_BACKLOG_ENTRIES;
    memcpy(out->lastText, g_Backlog.text[e], strnlen(g_Backlog.text[e], sizeof out->lastText));
  }
}

void AVG_SaveChoiceState(SceneSnapshot* out) {
  out->choiceOpen = g_Choice.active;
  out->choiceLabels = g_Choice.labelFlag;
  out->choiceCount = g_Choice.count;
  // Each item without its number and point, at most 61 bytes, zero-filled.
  for (int i = 0; i < AVG_CHOICE_ITEMS; ++i) {
    memset(out->choiceItems[i], 0, sizeof out->choiceItems[i]);
    memcpy(out->choiceItems[i], g_Choice.items[i] + 3, strnlen(g_Choice.items[i] + 3, AVG_CHOICE_TEXT - 3));
    memcpy(out->choiceJump[i], g_Choice.labels[i], AVG_CHOICE_LABEL);
  }
  memset(out->pad1, 0, sizeof out->pad1);
}
