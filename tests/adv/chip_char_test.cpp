// The chip characters: registration with animation, sprite and tone curve,
// motion by target and velocity, the tone, the sounds their animation
// events raise, and the animation controls.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_rand.h"
#include "game/sound/snd.h"
#include "tests/adv/chip_support.h"

namespace {

// Puts chip characters on a started stage, steps the game and checks their records, sprites,
// sounds and animation slots. A character number leads through g_ChipCharLookup to a record in
// g_ChipChars, where 255 means not registered, and the record leads to a sprite from 51 and an
// animation slot from 50. Position, camera, fade and sound events reach the sprite in the step, so
// most checks follow one. The harness records calls, and the tests clear that list to see only the
// newest.
void StartStage(AdvHarness& h) {
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
}

TEST(ChipChar, AddingLoadsItsAnimationOntoItsSprite) {
  AdvHarness h;
  ChipWriteCharAni(h, "tc0500003.ani");
  // The character number takes two digits in the file name, so 10 to 16 need no padding while 5 is
  // written as 05.
  for (int n = 10; n < 17; n++) ChipWriteCharAni(h, "tc" + std::to_string(n) + "00003.ani");
  StartStage(h);
  AVG_SetChipCamera(30, 10, 0, 0);
  h.clearCalls();
  ASSERT_EQ(AVG_AddChipChar(5, 3, 100, 50, 1, 0, 2), 1);
  EXPECT_EQ(h.callsOf("DSP_LoadAni"), std::vector<std::string>{"DSP_LoadAni(50, tc0500003.ani, -, 256, -2)"});
  EXPECT_EQ(g_ChipCharLookup[5], 0);
  EXPECT_TRUE(g_AniSlots[50].inUse);
  const SpriteEntry& e = g_Sprites[51];
  EXPECT_TRUE(e.inUse && e.visible);
  EXPECT_EQ(e.kind, DSP_KIND_ANI);
  EXPECT_EQ(e.slot, 50);
  EXPECT_EQ(e.layer, 8);
  EXPECT_EQ(e.point[0].x, 100);
  // The stage begins at y 32, the top of the clip, so 50 + 32 = 82. The camera isn't taken off
  // until the step below: 100 - 30 = 70 and 82 - 10 = 72.
  EXPECT_EQ(e.point[0].y, 82);
  ASSERT_NE(e.clip, nullptr);
  EXPECT_EQ(e.clip->top, 32);
  EXPECT_EQ(e.clip->bottom, 384);
  h.step(1);
  EXPECT_EQ(e.point[0].x, 70) << "the camera's place taken off";
  EXPECT_EQ(e.point[0].y, 72);
  // Adding 5 again frees its sprite and slot first.
  ASSERT_EQ(AVG_AddChipChar(5, 3, 10, 10, 1, 0, 2), 1);
  // The same record and sprite are used again and no second record is taken, so adding a number
  // twice costs no place.
  EXPECT_EQ(g_ChipCharLookup[5], 0);
  EXPECT_EQ(g_ChipChars[0].sprite, 51);
  EXPECT_EQ(g_ChipChars[1].used, 0);
  EXPECT_EQ(g_ChipWork[51], 0);
  // Character 5 holds record 0 and these seven fill records 1 to 7, so the last gets sprite 51 + 7
  // = 58. The next one would be the ninth: it is refused with one message box and stays
  // unregistered.
  for (int n = 10; n < 17; n++) ASSERT_EQ(AVG_AddChipChar(n, 3, 0, 0, 1, 0, 0), 1) << n;
  EXPECT_EQ(g_ChipChars[7].sprite, 58);
  const size_t boxes = h.boxes().size();
  EXPECT_EQ(AVG_AddChipChar(20, 3, 0, 0, 1, 0, 0), 0);
  ASSERT_EQ(h.boxes().size(), boxes + 1);
  EXPECT_EQ(h.boxes().back(), "チップキャラクターの登録数が多過ぎます。[最大8]");
  EXPECT_EQ(g_ChipCharLookup[20], 255);
  // Removing frees the record, the sprite, the slot and the lookup entry.
  AVG_RemoveChipChar(5);
  EXPECT_EQ(g_ChipCharLookup[5], 255);
  EXPECT_FALSE(DSP_IsSpriteUsed(51));
  EXPECT_FALSE(g_AniSlots[50].inUse);
  EXPECT_EQ(g_ChipWork[50], 0);
  EXPECT_EQ(g_ChipChars[0].used, 0);
}

struct CurveRow {
  int override_, time;
  bool stageCurve;  // "tb01<time>.amp" exists
  const char* curve;
  int intensity;
};

TEST(ChipChar, TheToneCurveOfItsAnimation) {
  // The override comes first, and 0 means no curve even where the stage has its own. Without an
  // override the stage's file for the time is used, then the curve for that time of day. In these
  // rows time 4 gives intensity 0 and the other times 256.
  const CurveRow rows[] = {
      {2, 4, true, "night.amp", 0},     {2, 0, true, "night.amp", 256},  {0, 1, true, "-", 256},
      {-1, 1, true, "tb011.amp", 256},  {-1, 1, false, "evening.amp", 256}, {-1, 4, false, "sepia.amp", 0},
      {-1, 0, false, "-", 256},
  };
  for (const CurveRow& r : rows) {
    SCOPED_TRACE(std::to_string(r.override_) + " " + std::to_string(r.time) + " " + std::to_string(r.stageCurve));
    AdvHarness h;
    ChipWriteCurves(h);
    if (r.stageCurve) h.writeFile("grp/tb01" + std::to_string(r.time) + ".amp", std::string(256, '\x40'));
    ChipWriteCharAni(h, "tc0100000.ani");
    ChipStart(h);
    AVG_SetTimeOfDay(r.time);
    // -1 stands for no override, so the setter isn't called at all.
    if (r.override_ != -1) AVG_SetCharTone(r.override_);
    AVG_StartChipStage(1, 0, 0, 0, 0);
    int intensity = -1;
    const char* curve = AVG_ChipCharCurve(&intensity);
    // A null curve is written as "-", the same mark the recorded call uses, so one column serves
    // both checks.
    EXPECT_STREQ(curve ? curve : "-", r.curve);
    EXPECT_EQ(intensity, r.intensity);
    h.clearCalls();
    ASSERT_EQ(AVG_AddChipChar(1, 0, 0, 0, 1, 0, 0), 1);
    EXPECT_EQ(h.callsOf("DSP_LoadAni"),
              std::vector<std::string>{std::string("DSP_LoadAni(50, tc0100000.ani, ") + r.curve + ", " +
                                       std::to_string(r.intensity) + ", -2)"});
  }
}

TEST(ChipChar, ToneFromColourAndFade) {
  // Up to 128 the fade darkens: 128 x 64 / 128 = 64. Above that it moves the colour towards 255:
  // 128 + 127 x 64 / 128 = 191, with the fraction dropped. At exactly 128 the colour is unchanged.
  const int rows[][3] = {{128, 64, 64}, {128, 192, 191}, {200, 0, 0}, {128, 128, 128}, {0, 255, 253}, {255, 255, 255}};
  for (const auto& r : rows) EXPECT_EQ(AVG_ChipCharTone(r[0], r[1]), r[2]) << r[0] << ", " << r[1];
  // Out of range colours keep to the int range.
  EXPECT_EQ(AVG_ChipCharTone(1 << 30, 64), (1 << 30) / 2);
  AdvHarness h;
  ChipWriteCharAni(h, "tc0100000.ani");
  StartStage(h);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 0, 0, 1, 0, 0), 1);
  AVG_SetChipCharColor(1, 128, 200, 0);
  AVG_SetChipCharBlend(1, 10u | (77u << 16));
  g_Scene.fadeR = g_Scene.fadeG = g_Scene.fadeB = 64;
  h.step(1);
  const SpriteEntry& e = g_Sprites[51];
  // With the fade at 64 each channel is halved: 128 gives 64, 200 gives 100 and 0 stays 0. The
  // blend word passes through unchanged.
  EXPECT_EQ(e.colour[0].r, 64);
  EXPECT_EQ(e.colour[0].g, 100);
  EXPECT_EQ(e.colour[0].b, 0);
  EXPECT_EQ(e.blend, 10u | (77u << 16));
}

