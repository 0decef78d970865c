// The background's tones, views and their motion, and the letterbox bars.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "tests/support/adv_harness.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Loads backgrounds whose pixels encode their own position into a headless game running an idle
// script, then checks what the scene code makes of them. A test writes its script and pictures,
// starts the harness, calls one AVG_ function and advances motions or bars with step(). Results
// are read from three shared places: sprite 1 that shows the background, g_Scene, and the pixels
// of bitmap 0.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A picture whose pixels tell where they come from: blue x, green y, red
// a mix.
void WriteBg(AdvHarness& h, const std::string& name, int w = 640, int hh = 480) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = w;
  p.height = hh;
  // Rows are packed at three bytes a pixel with no padding; the index below and both pixel readers
  // rely on the same layout.
  p.pixels.resize((size_t)w * hh * 3);
  for (int y = 0; y < hh; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* px = &p.pixels[((size_t)y * w + x) * 3];
      // The byte wraps every 256 columns, so x 739 is stored as 227.
      px[0] = (uint8_t)x;
      px[1] = (uint8_t)y;
      px[2] = (uint8_t)(x * 3 + y * 7);
    }
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(bmp.begin(), bmp.end()));
}

// The settings are written after start() and before the step, so that first step already runs with
// them.
void StartAtRate60(AdvHarness& h) {
  h.start();
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  h.step(1);
}

// The mode takes the low 16 bits and the level the high ones: Blend(10, 160) is 0x00A0000A.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

// Returns a copy, so the bytes can still be compared after other slots are loaded. A slot without
// pixels gives an empty vector.
std::vector<uint8_t> SlotBytes(int slot) {
  const ImageF& img = g_BitmapSlots[slot].image24;
  const uint8_t* p = (const uint8_t*)img.pixels;
  if (!p) return {};
  return std::vector<uint8_t>(p, p + (size_t)img.width * img.height * 3);
}

// Points into the slot's own pixels: [0] is blue, the source x, and [1] green, the source y. There
// is no check for an empty slot or for coordinates outside the picture, so load first.
const uint8_t* PixelF(int slot, int x, int y) {
  const ImageF& img = g_BitmapSlots[slot].image24;
  return (const uint8_t*)img.pixels + ((size_t)y * img.width + x) * 3;
}

TEST(SceneBg, TonesOneToSixMatchTheLoaderCalledDirectly) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBg(h, "b01000.bmp");
  std::string nega(256, 0), sepia(256, 0);
  for (int i = 0; i < 256; i++) {
    // The two tables must differ from each other and from a straight copy: 0 becomes 255 in the
    // first and 40 in the second, 255 becomes 0 and 167.
    nega[i] = (char)(255 - i);
    sepia[i] = (char)(i / 2 + 40);
  }
  h.writeFile("grp/nega.amp", nega);
  h.writeFile("grp/sepia.amp", sepia);
  StartAtRate60(h);
  const int fmt = AVG_WorkFormat();
  // Tones 0 and 7 lie just outside the toned range: they fall to the default case and must load
  // the plain picture, though g_Scene still records the number.
  for (int tone = 0; tone <= 7; tone++) {
    AVG_LoadBg(100, 0, 0, -1, tone, 0, 0, -2);
    EXPECT_EQ(g_Scene.tone, tone);
    std::vector<uint8_t> loaded = SlotBytes(0);
    ASSERT_FALSE(loaded.empty()) << tone;
    const char* f = "b01000.bmp";
    switch (tone) {
      case 1: DSP_LoadBmp(30, fmt, f, "nega.amp", 256); break;
      case 2: DSP_LoadBmpToned(30, fmt, f, nullptr, 0, 128, 128, 128, 11); break;
      case 3: DSP_LoadBmp(30, fmt, f, "sepia.amp", 0); break;
      case 4: DSP_LoadBmpToned(30, fmt, f, "nega.amp", 256, 64, 64, 64, 0); break;
      case 5: DSP_LoadBmpToned(30, fmt, f, nullptr, 0, 64, 64, 64, 11); break;
      case 6: DSP_LoadBmpToned(30, fmt, f, "sepia.amp", 0, 64, 64, 64, 0); break;
      default: DSP_LoadBmp(30, fmt, f, nullptr, 0); break;
    }
    EXPECT_TRUE(loaded == SlotBytes(30)) << "tone " << tone;
    EXPECT_TRUE(loaded == SlotBytes(8)) << "tone " << tone << ": the clean copy";
    // Equality alone would also hold if both loads ignored the tone, so a toned picture must
    // differ from a plain load too.
    if (tone >= 1 && tone <= 6) {
      DSP_LoadBmp(31, fmt, f, nullptr, 0);
      EXPECT_FALSE(loaded == SlotBytes(31)) << "tone " << tone << " changes the picture";
    }
  }
}

