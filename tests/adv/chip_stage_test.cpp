// The chip theatre's stage: its start, the chips with their files, layers
// and repeats, the drawing by the camera with parallax, tone and blend,
// and the camera's moves and drifts.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "tests/adv/chip_support.h"

namespace {

// Calls the stage operations directly, without script commands, and checks the records, sprites
// and camera they leave. Each test starts the harness, writes the files it needs and opens a
// stage; chips added to it reserve work sprites, which stay hidden until a harness step lays them
// out from the camera position. Checks of drawn positions therefore come after h.step, while
// checks of records, layers and camera modes can follow the call itself. Blend builds the packed
// blend word, with the mode in the low sixteen bits and the level above it.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

TEST(ChipStage, StartOpensTheStageBetweenBars) {
  AdvHarness h;
  ChipStart(h);
  // Two sprites from far apart in the table are put up first, so that their absence afterwards
  // proves the clearing.
  DSP_SetBmpSprite(1, 0, 0, 1, -1);
  DSP_SetBmpSprite(490, 0, 3, 1, -1);
  AVG_StartChipStage(1, 100, 0, 0, 0);
  EXPECT_EQ(g_ChipMode, 1);
  EXPECT_EQ(g_ChipCameraX, 100.0f);
  EXPECT_EQ(g_ChipCameraY, 0.0f);
  EXPECT_EQ(g_ChipStage.targetX, 100.0f);
  EXPECT_EQ(g_ChipStage.targetY, 0.0f);
  EXPECT_EQ(g_ChipStage.stage, 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(1)) << "the scene is cleared";
  EXPECT_FALSE(DSP_IsSpriteUsed(490)) << "with its overlays";
  struct Bar {
    int sprite, y, h;
  };
  for (Bar b : {Bar{94, 0, 32}, Bar{93, 384, 96}}) {
    const SpriteEntry& e = g_Sprites[b.sprite];
    EXPECT_TRUE(e.inUse && e.visible) << b.sprite;
    EXPECT_EQ(e.kind, DSP_SHADE_FLAT);
    EXPECT_EQ(e.mode, DSP_SHAPE_RECT);
    EXPECT_EQ(e.layer, 1);
    EXPECT_EQ(e.point[0].x, 0);
    EXPECT_EQ(e.point[0].y, b.y);
    EXPECT_EQ(e.w, 640);
    EXPECT_EQ(e.h, b.h);
    EXPECT_EQ(e.colour[0].r + e.colour[0].g + e.colour[0].b, 0);
  }
  EXPECT_STREQ(g_Scene.bgCurve, "tb010.amp");
  AVG_SetTimeOfDay(2);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  EXPECT_STREQ(g_Scene.bgCurve, "tb012.amp");
  // The time of day was last set to 2, which gave tb012; tb011 now shows that an explicit variant
  // goes before the time.
  AVG_SetBgVariant(1);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  EXPECT_STREQ(g_Scene.bgCurve, "tb011.amp");
  // Any background load leaves chip mode with every record cleared.
  AVG_LoadBg(-1, 0, 0, -1, 0, 0, 0, 0);
  EXPECT_EQ(g_ChipMode, 0);
}

// Which file a chip loads, by the files present and the time of day.
struct FileRow {
  const char* what;
  std::vector<std::string> files;
  int time;
  const char* loaded;  // the recorded load, or "" for none
  const char* log;     // a log line that must appear, or ""
  const char* box;     // the box, or ""
  int result;
};

TEST(ChipStage, AddingChipsFindsTheirFiles) {
  // An .ani is taken before a .bmp of the same name. At time 2 the chip is looked for as tb01200
  // first; if that is missing, the miss is logged and tb01000 is loaded through night.amp. Time 4
  // goes straight to tb01000 with sepia.amp and logs nothing. When the fallback fails too, the box
  // names the file wanted first, tb01200.
  const FileRow rows[] = {
      {"the variant's animation", {"tb01000.ani", "tb01000.bmp"}, 0, "DSP_LoadAni(0, tb01000.ani, -, 0, -1)", "", "", 1},
      {"only a picture", {"tb01000.bmp"}, 0, "DSP_LoadAni(0, tb01000.bmp, -, 0, -1)", "", "", 1},
      {"night falls back on variant 0 through its curve", {"tb01000.ani"}, 2,
       "DSP_LoadAni(0, tb01000.ani, night.amp, 0, -1)", "ファイルが見つかりません[tb01200.ani/.bmp]", "", 1},
      {"sepia falls back silently", {"tb01000.bmp"}, 4, "DSP_LoadAni(0, tb01000.bmp, sepia.amp, 0, -1)", "", "", 1},
      {"the night variant itself", {"tb01200.ani", "tb01000.ani"}, 2, "DSP_LoadAni(0, tb01200.ani, -, 0, -1)", "", "",
       1},
      {"none at variant 0", {}, 0, "", "", "ファイルが見つかりません[tb01000.ani/.bmp]", 0},
      {"none at all at night", {}, 2, "", "ファイルが見つかりません[tb01200.ani/.bmp]",
       "ファイルが見つかりません[tb01200.ani/.bmp]", 0},
  };
  for (const FileRow& r : rows) {
    SCOPED_TRACE(r.what);
    AdvHarness h;
    for (const std::string& f : r.files) {
      // The length test comes first because size() - 4 would wrap around for a shorter name and
      // make substr throw.
      if (f.size() > 4 && f.substr(f.size() - 4) == ".ani")
        ChipWriteChipAni(h, f);
      else
        ChipWritePicture(h, f, 64, 64);
    }
    ChipWriteCurves(h);
    ChipStart(h);
    AVG_SetTimeOfDay(r.time);
    AVG_StartChipStage(1, 0, 0, 0, 0);
    // Forgets what opening the stage recorded, so that the loads read below belong to the chip
    // alone.
    h.clearCalls();
    const size_t boxes = h.boxes().size();
    const int logs = ChipLogCount(h, "ファイルが見つかりません"), named = *r.log ? ChipLogCount(h, r.log) : 0;
    EXPECT_EQ(AVG_AddChip(0, 10, 20, 64, 64, 0, 1, 100, -1, 0, 0, 0), r.result);
    std::vector<std::string> loads = h.callsOf("DSP_LoadAni");
    if (*r.loaded)
      EXPECT_EQ(loads, std::vector<std::string>{r.loaded});
    else
      EXPECT_TRUE(loads.empty());
    if (*r.log) {
      EXPECT_EQ(ChipLogCount(h, r.log), named + 1);
    }
    // This counts missing-file lines for whatever name, so a second line about the fallback file
    // would fail even though the check above passed.
    EXPECT_EQ(ChipLogCount(h, "ファイルが見つかりません"), logs + (*r.log ? 1 : 0));

    const std::vector<std::string> all = h.boxes();
    std::vector<std::string> newBoxes(all.begin() + (long)boxes, all.end());
    if (*r.box)
      EXPECT_EQ(newBoxes, std::vector<std::string>{r.box});
    else
      EXPECT_TRUE(newBoxes.empty());
    if (r.result == 0) {
      // The comparison is bytewise over the whole record, so a refused chip must have its fields
      // zeroed and not just its used mark.
      const ChipRecord zero{};
      EXPECT_EQ(memcmp(&g_ChipRecords[0], &zero, sizeof zero), 0) << "a refused chip leaves no record";
      EXPECT_EQ(ChipWorkTaken(), 0);
    } else {
      EXPECT_EQ(g_ChipRecords[0].used, 1);
      EXPECT_EQ(g_ChipRecords[0].x, 10);
      EXPECT_EQ(g_ChipRecords[0].y, 20);
    }
  }
}

TEST(ChipStage, TablesRunOutWithTheirBoxes) {
  AdvHarness h;
  ChipWriteChipAni(h, "tb01000.ani");
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  for (int i = 0; i < 50; i++) ASSERT_EQ(AVG_AddChip(0, 0, 0, 64, 64, 0, 1, 100, -1, 0, 0, 0), 1) << i;
  const size_t boxes = h.boxes().size();
  // With width 0 each chip took one work sprite, so both tables are full by now. Just one box may
  // appear, the one about the number of chips.
  EXPECT_EQ(AVG_AddChip(0, 0, 0, 64, 64, 0, 1, 100, -1, 0, 0, 0), 0);
  ASSERT_EQ(h.boxes().size(), boxes + 1);
  EXPECT_EQ(h.boxes().back(), "背景チップ登録数が多過ぎます。[最大50]");

  // Six chips of eight repeats take 48 work sprites; the seventh gets two.
  AVG_StartChipStage(1, 0, 0, 0, 0);
  for (int i = 0; i < 6; i++) ASSERT_EQ(AVG_AddChip(0, 0, 0, 64, 64, 100, 8, 100, -1, 0, 0, 0), 1);
  EXPECT_EQ(ChipWorkTaken(), 48);
  // Unlike a full record table, a shortage of work sprites does not refuse the chip: the call
  // shows its box but returns 1, and the chip keeps the sprites that were left.
  EXPECT_EQ(AVG_AddChip(0, 0, 0, 64, 64, 100, 8, 100, -1, 0, 0, 0), 1);
  ASSERT_EQ(h.boxes().size(), boxes + 2);
  EXPECT_EQ(h.boxes().back(), "背景チップのワーク使用数が多過ぎます。[最大50]");
  EXPECT_EQ(g_ChipRecords[6].taken, 2);
  EXPECT_EQ(ChipWorkTaken(), 50);
  // The stage step draws only the work sprites each chip took.
  h.step(1);
  std::vector<int> shown = ChipShownX();
  // Repeats stand at 0, 100 ... 700, and the one at 700 is past the 640 pixel screen. The seventh
  // chip shows its two at 0 and 100.
  EXPECT_EQ(shown.size(), 6u * 7 + 2) << "seven of eight on the screen for the full chips";
}

TEST(ChipStage, LayersAndTheStageClip) {
  AdvHarness h;
  ChipWriteChipAni(h, "tb01000.ani");
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  // Pairs of the layer argument and the sprite layer it must give: 0 to 3 stay as they are, 4 and
  // 7 move up by 5, and 13 gives 10. Width 0 takes one work sprite per chip, so the sprite number
  // below rises by one with each row.
  const int layers[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 9}, {7, 12}, {13, 10}};
  int sprite = 1;
  for (const auto& l : layers) {
    ASSERT_EQ(AVG_AddChip(0, 0, 0, 64, 64, 0, 1, 100, -1, l[0], 0, Blend(10, 100)), 1);
    const SpriteEntry& e = g_Sprites[sprite];
    EXPECT_EQ(e.layer, l[1]) << l[0];
    EXPECT_EQ(e.kind, DSP_KIND_ANI);
    EXPECT_FALSE(e.visible) << "hidden until the stage step";
    EXPECT_EQ(e.blend, Blend(10, 100));
    ASSERT_NE(e.clip, nullptr);
    EXPECT_EQ(e.clip->left, 0);
    EXPECT_EQ(e.clip->top, 32);
    EXPECT_EQ(e.clip->right, 640);
    EXPECT_EQ(e.clip->bottom, 384);
    sprite++;
  }
}