TEST(ChipChar, MotionByTargetAndVelocity) {
  AdvHarness h;
  ChipWriteCharAni(h, "tc0100000.ani");
  ChipWriteCharAni(h, "tc0200000.ani");
  StartStage(h);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 100, 50, 1, 0, 0), 1);
  ASSERT_EQ(AVG_AddChipChar(2, 0, 0, 0, 1, 0, 0), 1);
  // A timed move: linear, on the target after n steps.
  AVG_SetChipCharPos(1, 200, 90, 4);
  EXPECT_EQ(AVG_IsChipCharMoving(1), 1);
  // The first step still shows the starting place; the four after it add (200 - 100) / 4 = 25
  // each.
  const float xs[] = {100, 125, 150, 175, 200};
  for (float x : xs) {
    h.step(1);
    EXPECT_EQ(g_ChipChars[0].x, x);
  }
  EXPECT_EQ(AVG_IsChipCharMoving(1), 0);
  int x = 0, y = 0;
  AVG_GetChipCharPos(1, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 90);
  // Relative, at once.
  AVG_MoveChipCharBy(1, -50, 5, 0);
  AVG_GetChipCharPos(1, &x, &y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 95);
  // A velocity of 150 hundredths: 1.5 px per step, reported as 1.
  AVG_SetChipCharVelocity(1, 150, -25, 0);
  // The answer tells the kinds of motion apart: 1 for the timed move above, 4 for a drift by
  // velocity.
  EXPECT_EQ(AVG_IsChipCharMoving(1), 4);
  int vx = 0, vy = 0;
  AVG_GetChipCharVelocity(1, &vx, &vy);
  EXPECT_EQ(vx, 1);
  // -25 hundredths is a quarter pixel, which truncates to 0 although the character does drift.
  EXPECT_EQ(vy, 0);
  h.step(2);
  AVG_GetChipCharPos(1, &x, &y);
  // Two steps of 1.5 px from 150 give 153. The fractions are kept in the record and dropped only
  // when the position is read.
  EXPECT_EQ(x, 153);
  EXPECT_EQ(y, 94) << "95 - 0.5 truncates to 94";
  // Slowing to 0 over 2 ticks ends the drift.
  AVG_SetChipCharVelocity(1, 0, 0, 2);
  h.step(3);
  EXPECT_EQ(AVG_IsChipCharMoving(1), 0);
  AVG_GetChipCharVelocity(1, &vx, &vy);
  EXPECT_EQ(vx, 0);
  // Copy and mirror.
  AVG_CopyChipCharPos(2, 1);
  EXPECT_EQ(g_ChipChars[1].x, g_ChipChars[0].x);
  EXPECT_EQ(g_ChipChars[1].y, g_ChipChars[0].y);
  AVG_CopyChipCharPos(2, 9);  // not registered: nothing
  EXPECT_EQ(g_ChipChars[1].x, g_ChipChars[0].x);
  AVG_SetChipCharMirror(2, 1);
  EXPECT_EQ(g_Sprites[52].flags, 16u);
  AVG_SetChipCharMirror(2, 0);
  EXPECT_EQ(g_Sprites[52].flags, 0u);
  // An unregistered character reads 0, 0.
  x = y = 7;
  AVG_GetChipCharPos(9, &x, &y);
  EXPECT_EQ(x + y, 0);
}