TEST(SceneView, OffsetRectangleAndQuadGeometry) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  // Twice the screen in each direction, so a 640 by 480 view at offset 30, 40 lies wholly inside
  // the picture.
  WriteBg(h, "b01000.bmp", 1280, 960);
  StartAtRate60(h);
  AVG_LoadBg(100, 30, 40, -1, 0, 0, 0, -2);
  // A reference, so the expectations further down read the sprite as each later call leaves it.
  const SpriteEntry& e = g_Sprites[1];
  EXPECT_EQ(e.mode, DSP_MODE_PLAIN);
  EXPECT_EQ(e.point[0].x, 0);
  EXPECT_EQ(e.src[0].x, 30);
  EXPECT_EQ(e.src[0].y, 40);
  EXPECT_EQ(e.w, 640);
  EXPECT_EQ(e.h, 480);
  EXPECT_EQ(g_Scene.viewScaled, 0);
  // A 320 by 240 part still fills the 640 by 480 screen, which is a zoom by two.
  AVG_SetBgRect(10, 20, 320, 240);
  EXPECT_EQ(e.mode, DSP_MODE_ZOOM);
  EXPECT_EQ(e.w, 640);
  EXPECT_EQ(e.h, 480);
  EXPECT_EQ(e.src[0].x, 10);
  EXPECT_EQ(e.src[0].y, 20);
  EXPECT_EQ(e.srcW, 320);
  EXPECT_EQ(e.srcH, 240);
  EXPECT_EQ(g_Scene.viewScaled, 1);
  // Refused: the view stays.
  const size_t logs = h.logLines().size();
  AVG_SetBgRect(0, 0, 0, 240);
  AVG_SetBgRect(0, 0, 320, -1);
  EXPECT_EQ(e.srcW, 320);
  EXPECT_EQ(g_Scene.viewW, 320);
  EXPECT_EQ(h.logLines().size(), logs + 2);
  AVG_SetBgQuad(1, 2, 300, 4, 5, 200, 310, 220);
  EXPECT_EQ(e.mode, DSP_MODE_QUAD);
  // Corners run top left, top right, bottom left, bottom right, as x, y pairs; i 2 pairs screen
  // (0, 480) with source (5, 200).
  const int screen[8] = {0, 0, 640, 0, 0, 480, 640, 480}, corners[8] = {1, 2, 300, 4, 5, 200, 310, 220};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(e.point[i].x, screen[2 * i]) << i;
    EXPECT_EQ(e.point[i].y, screen[2 * i + 1]) << i;
    EXPECT_EQ(e.src[i].x, corners[2 * i]) << i;
    EXPECT_EQ(e.src[i].y, corners[2 * i + 1]) << i;
  }
}

TEST(SceneView, OffsetMotionByEasingAtCounterFive) {
  struct Row {
    int type, x, y;
  };
  // Positions halfway through a move to 100, 40. Type 0 has gone half the way, type 1 a quarter
  // (0.5 x 0.5), type 2 three quarters (1 - 0.5 x 0.5).
  const Row rows[] = {{0, 50, 20}, {1, 25, 10}, {2, 75, 30}};
  for (const Row& r : rows) {
    for (int level : {1, 0}) {
      AdvHarness h;
      h.writeGameScript(kIdleScript);
      WriteBg(h, "b01000.bmp", 1280, 960);
      StartAtRate60(h);
      g_Settings.level = level;
      AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
      AVG_StartBgMove(100, 40, 640, 480, 10, r.type);
      h.step(5);
      const SpriteEntry& e = g_Sprites[1];
      EXPECT_EQ(e.src[0].x, r.x) << r.type;
      EXPECT_EQ(e.src[0].y, r.y) << r.type;
      // The trail's level grows with the counter: 64 + 5 x 192 / 10 is 160. With g_Settings.level
      // at 0 the sprite is drawn without a blend.
      EXPECT_EQ(e.blend, level ? Blend(10, 64 + 5 * 192 / 10) : 0u) << r.type << " level " << level << ": the trail";
      EXPECT_EQ(AVG_IsBgMove(), 1);
      h.step(5);
      EXPECT_EQ(AVG_IsBgMove(), 0);
      EXPECT_EQ(g_Scene.viewX, 100);
      EXPECT_EQ(g_Scene.viewY, 40);
      // The target view is baked: bitmap 0 holds the picture as seen.
      EXPECT_EQ(PixelF(0, 0, 0)[0], 100);
      EXPECT_EQ(PixelF(0, 0, 0)[1], 40);
      // The last screen column shows source column 100 + 639 = 739, cut to a byte like the written
      // pixel.
      EXPECT_EQ(PixelF(0, 639, 479)[0], (uint8_t)(739));
      EXPECT_EQ(e.blend, 0u);
      g_Settings.level = 1;
    }
  }
}

