// The 32-bit working depth end to end on the fake back end: the display
// set-up at 32 bits, then one render of a display list with a 32-bit
// background, a zoomed character, a quad, a two-image sprite and every
// primitive shape under a screen offset, which must equal the model's
// composition in the colour bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_util.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_display.h"
#include "platform/plt_text.h"
#include "tests/render/depths/depth32_support.h"
#include "tests/shell/sys_harness.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_poly.h"
#include "tests/support/ref_quad.h"
#include "tests/support/ref_zoom.h"

namespace {

// Sets up a window and a 32-bit back buffer, queues one sprite per layer and compares the rendered
// frame with a model picture. The sprite calls only describe the frame until DSP_Render draws it,
// while the model draws at once, so its calls must follow the layer order. Sprites take plain
// coordinates and the renderer adds the screen offset; the model needs ox and oy added by hand.
// Window, slots, sprites and back buffer are global state, so the test clears them at its end.
void MakeWindowOn(int width, int height, int depth) {
  FakeSetDesktop(width, height, depth);
  CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"));
  SYS_SetClassName(SJ("せつりん"), nullptr);
  ASSERT_NE(SYS_RegisterWindowClass(), 0);
  ASSERT_EQ(SYS_CreateMainWindow(SJ("雪森 -ゆきもり-"), 0, 0, 640, 480), 1);
  SYS_SetOwnerWindow(g_MainWindow);
}

// A 32-bit slot holding the picture.
void Slot(int slot, const ref::Pic& p) {
  DSP_CreateSlot(slot, IMG_FMT_T, p.w, p.h);
  ImageT* img = &DSP_Slot(slot)->image32;
  // A failure here leaves Slot before the copy can write through a null pointer, but the calling
  // test carries on.
  ASSERT_NE(img->pixels, nullptr);
  memcpy(img->pixels, p.px.data(), p.px.size());
}

TEST(Depth32E2E, FrameOfEveryFamilyEqualsTheModel) {
  SysTempDir dir;
  MakeWindowOn(1024, 768, 32);
  ASSERT_EQ(SYS_SetupDisplay(32), 1);
  ASSERT_EQ(g_WorkDepth, 32);
  ASSERT_NE(g_BackBuffers.t.pixels, nullptr);
  // The size is asserted because the code below reads the buffer as 640 * 480 * 4 bytes in one
  // run.
  ASSERT_EQ(g_BackBuffers.t.width, 640);
  ASSERT_EQ(g_BackBuffers.t.height, 480);
  d32::InitTables();
  const int ox = 6, oy = -4;
  DSP_SetScreenOffset(ox, oy);
  // With the offset (6, -4) this is {6, -4, 646, 476}. Within the target it leaves columns 0 to 5
  // and rows 476 to 479 outside the clip.
  const ClipArea screen = {ox, oy, 640 + ox, 480 + oy};  // the default clip, moved

  ref::Pic model;
  model.w = 640, model.h = 480, model.bpp = 4;
  // The model starts from the buffer's present contents because the strips outside the moved clip
  // are not painted. They must compare equal to whatever was there before.
  model.px.assign(g_BackBuffers.t.pixels, g_BackBuffers.t.pixels + 640 * 480 * 4);

  // Layer 0: the background, an opaque copy.
  ref::Pic bg = d32::Opaque(640, 480, 1);
  Slot(0, bg);
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      // Target pixel (6, 0) takes background pixel (0, 4). Pixels whose source falls outside the
      // background keep their old value.
      const int sx = x - ox, sy = y - oy;
      if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480) memcpy(model.At(x, y), bg.At(sx, sy), 4);
    }

  // Layer 1: a character at 2x with per-pixel alpha, mirrored, cut at the
  // screen's right edge.
  ref::Pic chara = ref::MakePicT(60, 80, 2, 0x123456);
  Slot(1, chara);
  DSP_SetBmpSprite(1, 1, 1, 1, -2);
  DSP_SetSpriteZoomRect(1, 560, 50, 120, 160, 0, 0, 60, 80);
  DSP_SetSpriteFlags(1, 0x10);
  {
    ref::ZoomBlit b;
    // The left edge lands on 566, so 74 of the 120 columns fit before the target ends at 640.
    b.x = 560 + ox, b.y = 50 + oy, b.w = 120, b.h = 160, b.sx = 0, b.sy = 0, b.sw = 60, b.sh = 80;
    b.key = -2, b.clip = &screen, b.flags = 0x10;
    ref::DrawZoomTT(model, chara, b);
  }

  // Layer 2: a quad at half level.
  ref::Pic tex = ref::MakePicT(40, 30, 3, 0x654321);
  Slot(2, tex);
  DSP_SetBmpSprite(2, 2, 2, 1, -1);
  const int qp[4][2] = {{200, 120}, {330, 100}, {190, 260}, {350, 300}};
  const int qt[4][2] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}};
  DSP_SetSpritePoly4(2, qp[0][0], qp[0][1], qp[1][0], qp[1][1], qp[2][0], qp[2][1], qp[3][0], qp[3][1], qt[0][0],
                     qt[0][1], qt[1][0], qt[1][1], qt[2][0], qt[2][1], qt[3][0], qt[3][1]);
  DSP_SetSpriteBlend(2, DRW_ModeWord(10, 150));
  {
    ref::QuadDraw q;
    // The offset moves the corners on the screen but not the texture coordinates. No clip is
    // given, as the moved quad spans 196..356 by 96..296, well inside the screen.
    for (int i = 0; i < 4; i++) q.px[i] = qp[i][0] + ox, q.py[i] = qp[i][1] + oy, q.tu[i] = qt[i][0], q.tv[i] = qt[i][1];
    q.mode = 10, q.level = 150;
    ref::DrawQuadTT(model, tex, q);
  }

  // Layer 3: a two-image sprite fading between two pictures.
  ref::Pic one = ref::MakePicT(50, 40, 4, 0x111111), two = ref::MakePicT(50, 40, 5, 0x222222);
  Slot(3, one);
  Slot(4, two);
  DSP_SetBmpSprite(3, 3, 3, 1, -1);
  DSP_SetSpritePos(3, 420, 330);
  DSP_SetSpriteSecondImage(3, 4, 100);
  {
    ref::Blit2 b;
    b.x = 420 + ox, b.y = 330 + oy, b.sw = b.s2w = 50, b.sh = b.s2h = 40, b.clip = &screen;
    // The sprite call passes only the share of 100; the model has to name the mode, 10, as well.
    b.mode2 = 10, b.level2 = 100;
    ref::DrawFTT(model, one, two, b);
  }

  // Layers 4 and up: every primitive shape.
  int s = 10, layer = 4;
  // Each call takes the next sprite and the next layer and returns the sprite just used: first 10
  // on layer 4, then 11 on layer 5. Calling it in the order of the model's draws is what keeps the
  // overlaps equal.
  auto prim = [&](int shade, int shape, uint32_t modeWord) {
    DSP_SetPrimSprite(s, shade, shape, layer++, 1);
    DSP_SetSpriteBlend(s, modeWord);
    return s++;
  };
  int p = prim(DSP_SHADE_FLAT, DSP_SHAPE_RECT, DRW_ModeWord(1, 0));
  DSP_SetSpritePosSize(p, 20, 300, 90, 60);
  DSP_SetSpriteColor(p, 90, 30, 200);
  ref::RectT(model, 20 + ox, 300 + oy, 90, 60, &screen, 90, 30, 200, DRW_ModeWord(1, 0));

  p = prim(DSP_SHADE_GRADIENT, DSP_SHAPE_RECT, 0);
  DSP_SetSpritePosSize(p, 130, 300, 60, 50);
  // The gradient's end rows are screen rows and not offsets within the rectangle: 300 is its top
  // and 349 its last row. They move with the screen offset, so the model adds oy to both.
  DSP_SetSpriteGradient(p, 0, 300, 255, 0, 0);
  DSP_SetSpriteGradient(p, 1, 349, 0, 0, 255);
  {
    ref::PolyDraw d;
    d.n = 4, d.shade = ref::kPolyGradient, d.clip = &screen;
    // A polygon fills up to just before its right edge but includes its bottom row. The right
    // corner is therefore x + 60 for 60 columns and the bottom one y + 49 for 50 rows.
    const int x = 130 + ox, y = 300 + oy, r = x + 60, b = y + 49;
    d.p[0] = {x, y, 0, 0, 0}, d.p[1] = {r, y, 0, 0, 0}, d.p[2] = {x, b, 0, 0, 0}, d.p[3] = {r, b, 0, 0, 0};
    d.r = 255, d.g = 0, d.b = 0, d.ya = 300 + oy, d.yb = 349 + oy, d.r2 = 0, d.g2 = 0, d.b2 = 255;
    ref::DrawPoly(model, d);
  }

  const ref::PolyCorner tri[3] = {{40, 20, 255, 0, 0}, {180, 40, 0, 255, 0}, {70, 200, 0, 0, 255}};
  p = prim(DSP_SHADE_GOURAUD, DSP_SHAPE_TRIANGLE, DRW_ModeWord(10, 200));
  for (int i = 0; i < 3; i++) {
    DSP_SetSpriteVertex(p, i, tri[i].x, tri[i].y);
    DSP_SetSpriteVertexColor(p, i, tri[i].r, tri[i].g, tri[i].b);
  }
  {
    ref::PolyDraw d;
    d.n = 3, d.shade = ref::kPolyCorner, d.clip = &screen, d.modeWord = DRW_ModeWord(10, 200);
    // Corners and colours come from the same table as the sprite's, so only the offset is added
    // here.
    for (int i = 0; i < 3; i++) d.p[i] = {tri[i].x + ox, tri[i].y + oy, tri[i].r, tri[i].g, tri[i].b};
    ref::DrawPoly(model, d);
  }

  const int quad[4][2] = {{400, 20}, {520, 30}, {380, 150}, {530, 170}};
  p = prim(DSP_SHADE_FLAT, DSP_SHAPE_QUAD, DRW_ModeWord(3, 0));
  for (int i = 0; i < 4; i++) DSP_SetSpriteVertex(p, i, quad[i][0], quad[i][1]);
  DSP_SetSpriteColor(p, 60, 60, 60);
  {
    ref::PolyDraw d;
    d.n = 4, d.shade = ref::kPolyFlat, d.clip = &screen, d.modeWord = DRW_ModeWord(3, 0);
    // Corner colours stay 0 because flat shading takes the single colour set below.
    for (int i = 0; i < 4; i++) d.p[i] = {quad[i][0] + ox, quad[i][1] + oy, 0, 0, 0};
    d.r = d.g = d.b = 60;
    ref::DrawPoly(model, d);
  }

  p = prim(DSP_SHADE_FLAT, DSP_SHAPE_LINE, 0);
  DSP_SetSpriteVertex(p, 0, 5, 470);
  DSP_SetSpriteVertex(p, 1, 630, 400);
  DSP_SetSpriteColor(p, 255, 255, 0);
  ref::FLineF(model, 5 + ox, 470 + oy, 630 + ox, 400 + oy, &screen, 255, 255, 0, 0);

  p = prim(DSP_SHADE_GOURAUD, DSP_SHAPE_LINE, DRW_ModeWord(4, 0));
  DSP_SetSpriteVertex(p, 0, 600, 10);
  DSP_SetSpriteVertex(p, 1, 300, 470);
  DSP_SetSpriteVertexColor(p, 0, 0, 40, 255);
  DSP_SetSpriteVertexColor(p, 1, 255, 200, 0);
  ref::GLineF(model, 600 + ox, 10 + oy, 0, 40, 255, 300 + ox, 470 + oy, 255, 200, 0, &screen, DRW_ModeWord(4, 0));

  p = prim(DSP_SHADE_FLAT, DSP_SHAPE_FRAME, 0);
  DSP_SetSpritePosSize(p, 250, 380, 100, 70);
  DSP_SetSpriteColor(p, 10, 200, 10);
  // The model builds the frame from four rectangles one pixel thick, with the far edges at 69 and
  // 99 because a size of 70 or 100 ends one earlier. The corners are painted twice, which does no
  // harm in mode 0; a blending mode would blend them twice.
  ref::RectT(model, 250 + ox, 380 + oy, 100, 1, &screen, 10, 200, 10, 0);
  ref::RectT(model, 250 + ox, 380 + oy + 69, 100, 1, &screen, 10, 200, 10, 0);
  ref::RectT(model, 250 + ox, 380 + oy, 1, 70, &screen, 10, 200, 10, 0);
  ref::RectT(model, 250 + ox + 99, 380 + oy, 1, 70, &screen, 10, 200, 10, 0);

  p = prim(DSP_SHADE_FLAT, DSP_SHAPE_SHADOW, 0);
  DSP_SetSpritePosSize(p, 470, 440, 120, 40);
  // The model needs only the diameter. A shadow is a third as high as it is wide, so 120 gives the
  // 40 rows set on the sprite, and they end exactly at the clip's bottom, 476.
  ref::ShadowF(model, 470 + ox, 440 + oy, 120, &screen);

  // All sprites must be set before this call, and the buffer must not be read as a result until
  // after it.
  DSP_Render(&g_BackBuffers.t, 32);

  // Copying the model only brings over the size and format; the pixels are replaced on the next
  // line.
  ref::Pic got = model;
  got.px.assign(g_BackBuffers.t.pixels, g_BackBuffers.t.pixels + 640 * 480 * 4);
  int wrong = 0;
  // Only three of the four bytes of a pixel are compared. The counter rises on each mismatch, but
  // just the first five are printed, so a badly wrong frame does not flood the log.
  for (int i = 0; i < 640 * 480; i++)
    for (int k = 0; k < 3; k++)
      if (got.px[(size_t)i * 4 + k] != model.px[(size_t)i * 4 + k] && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << i % 640 << ", " << i / 640 << ") byte " << k << ": "
                      << (int)got.px[(size_t)i * 4 + k] << ", model " << (int)model.px[(size_t)i * 4 + k];
  EXPECT_EQ(wrong, 0);
  // The frame differs from the plain background wherever a sprite drew.
  int changed = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      // Uses the same mapping as the background layer, so a pixel counts as changed only where
      // something was drawn over it. Without this count, a renderer and a model that both left the
      // sprites out would pass the comparison above.
      const int sx = x - ox, sy = y - oy;
      if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480) changed += memcmp(got.At(x, y), bg.At(sx, sy), 3) != 0;
    }
  EXPECT_GT(changed, 20000);
  DSP_ClearAll();
  SYS_ReleaseBackBuffer();
}

}  // namespace
