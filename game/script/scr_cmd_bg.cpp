// Event commands of backgrounds, fades and characters, with the legacy
// forms 64 to 91.
#include "game/adv/avg_char.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/sys_trace.h"

namespace {

// Starts op on its first execution, then waits until busy() reports 0.
template <typename Start>
void StartAndWait(Start start, int (*busy)()) {
  if (SCR_BeginWait()) {
    start();
    // The first execution ends here without asking busy(), so even an operation that is over at
    // once holds the script for a second execution. The chip and picture helpers poll in the first
    // execution as well.
    return;
  }
  if (!busy()) SCR_EndWait();
}

// The legacy number: digits a, b, c, a left-out tens or ones digit counting 0.
// Arguments out of the digit range wrap in 32 bits as the script machine's
// other arithmetic does.
int Digits(int a, int b, int c) {
  // Only b and c read -1 as left out; a goes in as given. Digits(1, 2, 3) gives 123 and Digits(12,
  // -1, 4) gives 1204. The sum is unsigned because signed overflow would be undefined.
  const uint32_t n = (uint32_t)a * 100u + (uint32_t)(b == -1 ? 0 : b) * 10u + (uint32_t)(c == -1 ? 0 : c);
  return (int)n;
}

int A(int i) { return SCR_Arg(i); }

// Shared by 64, 69 and 70, which differ only in kind. Left-out digits reach Digits as -1, while
// arguments 4 to 8 get their defaults here.
void LegacyLoad(int kind) {
  StartAndWait(
      [kind] {
        AVG_LoadBg(Digits(A(1), A(2), A(3)), SCR_ArgOr(4, 0), SCR_ArgOr(5, 0), A(0), SCR_ArgOr(6, 0), SCR_ArgOr(7, 0),
                   kind, SCR_ArgOr(8, -2));
      },
      AVG_IsBgTransition);
}

void Fade(int r, int g, int b, int frames) {
  StartAndWait([=] { AVG_StartBgColor(r, g, b, frames); }, AVG_IsBgColorFade);
}

// 164-166: a last argument other than 0 moves on at once.
void FadeMaybeWait(int r, int g, int b, int frames, int noWait) {
  if (SCR_BeginWait()) {
    AVG_StartBgColor(r, g, b, frames);
    // Only a positive value skips the wait: a left-out argument reads as -1 and waits just as 0
    // does. The fade itself keeps running while the script moves on.
    if (noWait > 0) SCR_EndWait();
    return;
  }
  if (!AVG_IsBgColorFade()) SCR_EndWait();
}

// The two flags select among four fades: 78 passes (1, 0), 79 (0, 0), 80 (1, 1) and 81 (0, 1). The
// wait asks the same question as the plain colour fades.
void PatternFade(int grey, int white) {
  StartAndWait([=] { AVG_StartPatternFade(grey, white, A(0), A(1), SCR_ArgOr(2, 0)); }, AVG_IsBgColorFade);
}

// StartAndWait takes busy as a plain function without parameters, so the character to ask about
// has to reach CharBusy through this variable.
int s_WaitCharId;
int CharBusy() { return AVG_IsCharBusy(s_WaitCharId); }

}  // namespace

void SCR_CmdBgNone() {
  // First execution: a frame resync only; the second clears the background.
  if (SCR_BeginWait()) {
    SCR_RequestResync();
    return;
  }
  // Reached from the second execution on, after the resync was requested. The clear needs no
  // polling, so the wait ends right behind it.
  AVG_ClearBg();
  SCR_EndWait();
}