struct RepeatRow {
  int W, count;
  int taken;
  bool logged;
};

TEST(ChipStage, RepeatsTakeWorkSprites) {
  // The sprites taken are those that span 640 pixels plus one for a repeat cut at the edge: 320
  // needs 2 + 1 = 3, 100 needs 7 + 1 = 8, and 91 would need 8 + 1 = 9, so it is held to 8 and
  // logged. Width 0 takes one sprite and a negative width none. A count of 0 still reserves
  // sprites.
  const RepeatRow rows[] = {{100, 0, 8, false}, {100, 20, 8, false}, {0, 3, 1, false},
                            {320, 5, 3, false}, {91, 0, 8, true},    {-100, 0, 0, false}};
  for (const RepeatRow& r : rows) {
    SCOPED_TRACE(std::to_string(r.W) + ", " + std::to_string(r.count));
    AdvHarness h;
    ChipWriteChipAni(h, "tb01000.ani");
    ChipStart(h);
    AVG_StartChipStage(1, 0, 0, 0, 0);
    const int logged = ChipLogCount(h, "repeats, 8 kept");
    EXPECT_EQ(AVG_AddChip(0, 0, 0, 64, 64, r.W, r.count, 100, -1, 0, 0, 0), 1);
    EXPECT_EQ(g_ChipRecords[0].taken, r.taken);
    EXPECT_EQ(ChipWorkTaken(), r.taken);
    EXPECT_EQ(ChipLogCount(h, "repeats, 8 kept"), logged + (r.logged ? 1 : 0));
    h.step(1);
    if (r.count == 0) {
      EXPECT_TRUE(ChipShownX().empty()) << "a count of 0 is never drawn";
    }
  }
}