// The sounds each step, as (number, volume, x) of the recorded panned calls.
std::vector<std::string> Sounds(AdvHarness& h) {
  std::vector<std::string> s = h.callsOf("AVG_PlaySEPanned");
  h.clearCalls();
  return s;
}

std::string Se(int n, int v, int x) {
  return "AVG_PlaySEPanned(" + std::to_string(n) + ", 0, " + std::to_string(v) + ", " + std::to_string(x) + ")";
}

// Steps until the character's animation raises its event (every 10 steps).
std::vector<std::string> NextSound(AdvHarness& h) {
  for (int k = 0; k < 12; k++) {
    h.step(1);
    std::vector<std::string> s = Sounds(h);
    if (!s.empty()) return s;
  }
  return {};
}

TEST(ChipChar, EventsPlayTheirSounds) {
  AdvHarness h;
  ChipWriteCharAni(h, "tc0100000.ani", 10, 7);
  for (int n : {7, 21, 22, 23}) ChipWriteSe(h, n);
  StartStage(h);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 200, 50, 1, 0, 0), 1);
  AVG_SetChipCamera(50, 0, 0, 0);
  int w = 0, hh = 0;
  DSP_GetSpriteImageSize(51, &w, &hh);
  // The middle of the sprite measured from the middle of a 640 px screen: half its width, plus 200
  // less the camera's 50, minus 320.
  const int at = w / 2 + 150 - 320;
  h.clearCalls();
  // By default event e plays sound e at full volume, placed by the sprite.
  EXPECT_EQ(NextSound(h), std::vector<std::string>{Se(7, 255, at)});
  // The first free sound slot took it, panned by the place.
  EXPECT_EQ(g_SoundSlots[0].volume, 255);
  // The pan grows in proportion to the distance, reaching 10000 at 320 px from the middle.
  EXPECT_EQ(g_SoundSlots[0].pan, (int)(10000LL * at / 320));
  // A list of three in turn: second, third, first, second.
  AVG_SetChipCharSE(1, 7, 21, 22, 23, -1, 0);
  // Belongs to entry 1 of the list and not to sound 22 itself. It outlasts later changes of the
  // list, so entry 1 still plays at 100 in the random part.
  AVG_SetChipCharSEVolume(1, 7, 1, 100);
  std::vector<std::string> got;
  for (int k = 0; k < 4; k++) {
    std::vector<std::string> s = NextSound(h);
    got.insert(got.end(), s.begin(), s.end());
  }
  // The position moves on before a sound is picked, so the turn starts with the second entry: 22,
  // 23, 21, then 22 again.
  EXPECT_EQ(got, (std::vector<std::string>{Se(22, 100, at), Se(23, 255, at), Se(21, 255, at), Se(22, 100, at)}));
  // Entry 0 plays the event's number, -1 ends the list (nothing plays).
  AVG_SetChipCharSE(1, 7, 0, -1, -1, -1, 0);
  EXPECT_EQ(NextSound(h), std::vector<std::string>{Se(7, 255, at)});
  AVG_SetChipCharSE(1, 7, -1, 21, 22, 23, 0);
  EXPECT_TRUE(NextSound(h).empty());
  // Random: SYS_Rand picks, from the unseeded state.
  AVG_SetChipCharSE(1, 7, 21, 22, 23, -1, 1);
  // Set right before the steps, since any other draw in between would shift the picks.
  g_RandState = 1;
  std::vector<std::string> want;
  uint32_t state = 1;
  for (int k = 0; k < 3; k++) {
    // Repeats the generator's arithmetic. From state 1 the first new state is 2745024, whose upper
    // bits give 41, and 41 % 3 = 2 picks sound 23 at volume 255.
    state = state * 214013u + 2531011u;
    const int i = (int)((state >> 16) & 0x7FFF) % 3;
    want.push_back(Se(21 + i, i == 1 ? 100 : 255, at));
  }
  got.clear();
  for (int k = 0; k < 3; k++) {
    std::vector<std::string> s = NextSound(h);
    got.insert(got.end(), s.begin(), s.end());
  }
  EXPECT_EQ(got, want);
  // 236's "all" entry sets the four volumes.
  AVG_SetChipCharSEVolume(1, 7, -1, 9);
  for (int i = 0; i < 4; i++) EXPECT_EQ(g_ChipChars[0].volume[7][i], 9);
}

