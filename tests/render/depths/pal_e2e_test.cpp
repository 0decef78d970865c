// The 8-bit working depth end to end on the fake back end: the display
// set-up with a palette file, one render of a display list of 8-bit
// sprites in several modes, and the debug overlay typed in, presented as
// one frame that must equal the model.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>

#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/img_palette.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_display.h"
#include "platform/plt_text.h"
#include "tests/shell/sys_harness.h"
#include "tests/support/ref_bb.h"
#include "tests/support/ref_hb.h"
#include "tests/support/ref_tb.h"

namespace {

// The palette file: a 6 x 6 x 6 cube, a grey ramp, then copies of cube
// entries; the model reads the same colours.
void WriteAct(uint32_t* bgrx) {
  mkdir("grp", 0755);
  FILE* f = fopen("grp/236.act", "wb");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 256; ++i) {
    int r, g, b;
    if (i < 216) r = i / 36 * 51, g = i / 6 % 6 * 51, b = i % 6 * 51;
    else if (i < 246) r = g = b = (i - 216) * 8 + 4;
    else r = (i * 7) % 6 * 51, g = (i * 5) % 6 * 51, b = (i * 3) % 6 * 51;
    uint8_t rgb[3] = {(uint8_t)r, (uint8_t)g, (uint8_t)b};
    fwrite(rgb, 1, 3, f);
    bgrx[i] = (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
  }
  fclose(f);
}

void MakeWindowOn(int width, int height, int depth) {
  FakeSetDesktop(width, height, depth);
  CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"));
  SYS_SetClassName(SJ("せつりん"), nullptr);
  ASSERT_NE(SYS_RegisterWindowClass(), 0);
  ASSERT_EQ(SYS_CreateMainWindow(SJ("雪森 -ゆきもり-"), 0, 0, 640, 480), 1);
  SYS_SetOwnerWindow(g_MainWindow);
}

ref::PicIdx Pattern(int w, int h, int seed) {
  ref::PicIdx p;
  p.w = w, p.h = h;
  p.px.resize((size_t)w * h);
  uint32_t s = (uint32_t)seed * 2654435761u + 1u;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      s = s * 1103515245u + 12345u;
      // Bands of a few indices with some noise, and index 7 (the key) here and there.
      int v = ((x / 5 + y / 3) * 13 + seed) % 256;
      if ((s >> 16) % 7 == 0) v = (int)(s >> 8) & 255;
      if ((x + y) % 11 == 0) v = 7;
      p.px[(size_t)y * w + x] = (uint8_t)v;
    }
  return p;
}

struct SpriteCase {
  int slot, x, y, w, h;
  uint32_t modeWord;
  int key;
  int r, g, b;
};

// The overlay's characters into the model: each drawn character is the
// font cell remapped through the screen palette, green left out.
void ModelString(ref::PicIdx& screen, const ref::ScreenPal& pal, const ref::PicIdx& font, int x, int y,
                 const std::string& text) {
  for (size_t i = 0; i < text.size(); i++, x += 8) {
    int ch = (unsigned char)text[i];
    if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
    if (ch < 33 || ch > 95) continue;
    ref::BlitBB b;
    b.x = x, b.y = y, b.sx = (ch & 15) * 8, b.sy = ((ch - 32) / 16) * 8, b.w = b.h = 8;
    b.key = 0;
    b.modeWord = 256;
    ref::DrawBB(screen, font, g_DebugFont.palette, pal, b);
  }
}