TEST(SceneView, RectangleMotionScalesTheWholePicture) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBg(h, "b01000.bmp", 1280, 960);
  StartAtRate60(h);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  AVG_StartBgMove(320, 240, 320, 240, 10, 3);
  h.step(5);
  const SpriteEntry& e = g_Sprites[1];
  EXPECT_EQ(e.mode, DSP_MODE_ZOOM);
  // The drawn rectangle of the whole picture is interpolated, not the view. It goes from 1280 by
  // 960 at 0, 0 to 2560 by 1920 at -640, -480, so halfway it is 1920 by 1440 at -320, -240.
  // Halving the view's width to 480 would give about 1706 instead.
  EXPECT_EQ(e.point[0].x, -320);
  EXPECT_EQ(e.point[0].y, -240);
  EXPECT_EQ(e.w, 1920);
  EXPECT_EQ(e.h, 1440);
  EXPECT_EQ(e.src[0].x, 0);
  EXPECT_EQ(e.srcW, 1280);
  EXPECT_EQ(e.srcH, 960);
  h.step(5);
  EXPECT_EQ(AVG_IsBgMove(), 0);
  EXPECT_EQ(g_Scene.viewScaled, 1);
  EXPECT_EQ(g_Scene.viewW, 320);
  // Refused motions start nothing; an unknown type neither.
  const size_t logs = h.logLines().size();
  AVG_StartBgMove(0, 0, 0, 100, 10, 4);
  EXPECT_EQ(AVG_IsBgMove(), 0);
  AVG_StartBgMove(0, 0, 640, 480, 10, 7);
  EXPECT_EQ(AVG_IsBgMove(), 0);
  EXPECT_EQ(h.logLines().size(), logs + 2);
}

TEST(SceneBars, EightStepsInThenDrawnIntoThePicture) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBg(h, "b01000.bmp");
  StartAtRate60(h);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  AVG_StartLetterbox(1, 8);
  // Full bars are 64 rows, so eight steps add 8 rows each. At k 3 the top bar is 24 high, the
  // lower one starts at 456, and 432 rows stay open between them.
  for (int k = 1; k <= 8; k++) {
    h.step(1);
    ASSERT_EQ(AVG_IsLetterbox(), 1) << k;
    EXPECT_EQ(g_Sprites[383].h, 8 * k) << k;
    EXPECT_EQ(g_Sprites[383].point[0].y, 0) << k;
    EXPECT_EQ(g_Sprites[384].h, 8 * k) << k;
    EXPECT_EQ(g_Sprites[384].point[0].y, 480 - 8 * k) << k;
    EXPECT_EQ(g_Sprites[383].layer, 1) << k;
    EXPECT_EQ(g_Scene.clipY, 8 * k) << k;
    EXPECT_EQ(g_Scene.clipH, 480 - 16 * k) << k;
    EXPECT_EQ(g_Sprites[1].clip->top, 8 * k) << k;
  }
  // The eighth step reaches full height but the effect still counts as running; the ninth finishes
  // it.
  h.step(1);
  EXPECT_EQ(AVG_IsLetterbox(), 0);
  EXPECT_EQ(g_Scene.barsState, 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(383)) << "drawn in, then cleared";
  EXPECT_FALSE(DSP_IsSpriteUsed(384));
  // The first and last rows of both bars. Blue is 5 in this column of the source, so a zero shows
  // black even in row 0, where green is 0 anyway.
  for (int y : {0, 63, 416, 479}) EXPECT_EQ(PixelF(0, 5, y)[0] | PixelF(0, 5, y)[1], 0) << y;
  EXPECT_EQ(PixelF(0, 5, 64)[1], 64);
  EXPECT_EQ(g_Scene.clipY, 64);
  EXPECT_EQ(g_Scene.clipH, 352);
  // The bars are now part of the bitmap, so the sprite needs no clip of its own, while g_Scene
  // keeps the open area of 64 to 416.
  EXPECT_EQ(g_Sprites[1].clip->top, 0);
  // Off over 8 steps: the picture loses the bars at once, the sprites go at the end.
  AVG_StartLetterbox(0, 8);
  EXPECT_EQ(PixelF(0, 5, 0)[1], 0);
  // Row 10 lay under the top bar, and its own green is 10.
  EXPECT_EQ(PixelF(0, 5, 10)[1], 10) << "bitmap 0 rebuilt without bars";
  h.step(1);
  EXPECT_EQ(g_Sprites[383].h, 56);
  // With the step above this makes nine: eight heights from 56 down to 0, and one to finish.
  h.step(8);
  EXPECT_EQ(AVG_IsLetterbox(), 0);
  EXPECT_EQ(g_Scene.barsState, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(383));
  EXPECT_FALSE(DSP_IsSpriteUsed(384));
  EXPECT_EQ(g_Scene.clipH, 480);
  // No frames: done in the first step.
  AVG_StartLetterbox(1, 0);
  h.step(1);
  EXPECT_EQ(AVG_IsLetterbox(), 0);
  EXPECT_EQ(g_Scene.barsState, 1);
  // Row 470 is inside the lower bar, which covers 416 to 479.
  EXPECT_EQ(PixelF(0, 5, 470)[1], 0);
  EXPECT_EQ(g_Scene.clipY, 64);
}

}  // namespace
