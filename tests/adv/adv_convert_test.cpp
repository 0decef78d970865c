// Durations of 1/60-second ticks turned into logic steps, by frame rate,
// wait setting and skipping, and the typing speed.
#include <gtest/gtest.h>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"

namespace {

// The current text: scenario 9999, text 3, read or not.
void SetCurrentText(bool read) {
  // Block 9 and row 999 make scenario 9 * 1000 + 999 = 9999.
  g_TextBlock = 9;
  g_TextRow = 999;
  g_PendingText = 3;
  // A scenario has 64 bytes of bits, one bit a text, so scenario 9999 starts at byte 639936 and
  // text 3 is bit 3 of it, 0x08. The whole byte is assigned, which also clears texts 0 to 2 and 4
  // to 7.
  uint8_t& b = g_ReadTextBits[(9 * 1000 + 999) * 64];
  b = read ? 0x08 : 0x00;
}

// The last mode has read skipping switched on over an unread text, so it must behave like kNone.
enum Skip { kNone, kSkipKey, kReadSkipOfRead, kReadSkipOfUnread };

void SetSkip(Skip s) {
  // All the inputs are set on each call, so nothing is left over from the mode tried before.
  g_SkipKeyHeld = s == kSkipKey;
  g_SkipRead = s == kReadSkipOfRead || s == kReadSkipOfUnread;
  SetCurrentText(s == kReadSkipOfRead);
}

TEST(AdvConvert, DurationsToSteps) {
  // Values without skipping, and with skipping (scaled 0, fast a third,
  // plain unchanged, skippable 0).
  struct Row {
    int rate, wait, ticks;
    int scaled, fast, plain, skippable, fastSkipping;
  };
  // Negative ticks count half seconds: -1 is 30 ticks and -2 is 60. The scaled column multiplies
  // positive ticks by wait, but negative ones by wait / 2: at rate 30, wait 1, -1 gives 30 / 2 *
  // 30 / 60 = 7.5, cut to 7. Fractions are dropped in the other columns too: 45 ticks are 22
  // steps, and a third of that is 7.
  const Row rows[] = {
      {60, 0, -1, 0, 30, 30, 30, 10},   {60, 1, -1, 15, 30, 30, 30, 10},  {60, 2, -1, 30, 30, 30, 30, 10},
      {60, 4, -1, 60, 30, 30, 30, 10},  {60, 0, -2, 0, 60, 60, 60, 20},   {60, 1, -2, 30, 60, 60, 60, 20},
      {60, 2, -2, 60, 60, 60, 60, 20},  {60, 4, -2, 120, 60, 60, 60, 20}, {60, 0, 45, 0, 45, 45, 45, 15},
      {60, 1, 45, 45, 45, 45, 45, 15},  {60, 2, 45, 90, 45, 45, 45, 15},  {60, 4, 45, 180, 45, 45, 45, 15},
      {30, 0, -1, 0, 15, 15, 15, 5},    {30, 1, -1, 7, 15, 15, 15, 5},    {30, 2, -1, 15, 15, 15, 15, 5},
      {30, 4, -1, 30, 15, 15, 15, 5},   {30, 0, -2, 0, 30, 30, 30, 10},   {30, 1, -2, 15, 30, 30, 30, 10},
      {30, 2, -2, 30, 30, 30, 30, 10},  {30, 4, -2, 60, 30, 30, 30, 10},  {30, 0, 45, 0, 22, 22, 22, 7},
      {30, 1, 45, 22, 22, 22, 22, 7},   {30, 2, 45, 45, 22, 22, 22, 7},   {30, 4, 45, 90, 22, 22, 22, 7},
  };
  for (const Row& r : rows) {
    g_FrameRate = r.rate;
    g_Settings.wait = r.wait;
    for (Skip s : {kNone, kSkipKey, kReadSkipOfRead, kReadSkipOfUnread}) {
      SetSkip(s);
      bool skipping = s == kSkipKey || s == kReadSkipOfRead;
      std::string what = "rate " + std::to_string(r.rate) + " wait " + std::to_string(r.wait) + " ticks " +
                         std::to_string(r.ticks) + " skip mode " + std::to_string(s);
      EXPECT_EQ(AVG_FramesScaledByWait(r.ticks), skipping ? 0 : r.scaled) << what;
      EXPECT_EQ(AVG_FramesFastWhenSkipping(r.ticks), skipping ? r.fastSkipping : r.fast) << what;
      EXPECT_EQ(AVG_Frames(r.ticks), r.plain) << what;
      EXPECT_EQ(AVG_FramesSkippable(r.ticks), skipping ? 0 : r.skippable) << what;
    }
  }
}

TEST(AdvConvert, CharsPerStep) {
  struct Row {
    int rate, msgWait;
    Skip skip;
    int chars;
  };
  // Settings 1, 2 and 3 give 4, 2 and 1 characters at 60 steps a second, and slower rates give
  // more per step: setting 1 at rate 30 is 4 * 60 / 30 = 8. Settings 0 and 7 give 256, as does
  // skipping of read text; the held skip key leaves the speed alone.
  const Row rows[] = {
      {60, 1, kNone, 4},   {60, 2, kNone, 2},   {60, 3, kNone, 1},   {60, 0, kNone, 256},
      {60, 7, kNone, 256}, {15, 3, kNone, 4},   {30, 1, kNone, 8},   {120, 3, kNone, 1},  // 60 / 120 = 0 becomes 1
      {60, 3, kReadSkipOfRead, 256}, {60, 3, kReadSkipOfUnread, 1}, {60, 2, kSkipKey, 2},
  };
  for (const Row& r : rows) {
    g_FrameRate = r.rate;
    g_Settings.msg_wait = r.msgWait;
    SetSkip(r.skip);
    EXPECT_EQ(AVG_CharsPerStep(), r.chars) << "rate " << r.rate << " msg_wait " << r.msgWait << " skip " << r.skip;
  }
}

}  // namespace