TEST(DepthPalE2E, EightBitScreenFrameEqualsTheModel) {
  SysTempDir dir;
  ref::ScreenPal pal;
  WriteAct(pal.bgrx);
  MakeWindowOn(1024, 768, 32);
  ASSERT_EQ(SYS_SetupDisplay(8), 1);
  ASSERT_NE(g_PalCube, nullptr);
  ASSERT_NE(g_BackBuffers.b.indices, nullptr);
  ASSERT_EQ(memcmp(g_PaletteBGRX, pal.bgrx, sizeof pal.bgrx), 0);
  DRW_InitTables();
  DBG_LoadFont(nullptr, 108);

  // The display list: a 640 x 480 background, then sprites in modes 1, 3,
  // 4, 10 and 256 and a toned copy, each on its own layer, some cut at the
  // screen's edges.
  const SpriteCase kSprites[] = {
      {0, 0, 0, 640, 480, 0, -1, 128, 128, 128},
      {1, 20, 40, 90, 60, 1, 7, 128, 128, 128},
      {2, 100, 70, 90, 60, 3, -1, 128, 128, 128},
      {3, 200, 10, 90, 60, 4, 7, 128, 128, 128},
      {4, 590, 300, 90, 60, 10 | 100u << 16, -1, 128, 128, 128},
      {5, 300, 450, 90, 60, 256, 7, 128, 128, 128},
      {6, -30, 200, 90, 60, 0, 7, 200, 100, 60},
  };
  ref::PicIdx model;
  model.w = 640, model.h = 480;
  model.px.assign(g_BackBuffers.b.indices, g_BackBuffers.b.indices + 640 * 480);
  uint32_t own[256];
  for (int i = 0; i < 256; i++) own[i] = (uint32_t)(i * 40503u * 65599u) & 0xFFFFFF;
  for (const SpriteCase& c : kSprites) {
    ref::PicIdx pic = Pattern(c.w, c.h, c.slot + 3);
    DSP_CreateSlot(c.slot, IMG_FMT_B, c.w, c.h);
    ImageB* img = &DSP_Slot(c.slot)->image8;
    ASSERT_NE(img->indices, nullptr);
    memcpy(img->indices, pic.px.data(), pic.px.size());
    if (c.modeWord == 256) memcpy(img->palette, own, sizeof own);
    const int s = c.slot;
    DSP_SetBmpSprite(s, c.slot, 10 + s, 1, c.key);
    DSP_SetSpritePos(s, c.x, c.y);
    DSP_SetSpriteBlend(s, c.modeWord);
    DSP_SetSpriteColor(s, c.r, c.g, c.b);
    ref::BlitBB b;
    b.x = c.x, b.y = c.y, b.w = c.w, b.h = c.h;
    b.key = c.key;
    b.toneR = c.r, b.toneG = c.g, b.toneB = c.b;
    b.modeWord = c.modeWord;
    ref::DrawBB(model, pic, own, pal, b);
  }

  // The debug code typed in, then one logic step and one frame.
  g_MainState = 1;
  for (char letter : std::string("qjx")) {
    uint8_t now[INP_KEY_COUNT] = {}, before[INP_KEY_COUNT] = {};
    now[INP_KEY_A + (letter - 'a')] = 1;
    INP_UpdateKeyPresses(now, before);
  }
  ASSERT_EQ(g_Debug, 0);
  SYS_MainStep();
  ASSERT_EQ(g_Debug, 1);
  g_MainState = 1;
  const size_t frames = FakeFrames().size();
  SYS_PresentFrame();
  ASSERT_EQ(FakeFrames().size(), frames + 1);

  ref::PicIdx font;
  font.w = DBG_FONT_W, font.h = DBG_FONT_H;
  font.px.assign(g_DebugFont.indices, g_DebugFont.indices + DBG_FONT_W * DBG_FONT_H);
  char line[300];
  ModelString(model, pal, font, 8, 8, "DEBUG MODE!");
  snprintf(line, sizeof line, "SDT FILE : %s", g_ScriptName);
  ModelString(model, pal, font, 8, 16, line);
  snprintf(line, sizeof line, "%-3d:%-3d", g_RendersPerSecond, g_StepsPerSecond);
  ModelString(model, pal, font, 8, 24, line);

  // The screen's indices, and the frame shown through the palette.
  int wrong = 0;
  for (int i = 0; i < 640 * 480; i++)
    if (g_BackBuffers.b.indices[i] != model.px[i] && wrong++ < 5)
      ADD_FAILURE() << "pixel (" << i % 640 << ", " << i / 640 << "): " << (int)g_BackBuffers.b.indices[i]
                    << ", model " << (int)model.px[i];
  EXPECT_EQ(wrong, 0);
  const FakeFrame& fr = FakeFrames().back();
  ASSERT_EQ(fr.bgr.size(), 640u * 480u * 3u);
  wrong = 0;
  for (int i = 0; i < 640 * 480; i++) {
    const uint32_t c = pal.bgrx[model.px[i]];
    const uint8_t* p = &fr.bgr[(size_t)i * 3];
    if ((p[0] != (c & 255) || p[1] != (c >> 8 & 255) || p[2] != (c >> 16 & 255)) && wrong++ < 5)
      ADD_FAILURE() << "frame pixel (" << i % 640 << ", " << i / 640 << ")";
  }
  EXPECT_EQ(wrong, 0);
  // The overlay's white strokes are white on the screen.
  bool white = false;
  for (int y = 8; y < 16; y++)
    for (int x = 8; x < 96; x++) white = white || pal.bgrx[model.px[y * 640 + x]] == 0xFFFFFF;
  EXPECT_TRUE(white);
  DBG_FreeFont();
  DSP_ClearAll();
  SYS_ReleaseBackBuffer();
  IMG_FreePalette();
}

