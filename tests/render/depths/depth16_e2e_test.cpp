// A whole frame composed at 16 bits on the fake back end: the working
// depth set to 16 on a 32-bit desktop, one render of a list holding every
// 16-bit family and primitive, the screen offset's borders and an armed
// capture. The back buffer must equal the model's composition of the same
// draws word for word, and the presented frame its widening.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"
#include "tests/render/depths/depth16_fixture.h"
#include "tests/support/dsp_recorder.h"

namespace {

// Builds a 16-bit display, fills picture slots and a sprite list, and renders the same list twice.
// The first render goes through recording draw functions, and Replay turns the recorded calls into
// a model picture; the second goes through the real ones and must give the same words. The copies
// for the model are taken between the two renders, so both start from the same pixels. Pictures
// are matched by the address of their ImageH, so the slots and the back buffer must stay where
// they are from recording to comparison. The presented frame is then compared with the model, not
// with the back buffer.
void Fill(ImageH* img, const ref::PicH& p) {
  ASSERT_EQ(img->width, p.w);
  ASSERT_EQ(img->height, p.h);
  // The sizes were checked first because both copies take their length from `p`; a pixel is two
  // bytes.
  memcpy(img->pixels, p.px.data(), p.px.size() * 2);
  if (!p.alpha.empty()) {
    ASSERT_NE(img->alpha, nullptr);
    memcpy(img->alpha, p.alpha.data(), p.alpha.size());
  }
}

// A 16-bit slot holding `p` (with its plane).
void MakeSlot(int slot, const ref::PicH& p) {
  DSP_CreateSlot(slot, IMG_FMT_H, p.w, p.h);
  ImageH* img = &g_BitmapSlots[slot].image16;
  if (!p.alpha.empty()) {
    // The slot comes without the plane that is needed here, so its picture is freed and allocated
    // again with one. Fill then checks that the plane is there.
    IMG_Free_H(img);
    IMG_Alloc_H(img, p.w, p.h, 1);
  }
  Fill(img, p);
}

// A deep copy, so later draws into the image do not reach the model. Rows are taken as packed,
// with no padding between them, and a missing plane gives an empty one.
ref::PicH Copy(const ImageH* img) {
  ref::PicH p;
  p.w = img->width, p.h = img->height;
  p.px.assign(img->pixels, img->pixels + (size_t)p.w * p.h);
  if (img->alpha) p.alpha.assign(img->alpha, img->alpha + (size_t)p.w * p.h);
  return p;
}

// Carries every field over, the second picture's rectangle included, even for draws with one
// picture. The clip is a separate argument because Replay points it at the copy kept in the
// record.
ref::HBlit BlitOf(const DrawContext& c, const ClipArea* clip) {
  ref::HBlit b;
  b.x = c.x, b.y = c.y, b.w = c.w, b.h = c.h, b.sx = c.sx, b.sy = c.sy, b.sw = c.sw, b.sh = c.sh;
  b.s2x = c.s2x, b.s2y = c.s2y, b.s2w = c.s2w, b.s2h = c.s2h;
  b.toneR = c.toneR, b.toneG = c.toneG, b.toneB = c.toneB, b.key = c.key, b.clip = clip;
  b.mode = c.mode, b.level = c.level, b.mode2 = c.mode2, b.level2 = c.level2, b.flags = c.flags;
  return b;
}

// The recorded draws of one render replayed through the model, on copies
// of the pictures they name.
void Replay(const std::vector<DspCall>& calls, std::map<const void*, ref::PicH>& pics) {
  for (const DspCall& call : calls) {
    // Three cases: a recorded rectangle is used from the record itself, the DRW_NO_CLIP marker is
    // passed on as it is, and anything else becomes a null clip.
    const ClipArea* clip = call.hasClip ? &call.clip : (call.ctx.clip == DRW_NO_CLIP ? DRW_NO_CLIP : nullptr);
    // at() throws for an address that was not copied, so a draw onto an unexpected picture cannot
    // pass unnoticed.
    ref::PicH& dst = pics.at(call.target);
    const std::string& n = call.name;
    const std::vector<int>& a = call.args;
    if (n == "DRW_DrawBMP_HH") {
      ref::DrawHH(dst, pics.at(call.ctx.src), BlitOf(call.ctx, clip));
    } else if (n == "DRW_DrawZOOM_HH") {
      ref::DrawZoomHH(dst, pics.at(call.ctx.src), BlitOf(call.ctx, clip));
    } else if (n == "DRW_DrawBMP_HHH") {
      ref::DrawHHH(dst, pics.at(call.ctx.src), pics.at(call.ctx.src2), BlitOf(call.ctx, clip));
    } else if (n == "DRW_DrawPOLY4_HH") {
      const DrawContext& c = call.ctx;
      // Corner 0 is the context's own position and source position; corners 1 to 3 come from the
      // extra point fields.
      ref::QuadH q = {{c.x, c.p1x, c.p2x, c.p3x}, {c.y, c.p1y, c.p2y, c.p3y},
                      {c.sx, c.t1u, c.t2u, c.t3u}, {c.sy, c.t1v, c.t2v, c.t3v}};
      q.toneR = c.toneR, q.toneG = c.toneG, q.toneB = c.toneB, q.key = c.key, q.mode = c.mode, q.level = c.level;
      ref::DrawQuadHH(dst, pics.at(c.src), q);
    } else if (n == "PRM_DrawRect_H") {
      ref::RectH(dst, a[0], a[1], a[2], a[3], clip, a[4], a[5], a[6], (uint32_t)a[7]);
    } else if (n == "PRM_DrawShadow_H") {
      ref::ShadowH(dst, a[0], a[1], a[2], clip);
    } else if (n == "PRM_DrawFLine_H") {
      ref::LineH(dst, a[0], a[1], a[2], a[3], clip, a[4], a[5], a[6], (uint32_t)a[7]);
    } else if (n == "PRM_DrawGLine_H") {
      ref::GLineH(dst, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], clip, (uint32_t)a[10]);
    } else {
      ref::PolyDraw d;
      // The polygon calls differ in how their arguments are laid out, so each branch fills the
      // same PolyDraw and one PolyH call draws it.
      d.clip = clip;
      if (n == "PRM_DrawF3_H" || n == "PRM_DrawF4_H") {
        d.n = n == "PRM_DrawF3_H" ? 3 : 4;
        for (int i = 0; i < d.n; i++) d.p[i].x = a[2 * i], d.p[i].y = a[2 * i + 1];
        // The colour follows the corner pairs: for three corners, x and y take 0 to 5, the colour
        // 6 to 8 and the mode word 9.
        d.r = a[2 * d.n], d.g = a[2 * d.n + 1], d.b = a[2 * d.n + 2], d.modeWord = (uint32_t)a[2 * d.n + 3];
      } else if (n == "PRM_DrawY3_H" || n == "PRM_DrawY4_H") {
        d.n = n == "PRM_DrawY3_H" ? 3 : 4, d.shade = ref::kPolyGradient;
        for (int i = 0; i < d.n; i++) d.p[i].x = a[2 * i], d.p[i].y = a[2 * i + 1];
        // The two graded rows and their colours start after the corners: at 8 for four corners,
        // which puts the mode word at 16.
        const int* g = &a[2 * d.n];
        d.ya = g[0], d.r = g[1], d.g = g[2], d.b = g[3], d.yb = g[4], d.r2 = g[5], d.g2 = g[6], d.b2 = g[7];
        d.modeWord = (uint32_t)g[8];
      } else if (n == "PRM_DrawG3_H" || n == "PRM_DrawG4_H") {
        d.n = n == "PRM_DrawG3_H" ? 3 : 4, d.shade = ref::kPolyCorner;
        // Five numbers a corner, x, y, red, green and blue, so with four corners the mode word is
        // at 20.
        for (int i = 0; i < d.n; i++) d.p[i] = {a[5 * i], a[5 * i + 1], a[5 * i + 2], a[5 * i + 3], a[5 * i + 4]};
        d.modeWord = (uint32_t)a[5 * d.n];
      } else {
        ADD_FAILURE() << "a draw the model does not know: " << n;
        continue;
      }
      ref::PolyH(dst, d);
    }
  }
}

