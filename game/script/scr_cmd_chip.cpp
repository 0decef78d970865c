// Event commands of the chip theatre: stage, chips, camera, the chip-stage
// transition and the chip characters with their sounds. Velocities are in
// 1/100 pixel per step, durations in ticks as the operations take them.
// Each handler names the operation it calls, with its arguments, to the
// call recorder when one is installed.
#include <cstdio>
#include <initializer_list>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/script/scr_cmd.h"
#include "game/shell/sys_trace.h"

namespace {

int A(int i) { return SCR_Arg(i); }

// Builds a text such as "AVG_RemoveChipChar(3)". The values are long long so that int arguments
// keep their sign and a 32-bit blend word with its top bit set still prints as a positive number.
void Trace(const char* name, std::initializer_list<long long> args) {
  if (!g_CallRecorder) return;
  char text[96];
  int at = snprintf(text, sizeof text, "%s(", name);
  bool first = true;
  for (long long v : args) {
    // snprintf returns the length it wanted to write, so at can pass the buffer's end. Stopping
    // here keeps the size_t subtraction below from wrapping round. A long call is cut in the
    // record only; the operation still gets all its arguments.
    if (at >= (int)sizeof text) break;
    at += snprintf(text + at, sizeof text - (size_t)at, first ? "%lld" : ", %lld", v);
    first = false;
  }
  if (at < (int)sizeof text) snprintf(text + at, sizeof text - (size_t)at, ")");
  // Passed through "%s" so that the built text is never read as a format itself.
  SYS_TraceCall("%s", text);
}

// Start once, then poll: the step ends while busy() holds.
template <typename Start, typename Busy>
void StartAndWait(Start start, Busy busy) {
  // No return after start(), so busy() is asked in the same execution and a step with nothing to
  // wait for ends at once. busy is a template type here, which lets a lambda carry the character
  // number along.
  if (SCR_BeginWait()) start();
  if (busy()) return;
  SCR_EndWait();
}

// Poll only.
template <typename Busy>
void WaitWhile(Busy busy) {
  // Plain SCR_Advance, because no wait was begun with SCR_BeginWait that would have to be ended.
  if (!busy()) SCR_Advance();
}

// Mode in the low 16 bits, level in the high 16: mode 1 with level 128 gives 0x00800001. The shift
// is done unsigned. The mode is not masked, so a mode above 65535 or below 0 would run into the
// level.
uint32_t Word(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

// 149 and 150: a left-out a1 restarts, 0 does not.
void AnimWait(bool loop) {
  const int n = A(0), restart = A(1);
  StartAndWait(
      [=] {
        // A left-out argument reads as -1 and so restarts; only 0 joins the animation as it
        // stands. Command 148 treats -1 the other way.
        if (restart != 0) {
          Trace("AVG_RestartChipCharAnime", {n});
          AVG_RestartChipCharAnime(n);
          // Looping is switched on only along with a restart, so 150 with 0 does exactly what 149
          // with 0 does.
          if (loop) {
            Trace("AVG_LoopChipCharAnime", {n});
            AVG_LoopChipCharAnime(n);
          }
        }
      },
      [=] { return AVG_PollChipCharAnime(n) != 0; });
}

}  // namespace

void SCR_CmdChipRateMode() {
  // Only the low 16 bits are kept: 65537 is stored as 1.
  g_ChipRateMode = (int16_t)SCR_Arg(0);
  SCR_Advance();
}

void SCR_CmdChipTransition() {  // 123
  const int kind = SCR_ArgOr(0, 0), frames = SCR_ArgOr(1, -2);
  StartAndWait(
      [=] {
        Trace("AVG_ChipTransition", {kind, frames});
        AVG_ChipTransition(kind, frames);
      },
      [] { return AVG_IsBgTransition() != 0; });
}

void SCR_CmdChipStage() {  // 126
  Trace("AVG_StartChipStage", {A(0), A(1), A(2), A(3), A(4)});
  AVG_StartChipStage(A(0), A(1), A(2), A(3), A(4));
  SCR_Advance();
}

void SCR_CmdChipBgAdd() {  // 127
  // The last two arguments may be left out; both then count as 0 and the blend word is 0.
  const uint32_t blend = Word(SCR_ArgOr(11, 0), SCR_ArgOr(12, 0));
  Trace("AVG_AddChip", {A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), A(10), blend});
  AVG_AddChip(A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), A(10), blend);
  SCR_Advance();
}