// Repeats of width 150 every 100 pixels: at most eight drawn, only where
// they overlap the screen.
TEST(ChipStage, RepeatsDrawnWhereTheyOverlapTheScreen) {
  AdvHarness h;
  ChipWriteChipAni(h, "tb01000.ani");
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  ASSERT_EQ(AVG_AddChip(0, -120, 0, 150, 64, 100, 20, 100, -1, 0, 0, 0), 1);
  h.step(1);
  EXPECT_EQ(ChipShownX(), (std::vector<int>{-120, -20, 80, 180, 280, 380, 480, 580}));
  struct At {
    int camera;
    std::vector<int> xs;
  };
  // Repeat k is drawn at -120 + 100 * k - camera. At 40 the first spans -160 to -10 and is gone;
  // at 2100 even the last, k = 19, ends at -170. At -760 the first starts at exactly 640, which
  // already counts as off the screen.
  const At rows[] = {
      {20, {-140, -40, 60, 160, 260, 360, 460, 560}},  // 10 pixels of the first still show
      {40, {-60, 40, 140, 240, 340, 440, 540}},         // the first is off the left edge
      {1300, {-120, -20, 80, 180, 280, 380, 480}},      // repeats 13..19
      {2100, {}},                                       // all twenty lie to the left
      {-700, {580}},                                    // only the first reaches in
      {-760, {}},
  };
  for (const At& a : rows) {
    AVG_SetChipCamera(a.camera, 0, 0, 0);
    h.step(1);
    std::vector<int> xs = ChipShownX();
    // Sorted because the check is about which repeats show, not which work sprite carries which
    // repeat.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, a.xs) << "camera " << a.camera;
  }
}