void SCR_CmdBgLoadLegacy() { LegacyLoad(0); }  // 64
void SCR_CmdSceneClear() {  // 65
  AVG_ClearScene();
  SCR_Advance();
}
void SCR_CmdBgLoadKeepLegacy() {  // 66
  StartAndWait([] { AVG_LoadBg(Digits(A(1), A(2), A(3)), 0, 0, A(0), 0, 1, 0, -2); }, AVG_IsBgTransition);
}
void SCR_CmdBgLoadNegaLegacy() {  // 67
  StartAndWait([] { AVG_LoadBg(Digits(A(1), A(2), A(3)), 0, 0, A(0), 1, 0, 0, -2); }, AVG_IsBgTransition);
}
// Argument 1 is the duration here, which moves the digits one place on: arguments (k, 30, 1, 2, 3)
// load number 123 with duration 30.
void SCR_CmdBgLoadTimeLegacy() {  // 68
  StartAndWait([] { AVG_LoadBg(Digits(A(2), A(3), A(4)), 0, 0, A(0), 0, 1, 0, A(1)); }, AVG_IsBgTransition);
}
void SCR_CmdCgVLoadLegacy() { LegacyLoad(1); }  // 69
void SCR_CmdCgHLoadLegacy() { LegacyLoad(2); }  // 70
// The view size is fixed at 640 x 480; 72 and 160 take it from the script instead.
void SCR_CmdBgMove() {  // 71, 159
  StartAndWait([] { AVG_StartBgMove(A(0), A(1), 640, 480, A(2), A(3)); }, AVG_IsBgMove);
}
void SCR_CmdBgMoveRect() {  // 72, 160
  // The last argument is passed on plus 3, so a script value of 0 arrives as 3. The form without a
  // size passes its last argument unchanged.
  StartAndWait([] { AVG_StartBgMove(A(0), A(1), A(2), A(3), A(4), A(5) + 3); }, AVG_IsBgMove);
}
void SCR_CmdFadeNeutralDefLegacy() { Fade(128, 128, 128, -1); }  // 73
void SCR_CmdFadeNeutralLegacy() { Fade(128, 128, 128, A(0)); }  // 74
void SCR_CmdFadeBlackDefLegacy() { Fade(0, 0, 0, -1); }  // 75
void SCR_CmdFadeBlackLegacy() { Fade(0, 0, 0, A(0)); }  // 76
void SCR_CmdFadeColorLegacy() { Fade(A(0), A(1), A(2), A(3)); }  // 77
void SCR_CmdPatternFadeNeutralLegacy() { PatternFade(1, 0); }  // 78
void SCR_CmdPatternFadeBlackLegacy() { PatternFade(0, 0); }  // 79
void SCR_CmdPatternFadeAltLegacy() { PatternFade(1, 1); }  // 80
void SCR_CmdPatternFadeWhiteLegacy() { PatternFade(0, 1); }  // 81
void SCR_CmdQuakeLegacy() {  // 82
  StartAndWait([] { AVG_StartQuake(A(0), 16, 16, A(1)); }, AVG_IsQuake);
}
void SCR_CmdTint() {  // 83, 168
  StartAndWait([] { AVG_StartTintEx(A(0), A(1), A(2), A(3), A(4)); }, AVG_IsTintActive);
}
// Arguments 2 to 5 have defaults of their own. Argument 6 is passed raw, so leaving it out hands
// on -1, the value 169 always passes.
void SCR_CmdCharShowLegacy() {  // 84
  AVG_ShowChar(A(0), A(1), SCR_ArgOr(2, 1), SCR_ArgOr(3, 0), SCR_ArgOr(4, 128), SCR_ArgOr(5, 256), A(6));
  SCR_Advance();
}
void SCR_CmdCharHideLegacy() {  // 85
  AVG_HideChar(A(0), SCR_ArgOr(1, 0), A(2));
  SCR_Advance();
}
void SCR_CmdCharPose() {  // 86, 171
  AVG_ChangeCharPose(A(0), A(1));
  SCR_Advance();
}
void SCR_CmdCharMove() {  // 87, 172
  AVG_MoveChar(A(0), A(1));
  SCR_Advance();
}
void SCR_CmdCharLayer() {  // 88, 173
  AVG_SetCharLayer(A(0), A(1));
  SCR_Advance();
}
void SCR_CmdCharBright() {  // 89
  AVG_SetCharBrightness(A(0), A(1), A(2));
  SCR_Advance();
}
void SCR_CmdCharAlpha() {  // 90
  AVG_SetCharAlpha(A(0), A(1), A(2));
  SCR_Advance();
}
void SCR_CmdCharWait() {  // 91, 174
  // Set before StartAndWait and again at every execution, since CharBusy reads it when polled.
  // Nothing is started; the first execution only marks the wait as begun.
  s_WaitCharId = A(0);
  StartAndWait([] {}, CharBusy);
}
void SCR_CmdTimeOfDay() {  // 119
  AVG_SetTimeOfDay(A(0));
  SCR_Advance();
}
void SCR_CmdBgVariant() {  // 120
  AVG_SetBgVariant(A(0));
  SCR_Advance();
}
void SCR_CmdCharTone() {  // 121
  AVG_SetCharTone(A(0));
  SCR_Advance();
}
void SCR_CmdSceneHide() {  // 124
  SYS_TRACED(AVG_HideScene());
  SCR_Advance();
}
void SCR_CmdSceneShow() {  // 125
  SYS_TRACED(AVG_ShowScene());
  SCR_Advance();
}
void SCR_CmdBgLoad() {  // 153
  StartAndWait([] { AVG_LoadBg(A(0), 0, 0, A(1), 0, 0, 0, -2); }, AVG_IsBgTransition);
}
void SCR_CmdBgLoadFull() {  // 154
  StartAndWait([] { AVG_LoadBg(A(0), A(1), A(2), A(3), A(4), A(5), 0, A(6)); }, AVG_IsBgTransition);
}
void SCR_CmdCgLoad() {  // 155
  StartAndWait([] { AVG_LoadBg(A(0), 0, 0, A(1), 0, 0, 1, -2); }, AVG_IsBgTransition);
}
void SCR_CmdCgLoadFull() {  // 156: the default duration, as 155
  StartAndWait([] { AVG_LoadBg(A(0), A(1), A(2), A(3), 0, 0, 1, -2); }, AVG_IsBgTransition);
}
void SCR_CmdBgViewPos() {  // 157
  AVG_SetBgPos(A(0), A(1));
  SCR_Advance();
}
void SCR_CmdBgViewRect() {  // 158
  AVG_SetBgRect(A(0), A(1), A(2), A(3));
  SCR_Advance();
}
void SCR_CmdLetterbox() {  // 161
  AVG_StartLetterbox(A(0), -1);
  SCR_Advance();
}
// The counterpart of 161, which starts the bars and advances at once, so a script can run other
// commands between the start and this wait.
void SCR_CmdLetterboxWait() { StartAndWait([] {}, AVG_IsLetterbox); }  // 162
void SCR_CmdAutoLetterboxOff() {  // 163
  AVG_SetAutoLetterboxOff(A(0));
  SCR_Advance();
}
void SCR_CmdFadeNeutral() { FadeMaybeWait(128, 128, 128, A(0), A(1)); }  // 164
void SCR_CmdFadeBlack() { FadeMaybeWait(0, 0, 0, A(0), A(1)); }  // 165
void SCR_CmdFadeColor() { FadeMaybeWait(A(0), A(1), A(2), A(3), A(4)); }  // 166
void SCR_CmdQuake() {  // 167
  StartAndWait([] { AVG_StartQuake(A(0), A(1), A(2), A(3)); }, AVG_IsQuake);
}
void SCR_CmdCharShow() {  // 169
  AVG_ShowChar(A(0), A(1), A(2), A(3), 128, A(4), -1);
  SCR_Advance();
}
void SCR_CmdCharHide() {  // 170
  AVG_HideChar(A(0), A(1), -1);
  SCR_Advance();
}
void SCR_CmdFadeCoversBars() {  // 243
  AVG_SetFadeCoversBars(A(0));
  SCR_Advance();
}