TEST(Depth16E2E, OneFrameEqualsTheModelAndIsPresentedWidened) {
  // mkdtemp writes the finished name into this array, which is used as the path from here on.
  char tmpl[] = "/tmp/depth16-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  setenv("GAME_LOCK_DIR", tmpl, 1);
  d16::InitTables();
  // The desktop is deeper than the working depth, so presenting has to convert the picture.
  FakeSetDesktop(1024, 768, 32);
  CFG_SetRegistryPath(SJ("SoftWare\\Depth16\\config"));
  SYS_SetClassName(SJ("depth16"), nullptr);
  ASSERT_NE(SYS_RegisterWindowClass(), 0);
  ASSERT_EQ(SYS_CreateMainWindow(SJ("depth16"), 0, 0, 640, 480), 1);
  SYS_SetOwnerWindow(g_MainWindow);
  ASSERT_EQ(SYS_SetupDisplay(16), 1);
  ASSERT_EQ(g_WorkDepth, 16);
  ImageH* screen = &g_BackBuffers.h;
  ASSERT_NE(screen->pixels, nullptr);
  ASSERT_EQ(screen->width, 640);
  ASSERT_EQ(screen->height, 480);
  // With a pattern below the frame, a pixel covered by just one of the two compositions shows up
  // as a difference.
  Fill(screen, ref::MakePicH(640, 480, 100, false));  // the previous frame

  // The list: a background, a toned character with a plane, a zoomed
  // sprite, a quad, a two-picture sprite, each primitive, an offset and a
  // capture.
  MakeSlot(0, ref::MakePicH(640, 480, 101, false));
  MakeSlot(1, ref::MakePicH(120, 200, 102, true));
  MakeSlot(2, ref::MakePicH(64, 48, 103, false));
  MakeSlot(3, ref::MakePicH(90, 70, 104, true));
  MakeSlot(4, ref::MakePicH(90, 70, 105, true));
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  DSP_SetBmpSprite(1, 1, 1, 1, -2);
  DSP_SetSpritePos(1, 300, 150);
  DSP_SetSpriteColor(1, 200, 100, 60);
  DSP_SetSpriteBlend(1, DRW_ModeWord(10, 200));
  DSP_SetBmpSprite(2, 2, 2, 1, -1);
  // 64 x 48 is drawn as 96 x 72, a factor of 1.5, so the source steps are not whole pixels.
  DSP_SetSpriteZoomRect(2, 20, 300, 96, 72, 0, 0, 64, 48);
  DSP_SetBmpSprite(3, 2, 2, 1, -1);
  // The corners go top left, top right, bottom left, bottom right, and the source corners after
  // them follow the same order.
  DSP_SetSpritePoly4(3, 450, 20, 600, 40, 440, 160, 620, 170, 0, 0, 63, 0, 0, 47, 63, 47);
  DSP_SetBmpSprite(4, 3, 3, 1, -2);
  DSP_SetSpritePos(4, 150, 30);
  DSP_SetSpriteSecondImage(4, 4, 100);
  DSP_SetSpriteBlend2(4, DRW_ModeWord(10, 100));
  struct Prim {
    int shape, shading;
    uint32_t blend;
  };
  const Prim prims[] = {{0, 4, DRW_ModeWord(10, 128)}, {3, 4, DRW_ModeWord(1, 0)}, {2, 5, 0}, {3, 6, 0},
                        {2, 6, DRW_ModeWord(3, 0)},    {4, 4, 0},                 {4, 6, 0}, {6, 4, 0}};
  int s = 10;
  for (const Prim& p : prims) {
    // The call takes the shading before the shape, the reverse of the table's order.
    DSP_SetPrimSprite(s, p.shading, p.shape, 4, 1);
    // Sprites 10 to 17 stand 60 columns apart, from x 40 to x 460.
    DSP_SetSpritePosSize(s, 40 + 60 * (s - 10), 380, 50, 40);
    DSP_SetSpriteVertex(s, 1, 90 + 60 * (s - 10), 390);
    DSP_SetSpriteVertex(s, 2, 35 + 60 * (s - 10), 440);
    DSP_SetSpriteVertex(s, 3, 95 + 60 * (s - 10), 450);
    g_Sprites[s].src[0].y = 385;
    g_Sprites[s].src[1].y = 445;
    // Each corner gets its own colour, within a byte: corner 3 has 180, 105 and 240.
    for (int v = 0; v < 4; v++) DSP_SetSpriteVertexColor(s, v, 60 * v, 255 - 50 * v, 30 + 70 * v);
    DSP_SetSpriteBlend(s, p.blend);
    s++;
  }
  DSP_SetScreenOffset(6, -4);
  DSP_CaptureScreen(20, 16);

  // The draws of the frame, recorded.
  const DspFamilies real = g_DspFamilies;
  DspTest_RecordAll();
  DSP_Render(screen, 16);
  const std::vector<DspCall> calls = g_DspCalls;
  // The real functions must be back before the second render, or it would be recorded as well.
  g_DspFamilies = real;
  std::set<std::string> names;
  for (const DspCall& c : calls) names.insert(c.name);
  // Without this check a primitive missing from the frame would go untested while the comparison
  // still passed.
  for (const char* want : {"DRW_DrawBMP_HH", "DRW_DrawZOOM_HH", "DRW_DrawPOLY4_HH", "DRW_DrawBMP_HHH",
                           "PRM_DrawRect_H", "PRM_DrawF3_H", "PRM_DrawY4_H", "PRM_DrawG3_H", "PRM_DrawG4_H",
                           "PRM_DrawFLine_H", "PRM_DrawGLine_H", "PRM_DrawShadow_H"})
    EXPECT_EQ(names.count(want), 1u) << want << " is not in the frame";

  // The model's composition of those draws on copies of every picture.
  std::map<const void*, ref::PicH> pics;
  pics[screen] = Copy(screen);
  // Slot 20 is the target of the capture, so it needs a model copy like the sources.
  for (int slot : {0, 1, 2, 3, 4, 20}) pics[&g_BitmapSlots[slot].image16] = Copy(&g_BitmapSlots[slot].image16);
  Replay(calls, pics);

  // The real frame.
  DSP_CaptureScreen(20, 16);
  // The capture was armed again just above, so this render has the same work to do as the recorded
  // one.
  DSP_Render(screen, 16);
  EXPECT_EQ(d16::Diff(Copy(screen), pics[screen]), "");
  EXPECT_EQ(d16::Diff(Copy(&g_BitmapSlots[20].image16), pics[&g_BitmapSlots[20].image16]), "");

  // Presented through the fake back end: each field widened by v * 255 / 31.
  const size_t before = FakeFrames().size();
  SYS_PresentFrame();
  // More than one frame may have been presented; the newest is compared.
  ASSERT_GT(FakeFrames().size(), before);
  const FakeFrame& f = FakeFrames().back();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  const ref::PicH& want = pics[screen];
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      const uint16_t v = want.At(x, y);
      const uint8_t* p = &f.bgr[((size_t)y * 640 + x) * 3];
      // The bytes are blue, green, red. A field of 31 gives 255, and 16 gives 16 * 255 / 31 = 131,
      // cut down.
      ASSERT_EQ(p[0], (v & 31) * 255 / 31) << x << "," << y;
      ASSERT_EQ(p[1], ((v >> 5) & 31) * 255 / 31) << x << "," << y;
      ASSERT_EQ(p[2], ((v >> 10) & 31) * 255 / 31) << x << "," << y;
    }
  SYS_ReleaseBackBuffer();
  if (chdir("/") == 0) {
    std::string rm = std::string("rm -rf '") + tmpl + "'";
    if (system(rm.c_str()) != 0) ADD_FAILURE() << "cannot remove " << tmpl;
  }
}

}  // namespace