// The overlay's three lines as the model draws them with `glyph`.
template <class Glyph>
void ModelOverlay(Glyph glyph) {
  char line[300];
  auto string = [&](int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); i++, x += 8) {
      int ch = (unsigned char)text[i];
      if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
      if (ch >= 33 && ch <= 95) glyph(x, y, (ch & 15) * 8, ((ch - 32) / 16) * 8);
    }
  };
  string(8, 8, "DEBUG MODE!");
  snprintf(line, sizeof line, "SDT FILE : %s", g_ScriptName);
  string(8, 16, line);
  snprintf(line, sizeof line, "%-3d:%-3d", g_RendersPerSecond, g_StepsPerSecond);
  string(8, 24, line);
}

ref::PicB FontPicture() {
  ref::PicB f;
  f.idx.w = DBG_FONT_W, f.idx.h = DBG_FONT_H, f.idx.bpp = 1;
  f.idx.px.assign(g_DebugFont.indices, g_DebugFont.indices + DBG_FONT_W * DBG_FONT_H);
  memcpy(f.pal, g_DebugFont.palette, sizeof f.pal);
  return f;
}

// A frame at 16 or 32 bits with the debug overlay: the working picture
// equals the model's, whose characters are the font drawn as a copy with
// key 0 by the model of the depth's family.
void OverlayAtDepth(int depth) {
  SysTempDir dir;
  MakeWindowOn(1024, 768, 32);
  ASSERT_EQ(SYS_SetupDisplay(depth), 1);
  DRW_InitTables();
  DBG_LoadFont(nullptr, 108);
  g_MainState = 1;
  g_Debug = 1;
  const ref::PicB font = FontPicture();
  ref::Blit b;
  b.w = b.h = 8, b.key = 0;
  if (depth == 16) {
    ImageH& h = g_BackBuffers.h;
    ASSERT_NE(h.pixels, nullptr);
    for (int i = 0; i < 640 * 480; i++) h.pixels[i] = (uint16_t)((i * 2654435761u) >> 17);
    ref::PicH model;
    model.w = 640, model.h = 480;
    model.px.assign(h.pixels, h.pixels + 640 * 480);
    SYS_PresentFrame();
    ModelOverlay([&](int x, int y, int sx, int sy) {
      b.x = x, b.y = y, b.sx = sx, b.sy = sy;
      ref::DrawHB(model, font, b);
    });
    EXPECT_TRUE(std::equal(model.px.begin(), model.px.end(), h.pixels));
    EXPECT_EQ(h.pixels[8 * 640 + 9], 0x7FFF) << "a white stroke of the first D";
  } else {
    ImageT& t = g_BackBuffers.t;
    ASSERT_NE(t.pixels, nullptr);
    for (int i = 0; i < 640 * 480 * 4; i++) t.pixels[i] = (uint8_t)((i * 2654435761u) >> 24);
    ref::Pic model;
    model.w = 640, model.h = 480, model.bpp = 4;
    model.px.assign(t.pixels, t.pixels + 640 * 480 * 4);
    SYS_PresentFrame();
    ModelOverlay([&](int x, int y, int sx, int sy) {
      b.x = x, b.y = y, b.sx = sx, b.sy = sy;
      ref::DrawTB(model, font, b);
    });
    EXPECT_TRUE(std::equal(model.px.begin(), model.px.end(), t.pixels));
    const uint8_t* white = t.pixels + (8 * 640 + 9) * 4;
    EXPECT_EQ(white[0] + white[1] + white[2], 3 * 255) << "a white stroke of the first D";
  }
  DBG_FreeFont();
  DSP_ClearAll();
  SYS_ReleaseBackBuffer();
}

TEST(DepthPalE2E, OverlayOnSixteenBitsGoesThroughTheSixteenBitFamily) { OverlayAtDepth(16); }
TEST(DepthPalE2E, OverlayOnThirtyTwoBitsGoesThroughTheThirtyTwoBitFamily) { OverlayAtDepth(32); }

}  // namespace