TEST(ChipStage, DrawingFollowsTheCameraWithParallaxToneAndBlend) {
  AdvHarness h;
  ChipWriteChipAni(h, "tb01000.ani");
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  ASSERT_EQ(AVG_AddChip(0, 300, 40, 64, 64, 0, 1, 50, -1, 0, 0, Blend(10, 200)), 1);
  ASSERT_EQ(AVG_AddChip(0, 300, 40, 64, 64, 0, 1, 100, -1, 0, 0, 0), 1);
  h.step(1);
  const SpriteEntry& half = g_Sprites[1];
  const SpriteEntry& full = g_Sprites[2];
  EXPECT_EQ(half.point[0].x, 300);
  EXPECT_EQ(half.point[0].y, 72);
  EXPECT_EQ(half.w, 64);
  AVG_SetChipCamera(200, 30, 0, 0);
  h.step(1);
  EXPECT_EQ(half.point[0].x, 200) << "parallax 50: half the camera's move";
  EXPECT_EQ(full.point[0].x, 100);
  EXPECT_EQ(half.point[0].y, 40 - 30 + 32) << "vertical motion moves every chip fully";
  EXPECT_EQ(full.point[0].y, 42);
  // The tone is the colour fade's current colour.
  g_Scene.fadeR = 10;
  g_Scene.fadeG = 20;
  g_Scene.fadeB = 30;
  h.step(1);
  EXPECT_EQ(half.colour[0].r, 10);
  EXPECT_EQ(half.colour[0].g, 20);
  EXPECT_EQ(half.colour[0].b, 30);
  AVG_SetBgColor(128, 128, 128);
  // The blend word by rate mode.
  struct RateRow {
    int mode;
    uint32_t word;
  };
  // The chip was added with level 200. Rate modes 1 and 50 put 32 and 128 in its place, while the
  // blend mode 10 in the low half stays.
  for (RateRow r : {RateRow{0, Blend(10, 200)}, RateRow{1, Blend(10, 32)}, RateRow{50, Blend(10, 128)}}) {
    g_ChipRateMode = (int16_t)r.mode;
    h.step(1);
    EXPECT_EQ(half.blend, r.word) << r.mode;
  }
  g_ChipRateMode = 0;
  // Hidden: the camera moves on, nothing is drawn.
  AVG_SetChipCameraVelocity(100, 0, 0);
  AVG_HideScene();
  // Velocity 100 is one pixel per step, so three hidden steps take the camera from 200 to 203
  // while the sprite keeps its old place. The first step after showing moves to 204 and lays out
  // at 300 - 204 / 2 = 198.
  h.step(3);
  EXPECT_EQ(g_ChipCameraX, 203.0f);
  EXPECT_TRUE(ChipShownX().empty());
  EXPECT_EQ(half.point[0].x, 200) << "not laid out while hidden";
  AVG_ShowScene();
  h.step(1);
  EXPECT_EQ(g_ChipCameraX, 204.0f);
  EXPECT_EQ(half.point[0].x, 300 - 102);
}