void SCR_CmdChipCamMove() {  // 128
  Trace("AVG_SetChipCamera", {A(0), A(1), A(2), A(3)});
  AVG_SetChipCamera(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCamMoveRel() {  // 129
  Trace("AVG_MoveChipCamera", {A(0), A(1), A(2), A(3)});
  AVG_MoveChipCamera(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCamVelocity() {  // 130
  Trace("AVG_SetChipCameraVelocity", {A(0), A(1), A(2)});
  AVG_SetChipCameraVelocity(A(0), A(1), A(2));
  SCR_Advance();
}

// Starts nothing itself: the camera commands 128 to 130 advance at once, and this one holds the
// script until the camera mode is 0.
void SCR_CmdChipCamWait() {  // 131
  WaitWhile([] { return AVG_GetChipCameraMode() != 0; });
}

void SCR_CmdChipCamVelocityWait() {  // 132
  WaitWhile([] { return AVG_IsChipCameraVelocityChanging() != 0; });
}

void SCR_CmdChipCharAnimLoad() {  // 133
  Trace("AVG_PreloadChipCharAnime", {A(0), A(1)});
  AVG_PreloadChipCharAnime(A(0), A(1));
  SCR_Advance();
}

void SCR_CmdChipCharAnimFree() {  // 134
  Trace("AVG_ReleaseAnimeCache", {});
  AVG_ReleaseAnimeCache();
  SCR_Advance();
}

// The fifth value is fixed at 1, so script arguments 4 and 5 land one place further on. Command
// 136 fixes its third value the same way.
void SCR_CmdChipCharAdd() {  // 135
  Trace("AVG_AddChipChar", {A(0), A(1), A(2), A(3), 1, A(4), A(5)});
  AVG_AddChipChar(A(0), A(1), A(2), A(3), 1, A(4), A(5));
  SCR_Advance();
}

void SCR_CmdChipCharAnime() {  // 136
  Trace("AVG_SetChipCharAnime", {A(0), A(1), 1, A(2)});
  AVG_SetChipCharAnime(A(0), A(1), 1, A(2));
  SCR_Advance();
}

void SCR_CmdChipCharRemove() {  // 137
  Trace("AVG_RemoveChipChar", {A(0)});
  AVG_RemoveChipChar(A(0));
  SCR_Advance();
}

void SCR_CmdChipCharBlend() {  // 138
  Trace("AVG_SetChipCharBlend", {A(0), Word(A(1), A(2))});
  AVG_SetChipCharBlend(A(0), Word(A(1), A(2)));
  SCR_Advance();
}

void SCR_CmdChipCharColor() {  // 139
  Trace("AVG_SetChipCharColor", {A(0), A(1), A(2), A(3)});
  AVG_SetChipCharColor(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCharMove() {  // 140
  Trace("AVG_SetChipCharPos", {A(0), A(1), A(2), A(3)});
  AVG_SetChipCharPos(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCharMoveRel() {  // 141
  Trace("AVG_MoveChipCharBy", {A(0), A(1), A(2), A(3)});
  AVG_MoveChipCharBy(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCharVelocity() {  // 142
  Trace("AVG_SetChipCharVelocity", {A(0), A(1), A(2), A(3)});
  AVG_SetChipCharVelocity(A(0), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdChipCharGetPos() {  // 143
  // Preset to 0, so the script reads 0 if the call writes nothing. Slot 0 carries the character
  // number in; slots 1 and 2 carry the results out, matching the types "255" in the command table.
  int x = 0, y = 0;
  AVG_GetChipCharPos(A(0), &x, &y);
  g_ArgSlots[1].result = x;
  g_ArgSlots[2].result = y;
  SCR_Advance();
}

void SCR_CmdChipCharGetVel() {  // 144
  int vx = 0, vy = 0;
  AVG_GetChipCharVelocity(A(0), &vx, &vy);
  g_ArgSlots[1].result = vx;
  g_ArgSlots[2].result = vy;
  SCR_Advance();
}

void SCR_CmdChipCharCopyPos() {  // 145
  Trace("AVG_CopyChipCharPos", {A(0), A(1)});
  AVG_CopyChipCharPos(A(0), A(1));
  SCR_Advance();
}

void SCR_CmdChipCharMirror() {  // 146
  Trace("AVG_SetChipCharMirror", {A(0), A(1)});
  AVG_SetChipCharMirror(A(0), A(1));
  SCR_Advance();
}

void SCR_CmdChipCharAnimStart() {  // 147
  Trace("AVG_RestartChipCharAnime", {A(0)});
  AVG_RestartChipCharAnime(A(0));
  SCR_Advance();
}

void SCR_CmdChipCharAnimPlayWait() {  // 148
  const int n = A(0), restart = A(1);
  StartAndWait(
      [=] {
        // Here both -1 and 0 leave the animation where it is, and any other value restarts it. The
        // stop call follows in either case, and the command then waits until the animation no
        // longer reports playing.
        if (restart != -1 && restart != 0) {
          Trace("AVG_RestartChipCharAnime", {n});
          AVG_RestartChipCharAnime(n);
        }
        Trace("AVG_StopChipCharAnime", {n});
        AVG_StopChipCharAnime(n);
      },
      [=] { return AVG_IsChipCharAnimePlaying(n) != 0; });
}

void SCR_CmdChipCharAnimWait() { AnimWait(false); }     // 149
void SCR_CmdChipCharAnimLoopWait() { AnimWait(true); }  // 150

void SCR_CmdChipCharMoveWait() {  // 151
  const int n = A(0);
  WaitWhile([=] { return AVG_IsChipCharMoving(n) != 0; });
}

void SCR_CmdChipCharSeTable() {  // 235
  const int random = SCR_ArgOr(6, 0);
  Trace("AVG_SetChipCharSE", {A(0), A(1), A(2), A(3), A(4), A(5), random});
  AVG_SetChipCharSE(A(0), A(1), A(2), A(3), A(4), A(5), random);
  SCR_Advance();
}

void SCR_CmdChipCharSeVolume() {  // 236
  // Cut to 8 bits before both the trace and the call, so the record shows the value really used:
  // 256 becomes 0 and 300 becomes 44. Left out, the volume is 255.
  const int volume = (uint8_t)SCR_ArgOr(3, 255);
  Trace("AVG_SetChipCharSEVolume", {A(0), A(1), A(2), volume});
  AVG_SetChipCharSEVolume(A(0), A(1), A(2), volume);
  SCR_Advance();
}