TEST(ChipChar, HiddenSceneStopsMotionAndSound) {
  AdvHarness h;
  // An event every 2 steps, so the six hidden steps would raise several if the animation's sounds
  // weren't held back.
  ChipWriteCharAni(h, "tc0100000.ani", 2, 7);
  ChipWriteSe(h, 7);
  StartStage(h);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 200, 50, 1, 0, 0), 1);
  AVG_SetChipCharVelocity(1, 100, 0, 0);
  AVG_HideScene();
  EXPECT_FALSE(g_Sprites[51].visible);
  h.clearCalls();
  h.step(6);
  EXPECT_EQ(g_ChipChars[0].x, 200.0f);
  EXPECT_TRUE(Sounds(h).empty());
  AVG_ShowScene();
  EXPECT_TRUE(g_Sprites[51].visible);
  h.step(1);
  // The velocity survives the hiding, and the drift goes on from where it stood: one step of 1 px,
  // with no catching up for the hidden steps.
  EXPECT_EQ(g_ChipChars[0].x, 201.0f);
}

TEST(ChipChar, AnimationControls) {
  AdvHarness h;
  ChipWriteCharAni(h, "tc0100000.ani", 5, 0);
  StartStage(h);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 0, 0, 1, 0, 0), 1);
  const AniSlot& a = g_AniSlots[50];
  AVG_RestartChipCharAnime(1);
  EXPECT_EQ(a.breakRequest, 1) << "147 breaks the running loop";
  AVG_LoopChipCharAnime(1);
  EXPECT_EQ(a.hold, 1);
  EXPECT_EQ(a.repeat, 1);
  EXPECT_EQ(AVG_IsChipCharAnimePlaying(1), 1);
  EXPECT_EQ(AVG_PollChipCharAnime(1), 0);
  AVG_StopChipCharAnime(1);
  // Turns to 1 as soon as the stop is asked for, while the animation may still be running out; the
  // wait below is for its real end.
  EXPECT_EQ(AVG_PollChipCharAnime(1), 1);
  ASSERT_GE(h.runUntil([] { return AVG_IsChipCharAnimePlaying(1) == 0; }, 20, "the stop"), 0);
  EXPECT_EQ(DSP_GetAniStopState(50), 2);
  EXPECT_EQ(g_ChipChars[0].aniState, 2);
  // Unregistered characters: nothing plays, nothing polls.
  EXPECT_EQ(AVG_IsChipCharAnimePlaying(3), 0);
  EXPECT_EQ(AVG_PollChipCharAnime(3), 0);
  EXPECT_EQ(AVG_IsChipCharMoving(3), 0);
}

}  // namespace