struct CamRow {
  int ease;
  float after2;
};

TEST(ChipStage, CameraEasesToItsTarget) {
  // Two of four steps is halfway, t = 0.5: easing 0 is linear and gives 50, easing 1 starts slowly
  // with t * t = 0.25, and easing 2 ends slowly with 1 - 0.5 * 0.5 = 0.75.
  for (CamRow r : {CamRow{0, 50}, CamRow{1, 25}, CamRow{2, 75}}) {
    SCOPED_TRACE(r.ease);
    AdvHarness h;
    ChipStart(h);
    AVG_StartChipStage(1, 0, 0, 0, 0);
    AVG_SetChipCamera(100, 0, 4, r.ease);
    // The mode is the easing plus 1, which keeps 0 free for a camera at rest; a drift reports 4.
    EXPECT_EQ(AVG_GetChipCameraMode(), r.ease + 1);
    h.step(2);
    EXPECT_EQ(g_ChipCameraX, r.after2);
    EXPECT_NE(AVG_GetChipCameraMode(), 0);
    h.step(2);
    EXPECT_EQ(g_ChipCameraX, 100.0f);
    EXPECT_EQ(AVG_GetChipCameraMode(), 0) << "over in the step the counter reaches n";
    // Relative moves start from where the camera is.
    AVG_MoveChipCamera(-40, 10, 0, r.ease);
    // No step lies between the call and this check, so a move with 0 frames must set the position
    // inside the call.
    EXPECT_EQ(g_ChipCameraX, 60.0f);
    EXPECT_EQ(g_ChipCameraY, 10.0f);
    EXPECT_EQ(AVG_GetChipCameraMode(), 0) << "frames 0 jumps";
  }
}

TEST(ChipStage, CameraDriftsWithAVelocity) {
  AdvHarness h;
  ChipStart(h);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  AVG_SetChipCameraVelocity(100, 0, 0);
  EXPECT_EQ(AVG_GetChipCameraMode(), 4);
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 0);
  for (int k = 1; k <= 5; k++) {
    h.step(1);
    EXPECT_EQ(g_ChipCameraX, (float)k);
  }
  // A change over 4 ticks: 1, 1.25 ... 2 px per step.
  AVG_SetChipCameraVelocity(200, 0, 4);
  // The speed rises by (2 - 1) / 4 = 0.25 before each move, so the four steps add 6.5 pixels and
  // end at 11.5.
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 1);
  h.step(3);
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 1);
  EXPECT_FLOAT_EQ(g_ChipCameraX, 5 + 1.25f + 1.5f + 1.75f);
  h.step(1);
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 0);
  EXPECT_FLOAT_EQ(g_ChipCameraX, 5 + 1.25f + 1.5f + 1.75f + 2);
  AVG_SetChipCameraVelocity(0, 0, 0);
  EXPECT_EQ(AVG_GetChipCameraMode(), 0);
  const float at = g_ChipCameraX;
  h.step(2);
  EXPECT_EQ(g_ChipCameraX, at);
  // Slowing down to 0 over frames stops the camera at the end.
  AVG_SetChipCameraVelocity(100, 0, 0);
  AVG_SetChipCameraVelocity(0, 0, 2);
  h.step(2);
  // A drift that has slowed to 0 must also leave mode 4, or the camera would go on counting as
  // moving.
  EXPECT_EQ(AVG_GetChipCameraMode(), 0);
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 0);
  // A move keeps its target in the same fields: it is no velocity change.
  AVG_SetChipCamera(500, 0, 30, 0);
  EXPECT_EQ(AVG_IsChipCameraVelocityChanging(), 0);
}

}  // namespace
