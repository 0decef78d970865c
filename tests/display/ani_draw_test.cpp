// Drawing animations, seen through the recording family table: how a
// part's tone, blend word, flags, offset, scale and key combine with its
// frame's and its sprite's; which family the picture's depth picks on each
// target depth; the cross-fade of look-ahead animations; what draws
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/ani.h"
#include "tests/display/ani_fixture.h"
#include "game/display/dsp_dispatch.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_ff.h"
#include "tests/display/dsp_recorder.h"

namespace {

// Picture numbers in every description below.
const char* const kPictures = "picture p8.bmp\npicture p24.bmp\npicture p32.bmp\n";
// These follow the order of the lines in kPictures. A picture line that a test adds in its body
// comes after them and gets number 3.
enum { P8 = 0, P24 = 1, P32 = 2 };

// One block of 64 bytes serves the four targets, enough for 4 x 4 pixels at 4 bytes. The recorder
// only notes the calls; the test that really draws brings larger buffers of its own.
uint8_t g_Pixels[64];
ImageB g_Target8 = {g_Pixels, nullptr, (uint32_t*)g_Pixels, 4, 4};
ImageH g_Target16 = {(uint16_t*)g_Pixels, nullptr, 4, 4};
ImageF g_Target24 = {g_Pixels, 4, 4};
ImageT g_Target32 = {g_Pixels, 4, 4};

// The depth picks the image structure that goes with it, since DSP_DrawAniSprite takes an untyped
// pointer and the depth separately. A depth not listed gets the 24-bit target.
void* TargetOf(int bpp) {
  switch (bpp) {
    case 8: return &g_Target8;
    case 16: return &g_Target16;
    case 32: return &g_Target32;
    default: return &g_Target24;
  }
}

class AniDrawTest : public AniTest {
 protected:
  void SetUp() override {
    AniTest::SetUp();
    AniTest_WriteBmp("p8.bmp", 8, 40, 20, true);
    AniTest_WriteBmp("p24.bmp", 24, 40, 20);
    AniTest_WriteBmp("p32.bmp", 32, 40, 20, true);
    // With 1 a key of -2 reaches the family unchanged. Tests of the other setting assign it after
    // this.
    g_EffectPriority = 1;
  }
  // Loads the frames into slot 0 behind sprite 0 and runs `steps` steps.
  void Load(const std::string& body, int steps = 1, int hold = 0, int repeat = 0, int lookAhead = 0) {
    // Slot 0 and sprite 0 are used again by each call, so table tests can load case after case. A
    // failed assertion leaves only this function, not the test that called it.
    ASSERT_EQ(AniTest_Load(0, "d.ani", std::string(kPictures) + body), 1);
    ASSERT_EQ(DSP_SetAniSprite(0, 0, 0, 1, hold, repeat, lookAhead), 1);
    for (int i = 0; i < steps; i++) ANI_StepAll(60);
  }
  // Returns a copy of the calls made by this draw alone. The result must be 1 even where nothing
  // is drawn, so tests of empty draws look at the number of calls.
  std::vector<DspCall> Draw(int bpp = 24, int xoff = 0, int yoff = 0) {
    g_DspCalls.clear();
    EXPECT_EQ(DSP_DrawAniSprite(TargetOf(bpp), xoff, yoff, &g_Sprites[0], bpp), 1);
    return g_DspCalls;
  }
  // For tests that expect exactly one draw. If there was none, the count fails and a zeroed
  // context is returned in place of reading past an empty list.
  DrawContext One(int bpp = 24) {
    std::vector<DspCall> c = Draw(bpp);
    EXPECT_EQ(c.size(), 1u);
    return c.empty() ? DrawContext{} : c[0].ctx;
  }
};

// 128 is neutral. A factor up to 128 scales the tone by factor / 128, and a larger one moves it
// toward 255 by (factor - 128) * (255 - tone) / 128. The frame's factor is applied to the part's
// tone first, then the sprite's to the result, and each step is cut to a whole number.
TEST_F(AniDrawTest, ToneOfEachChannelCombinesPartFrameAndSprite) {
  Load("sequence tone 64 192 128\npart 1 0 0 40 20 tone 200 100 128\nshow 0 1\n");
  g_Sprites[0].colour[0] = SpriteColour{128, 64, 255};
  const DrawContext c = One();
  // 200 * 64 / 128; 100 + 64 * 155 / 128 then 64 * 177 / 128; 128 + 127 * 127 / 128.
  EXPECT_EQ(c.toneR, 100);
  EXPECT_EQ(c.toneG, 88);
  EXPECT_EQ(c.toneB, 254);
}

// One value is used for the three channels, so a row checks the same sum on red, green and blue.
struct ToneCase {
  int part, frame, sprite, want;
};
// The steps do not reach 255 from 0: 0 + 127 * 255 / 128 is 253. Small excesses can vanish, as 128
// with 129 adds 127 / 128, which is 0. Order matters as well: 255 with 0 drops to 0, and the
// sprite's 255 then lifts it to 253.
const ToneCase kTones[] = {
    {128, 128, 128, 128}, {255, 255, 0, 0},  {0, 255, 128, 253}, {255, 0, 255, 253},
    {10, 129, 128, 11},   {128, 128, 129, 128}, {255, 128, 200, 255}, {1, 1, 1, 0},
};

TEST_F(AniDrawTest, ToneTable) {
  for (const ToneCase& t : kTones) {
    const std::string p = std::to_string(t.part), f = std::to_string(t.frame);
    Load("sequence tone " + f + " " + f + " " + f + "\npart 1 0 0 40 20 tone " + p + " " + p + " " + p +
         "\nshow 0 1\n");
    g_Sprites[0].colour[0] = SpriteColour{(uint8_t)t.sprite, (uint8_t)t.sprite, (uint8_t)t.sprite};
    const DrawContext c = One();
    EXPECT_EQ(c.toneR, t.want) << t.part << " " << t.frame << " " << t.sprite;
    EXPECT_EQ(c.toneG, t.want);
    EXPECT_EQ(c.toneB, t.want);
  }
}

// The sprite's word is packed, mode and level together, while the file gives the mode and amount
// of frame and part as separate numbers.
struct BlendCase {
  uint32_t sprite;
  int frameMode, frameAmount, partMode, partAmount;
  int wantMode, wantLevel;
};
const BlendCase kBlends[] = {
    {0, 0, 0, 1, 50, 1, 50},                       // the part's
    {0, 3, 70, 1, 50, 3, 70},                      // the frame's over the part's
    {0, 0, 70, 4, 30, 4, 30},                      // a frame amount without a mode is not taken
    {DRW_ModeWord(10, 99), 3, 70, 1, 50, 10, 99},  // the sprite's over both
    {DRW_ModeWord(0, 5), 3, 70, 1, 50, 0, 5},      // any non-zero sprite word, even of mode 0
};

// The words are not mixed: one source supplies both mode and level. A sprite word of 0 leaves the
// choice to the frame, and a frame of mode 0 leaves it to the part.
TEST_F(AniDrawTest, BlendWordPrecedence) {
  for (const BlendCase& b : kBlends) {
    Load("sequence blend " + std::to_string(b.frameMode) + " " + std::to_string(b.frameAmount) +
         "\npart 1 0 0 40 20 blend " + std::to_string(b.partMode) + " " + std::to_string(b.partAmount) +
         "\nshow 0 1\n");
    g_Sprites[0].blend = b.sprite;
    const DrawContext c = One();
    EXPECT_EQ(c.mode, b.wantMode) << b.sprite << " " << b.frameMode;
    EXPECT_EQ(c.level, b.wantLevel);
    // An ordinary draw has no second source, and the context must say so.
    EXPECT_EQ(c.mode2, 0);
    EXPECT_EQ(c.src2, nullptr);
  }
}

// The wanted offsets are relative to the sprite's position, and the wanted flags are those handed
// to the family.
struct MirrorCase {
  uint32_t part, frame, sprite;
  int wantDx, wantDy;
  int wantFlags;
};
// A part of 40 x 20 at offset (10, 5), the sprite at (100, 200).
const MirrorCase kMirrors[] = {
    {0, 0, 0, 10, 5, 0},
    {0, 0x10, 0, -50, 5, 0x10},
    {0, 0, 0x10, -50, 5, 0x10},
    {0, 0x10, 0x10, 10, 5, 0},
    {0x10, 0, 0, 10, 5, 0x10},       // the part's own flag mirrors the picture only
    {0x10, 0x10, 0, -50, 5, 0},
    {0, 0x20, 0, 10, -25, 0x20},
    {0, 0, 0x20, 10, -25, 0x20},
    {0, 0x30, 0x10, 10, -25, 0x20},
    {0x20, 0x10, 0x20, -50, -25, 0x10},
};

// Frame and sprite flags are combined by exclusive or, and that result decides the reflection: the
// offset 10 of a part 40 wide becomes -10 - 40 = -50, and 5 with a height of 20 becomes -25. The
// part's own flag is then combined in for the picture alone. With part 0x10 and frame 0x10 the
// offset is still reflected, but the flags cancel to 0.
TEST_F(AniDrawTest, MirrorAndFlipReflectTheOffsetAboutThePosition) {
  for (const MirrorCase& m : kMirrors) {
    Load("sequence flags " + std::to_string(m.frame) + "\npart 1 0 0 40 20 at 10 5 flags " +
         std::to_string(m.part) + "\nshow 0 1\n");
    g_Sprites[0].point[0] = SpritePoint{100, 200};
    g_Sprites[0].flags = m.sprite;
    const DrawContext c = One();
    EXPECT_EQ(c.x, 100 + m.wantDx) << m.part << " " << m.frame << " " << m.sprite;
    EXPECT_EQ(c.y, 200 + m.wantDy);
    EXPECT_EQ(c.flags, m.wantFlags);
    // Mirroring is carried by the flag and the moved corner; the size stays positive.
    EXPECT_EQ(c.w, 40);
    EXPECT_EQ(c.h, 20);
  }
}

// The family is part of the expectation because the size after both scales chooses between the
// plain and the zooming one.
struct ScaleCase {
  const char* part;   // extra part fields
  const char* frame;  // extra frame fields
  int wantX, wantY, wantW, wantH;
  const char* family;
};
// A part of 40 x 20 at offset (10, 6) from the picture's (2, 4).
const ScaleCase kScales[] = {
    {"", "", 10, 6, 40, 20, "DRW_DrawBMP_FF"},
    {" scale 100", " scale 100", 10, 6, 40, 20, "DRW_DrawBMP_FF"},
    {" scale 50", "", 10, 6, 20, 10, "DRW_DrawZOOM_FF"},   // the part's scale leaves the offset
    {"", " scale 200", 20, 12, 80, 40, "DRW_DrawZOOM_FF"},  // the frame's scales it too
    {" scale 50", " scale 200", 20, 12, 40, 20, "DRW_DrawBMP_FF"},  // back at the source size
    {" scale 33", "", 10, 6, 13, 6, "DRW_DrawZOOM_FF"},
    {"", " scale -50", -5, -3, -20, -10, "DRW_DrawZOOM_FF"},
};

// Both scales apply to the size, but only the frame's applies to the offset. Results are cut
// toward zero: 40 and 20 at 33 percent are 13 and 6. A part at 50 in a frame at 200 is 40 x 20
// again and takes the plain family, with its offset doubled. A negative scale gives negative sizes
// and turns the offset round.
TEST_F(AniDrawTest, ScaleOfPartAndFrame) {
  for (const ScaleCase& s : kScales) {
    Load(std::string("sequence") + s.frame + "\npart 1 2 4 40 20 at 10 6" + s.part + "\nshow 0 1\n");
    const std::vector<DspCall> calls = Draw();
    ASSERT_EQ(calls.size(), 1u) << s.part << "|" << s.frame;
    const DrawContext& c = calls[0].ctx;
    EXPECT_EQ(calls[0].name, s.family) << s.part << "|" << s.frame;
    EXPECT_EQ(c.x, s.wantX) << s.part << "|" << s.frame;
    EXPECT_EQ(c.y, s.wantY);
    EXPECT_EQ(c.w, s.wantW);
    EXPECT_EQ(c.h, s.wantH);
    // The source rectangle is the part's own in each case; scaling touches the destination only.
    EXPECT_EQ(c.sx, 2);
    EXPECT_EQ(c.sy, 4);
    EXPECT_EQ(c.sw, 40);
    EXPECT_EQ(c.sh, 20);
  }
}

TEST_F(AniDrawTest, KeyMinusTwoBecomesTheHalfMaskUnderSpeedPriority) {
  struct {
    int key;
    uint32_t priority;
    int want;
  } cases[] = {{-2, 1, -2}, {-2, 0, -4}, {-1, 0, -1}, {-1, 1, -1}, {0x123456, 0, 0x123456}, {-3, 0, -3}};
  for (const auto& k : cases) {
    Load("sequence\npart 2 0 0 40 20 key " + std::to_string(k.key) + "\nshow 0 1\n");
    // Set after loading and just before the draw, so the key must be replaced at draw time, not
    // when the file is read. Only -2 is replaced; colour keys and the other negative keys pass
    // through.
    g_EffectPriority = k.priority;
    EXPECT_EQ(One().key, k.want) << k.key << " " << k.priority;
  }
}

// The target's depth is in bits, the picture's format is one of the IMG_FMT values, and an empty
// name stands for a pair that has no family.
struct FamilyCase {
  int bpp;
  int pictureFormat;
  bool scaled;
  const char* want;  // "" draws nothing
};
// The last two letters of a family's name are the target's format and then the picture's, so
// DRW_DrawBMP_FB draws a B picture on an F target.
const int B = IMG_FMT_B, H = IMG_FMT_H, F = IMG_FMT_F, T = IMG_FMT_T;
const FamilyCase kFamilies[] = {
    {24, B, false, "DRW_DrawBMP_FB"},  {24, F, false, "DRW_DrawBMP_FF"},  {24, T, false, "DRW_DrawBMP_FT"},
    {24, H, false, ""},                {24, B, true, "DRW_DrawZOOM_FB"},  {24, F, true, "DRW_DrawZOOM_FF"},
    {24, T, true, "DRW_DrawZOOM_FT"},  {24, H, true, ""},                 {16, B, false, "DRW_DrawBMP_HB"},
    {16, H, false, "DRW_DrawBMP_HH"},  {16, F, false, ""},                {16, T, false, ""},
    {16, B, true, "DRW_DrawZOOM_HB"},  {16, H, true, "DRW_DrawZOOM_HH"},  {16, F, true, ""},
    {32, B, false, "DRW_DrawBMP_TB"},  {32, T, false, "DRW_DrawBMP_TT"},  {32, F, false, ""},
    {32, H, false, ""},                {32, B, true, "DRW_DrawZOOM_TB"},  {32, T, true, "DRW_DrawZOOM_TT"},
    {32, F, true, ""},                 {8, B, false, ""},                 {8, F, false, ""},
};

TEST_F(AniDrawTest, FamilyFollowsTheTargetAndThePicturesOwnDepth) {
  // The file is written at 24 bits in spite of its name. It only has to load and take picture
  // number 3, whose image is then replaced.
  AniTest_WriteBmp("p16.bmp", 24, 40, 20);
  for (const FamilyCase& f : kFamilies) {
    const int picture = f.pictureFormat == B ? P8 : f.pictureFormat == T ? P32 : f.pictureFormat == F ? P24 : 3;
    Load("picture p16.bmp\nsequence\npart " + std::to_string(picture) + " 0 0 40 20" + (f.scaled ? " scale 50" : "") +
         "\nshow 0 1\n");
    if (f.pictureFormat == H) {
      // No BMP loads at 16 bits; the cache entry is made one.
      ImageSlot* rec = &g_AniImages[g_AniSlots[0].imageIndex[3]].image;
      // The loaded 24-bit image is released first, or its pixels would be lost when the record is
      // given a new format and a new image.
      ANI_FreeImageRecord(rec);
      rec->inUse = 1;
      rec->format = IMG_FMT_H;
      IMG_Alloc_H(&rec->image16, 40, 20, 0);
    }
    const std::vector<DspCall> calls = Draw(f.bpp);
    // A pair without a family is skipped quietly: the draw still reports 1, and the check after
    // the loop wants no message box for any of them.
    if (!*f.want) {
      EXPECT_TRUE(calls.empty()) << f.bpp << " " << f.pictureFormat;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << f.bpp << " " << f.pictureFormat;
    EXPECT_EQ(calls[0].name, f.want);
    EXPECT_EQ(calls[0].ctx.dstFmt, IMG_FormatFromBits(f.bpp));
    EXPECT_EQ(calls[0].ctx.srcFmt, f.pictureFormat);
    // The source must be the very image in the table, reached through the format's own member, not
    // a converted copy.
    EXPECT_EQ(calls[0].ctx.src, DSP_GetRecordImage(&g_AniImages[g_AniSlots[0].imageIndex[picture]].image));
  }
  EXPECT_TRUE(AniTest_Boxes().empty());
}

// Position, part offset and draw offset add up: 50 + 3 + 7 = 60 across and 60 + 4 - 9 = 55 down.
// The clip of the whole screen stays where it is, while a sprite's own clip moves with the draw
// offset, so 10 and 20 become 17 and 11.
TEST_F(AniDrawTest, SpritePositionOffsetAndClip) {
  Load("sequence\npart 1 0 0 40 20 at 3 4\nshow 0 1\n");
  g_Sprites[0].point[0] = SpritePoint{50, 60};
  g_Sprites[0].zoom = 128;  // no effect on animations
  std::vector<DspCall> calls = Draw(24, 7, -9);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ctx.x, 60);
  EXPECT_EQ(calls[0].ctx.y, 55);
  EXPECT_EQ(calls[0].ctx.w, 40);
  ASSERT_TRUE(calls[0].hasClip);
  EXPECT_EQ(calls[0].clip.left, 0);
  EXPECT_EQ(calls[0].clip.right, 640);
  EXPECT_EQ(calls[0].clip.bottom, 480);
  DSP_SetSpriteClip(0, 10, 20, 30, 40);
  calls = Draw(24, 7, -9);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].clip.left, 17);
  EXPECT_EQ(calls[0].clip.top, 11);
  // Compared with the clip the sprite stored, so the test does not depend on how the last two
  // arguments of DSP_SetSpriteClip are turned into edges.
  EXPECT_EQ(calls[0].clip.right, g_Sprites[0].clip->right + 7);
  EXPECT_EQ(calls[0].clip.bottom, g_Sprites[0].clip->bottom - 9);
}

TEST_F(AniDrawTest, RenderPassDrawsAnimationSpritesOfItsLayer) {
  Load("sequence\npart 1 0 0 40 20\nshow 0 1\n");
  g_Sprites[0].point[0] = SpritePoint{5, 6};
  // Static because 921600 bytes are a lot for a stack.
  static uint8_t screen[640 * 480 * 3];
  ImageF target = {screen, 640, 480};
  g_DspCalls.clear();
  DSP_Render(&target, 24);
  int n = 0;
  for (const DspCall& c : g_DspCalls)
    if (c.name == "DRW_DrawBMP_FF" && c.ctx.x == 5 && c.ctx.y == 6) n++;
  EXPECT_EQ(n, 1);
  // Hiding the sprite must remove the draw although the animation in slot 0 is still loaded and
  // playing.
  DSP_ShowSprite(0, 0);
  g_DspCalls.clear();
  DSP_Render(&target, 24);
  for (const DspCall& c : g_DspCalls) EXPECT_NE(c.name, "DRW_DrawBMP_FF");
}

// The first row is the control, with both parts drawn. A frame switched off loses its parts, and a
// part switched off loses only itself. With one repeat, the second step goes past the single tick
// of the sequence and stops it; the hold then decides whether the last frame stays visible.
TEST_F(AniDrawTest, WhatDrawsNothing) {
  struct {
    const char* body;
    int hold, repeat, steps;
    size_t want;
  } cases[] = {
      {"sequence\npart 1 0 0 40 20\npart 2 0 0 40 20\nshow 0 1\n", 0, 0, 1, 2},
      {"sequence off\npart 1 0 0 40 20\nshow 0 1\n", 0, 0, 1, 0},
      {"sequence\npart 1 0 0 40 20 off\npart 2 0 0 40 20\nshow 0 1\n", 0, 0, 1, 1},
      {"sequence\npart 1 0 0 40 20\nshow 0 1\n", 0, 1, 2, 0},  // stopped, no hold
      {"sequence\npart 1 0 0 40 20\nshow 0 1\n", 1, 1, 2, 1},  // stopped and held
      {"sequence\npart 1 0 0 40 20\nshow 3 1\n", 0, 0, 1, 0},  // frame past the count
      {"sequence\npart 1 0 0 40 20\nsequence\nshow 1 1\n", 0, 0, 1, 0},  // frame without parts
  };
  for (const auto& c : cases) {
    Load(c.body, c.steps, c.hold, c.repeat);
    EXPECT_EQ(Draw().size(), c.want) << c.body;
  }
  // A slot whose load failed is not drawn even when its sprite plays it.
  EXPECT_EQ(ANI_LoadFile(0, "none.ani", nullptr, 256), 0);
  // Playing the slot again must not bring back what was loaded there before the failed load.
  ANI_Play(0, 1, 1, 0, 0);
  EXPECT_TRUE(Draw().empty());
}

// Look-ahead animations cross-fade an unscaled part of mode 0 and neutral
// red into the first part of the next frame.
const char* const kFade24 =
    "sequence\npart 1 0 0 40 20 at 2 3\nsequence\npart 2 5 6 10 10 at 30 30 tone 10 10 10 blend 4 4\n"
    "show 0 4\nshow 1 4\n";

// The current part is drawn in full, and the next frame's part is laid over it by alpha at ticks *
// 256 / 4. The level is 64 after the first step and reaches 256 on the last tick, when the next
// picture covers the current one.
TEST_F(AniDrawTest, CrossFadeOfATrueColourPictureRisesTickByTick) {
  // Loaded with no steps, so the loop's first step gives tick 1.
  Load(kFade24, 0, 0, 0, 1);
  g_Sprites[0].point[0] = SpritePoint{100, 100};
  const int levels[] = {64, 128, 192, 256};
  for (int level : levels) {
    ANI_StepAll(60);
    const std::vector<DspCall> calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "DRW_DrawBMP_FF");
    EXPECT_EQ(calls[0].ctx.mode, 0);
    EXPECT_EQ(calls[0].ctx.level, 0);
    EXPECT_EQ(calls[0].ctx.toneG, 128);
    // The next frame's picture and rectangle at the current destination,
    // with the current tone, key and flags.
    EXPECT_EQ(calls[1].name, "DRW_DrawBMP_FT");
    EXPECT_EQ(calls[1].ctx.mode, DRW_MODE_ALPHA);
    EXPECT_EQ(calls[1].ctx.level, level);
    // This is 100 plus the current part's offset 2. The next part's own offset of 30, its tone of
    // 10 and its blend word must leave no trace in the call.
    EXPECT_EQ(calls[1].ctx.x, 102);
    EXPECT_EQ(calls[1].ctx.y, 103);
    EXPECT_EQ(calls[1].ctx.w, 40);
    EXPECT_EQ(calls[1].ctx.h, 20);
    EXPECT_EQ(calls[1].ctx.sx, 5);
    EXPECT_EQ(calls[1].ctx.sy, 6);
    EXPECT_EQ(calls[1].ctx.sw, 10);
    EXPECT_EQ(calls[1].ctx.toneR, 128);
    EXPECT_EQ(calls[1].ctx.key, calls[0].ctx.key);
  }
}

// A current picture with a palette is faded by tone instead of alpha: it is darkened by f / 256
// and the next picture is added at f / 256. The first share is found by subtracting, so the two
// make up the whole tone again: 100 + 99 = 199 in green, although 199 * 128 / 256 is cut.
TEST_F(AniDrawTest, CrossFadeOfAnIndexedPictureDarkensAndAdds) {
  Load("sequence\npart 0 0 0 40 20 blend 0 77\nsequence\npart 1 1 1 8 8\nshow 0 4\nshow 1 4\n", 2, 0, 0, 1);
  // Red is left at 128, which the fade requires. Green and blue may differ from neutral without
  // preventing it.
  g_Sprites[0].colour[0] = SpriteColour{128, 200, 0};  // green 199 after combining, blue 0
  const std::vector<DspCall> calls = Draw();
  ASSERT_EQ(calls.size(), 2u);
  // f = 2 * 256 / 4 = 128.
  EXPECT_EQ(calls[0].name, "DRW_DrawBMP_FB");
  EXPECT_EQ(calls[0].ctx.toneR, 64);
  EXPECT_EQ(calls[0].ctx.toneG, 100);  // 199 - 128 * 199 / 256
  EXPECT_EQ(calls[0].ctx.toneB, 0);
  EXPECT_EQ(calls[0].ctx.level, 77);   // its own blend word
  EXPECT_EQ(calls[1].name, "DRW_DrawBMP_FF");
  EXPECT_EQ(calls[1].ctx.toneR, 64);
  EXPECT_EQ(calls[1].ctx.toneG, 99);
  EXPECT_EQ(calls[1].ctx.mode, DRW_MODE_ADD);
  EXPECT_EQ(calls[1].ctx.level, 0);
}

// With nothing to add, the indexed picture is darkened all the same: after one tick of four f is
// 64, and 128 - 32 leaves 96. A true-colour picture is drawn as it is, since its fade changes only
// the second draw.
TEST_F(AniDrawTest, CrossFadeIntoAFrameWithoutPartsDrawsOnlyTheCurrentPart) {
  Load("sequence\npart 0 0 0 40 20\nsequence\nshow 0 4\nshow 1 4\n", 1, 0, 0, 1);
  std::vector<DspCall> calls = Draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "DRW_DrawBMP_FB");
  EXPECT_EQ(calls[0].ctx.toneR, 128 - 64 * 128 / 256);
  // The same into a frame past the count, or a next part with no picture.
  Load("sequence\npart 1 0 0 40 20\nsequence\npart 9 0 0 4 4\nshow 0 4\nshow 1 4\n", 1, 0, 0, 1);
  calls = Draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ctx.mode, 0);
}

// Each row breaks one condition: no look-ahead, a blend mode other than 0, a red of 120, a scaled
// part. The part is then drawn once by its usual family, which is the zooming one for the last
// row.
TEST_F(AniDrawTest, NoCrossFadeWhenItsConditionsFail) {
  struct {
    const char* body;
    int lookAhead;
    const char* family;
  } cases[] = {
      {"sequence\npart 1 0 0 40 20\nsequence\npart 2 0 0 4 4\nshow 0 4\nshow 1 4\n", 0, "DRW_DrawBMP_FF"},
      {"sequence\npart 1 0 0 40 20 blend 1 0\nsequence\npart 2 0 0 4 4\nshow 0 4\nshow 1 4\n", 1, "DRW_DrawBMP_FF"},
      {"sequence\npart 1 0 0 40 20 tone 120 128 128\nsequence\npart 2 0 0 4 4\nshow 0 4\nshow 1 4\n", 1,
       "DRW_DrawBMP_FF"},
      {"sequence\npart 1 0 0 40 20 scale 50\nsequence\npart 2 0 0 4 4\nshow 0 4\nshow 1 4\n", 1, "DRW_DrawZOOM_FF"},
  };
  for (const auto& c : cases) {
    Load(c.body, 1, 0, 0, c.lookAhead);
    const std::vector<DspCall> calls = Draw();
    ASSERT_EQ(calls.size(), 1u) << c.body;
    EXPECT_EQ(calls[0].name, c.family);
  }
}

TEST_F(AniDrawTest, CrossFadeOnAHeldWordOfNoTicksDoesNotDivideByZero) {
  // A finite play held on a word of no ticks (each run then ends at the
  // word bound); drawn there, the fade counts as finished.
  Load("sequence\npart 1 0 0 40 20\nsequence\npart 2 0 0 4 4\nshow 1 1\nshow 0 0\n", 3, 1, 1, 1);
  AniSlot& a = g_AniSlots[0];
  EXPECT_EQ(a.playing, 0);
  // Word 1 is the show of no ticks, whose length would be the divisor of the fade. The fields are
  // set by hand because stepping does not rest on such a word.
  a.pc = 1;
  a.ticks = 0;
  const std::vector<DspCall> calls = Draw();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].ctx.mode, DRW_MODE_ALPHA);
  EXPECT_EQ(calls[1].ctx.level, 256);
}

}  // namespace

namespace {

// Through the real families: the frame's pixels are those of the same
// draws made straight through the family.
TEST_F(AniDrawTest, RealFamiliesDrawThePixelsOfTheEquivalentDirectDraws) {
  // Puts the real drawing functions back in place of the recorder. Their tables are set up before
  // the first draw that may read them.
  DSP_ResetFamilies();
  DRW_InitTables();
  // With 0 the key -2 of the second part becomes -4, which is the key in the direct call below.
  g_EffectPriority = 0;
  Load("sequence flags 0x10\npart 1 3 2 20 10 at 4 5 blend 10 128\npart 0 1 1 16 12 at 0 0 key -2\nshow 0 1\n");
  // Both images start from the same grey, so a pixel drawn in only one of them shows up as a
  // difference.
  std::vector<uint8_t> got(64 * 48 * 3, 0x40), want(64 * 48 * 3, 0x40);
  ImageF a = {got.data(), 64, 48}, b = {want.data(), 64, 48};
  g_Sprites[0].point[0] = SpritePoint{30, 20};
  g_Sprites[0].colour[0] = SpriteColour{128, 100, 160};  // blue 159 after combining
  ASSERT_EQ(DSP_DrawAniSprite(&a, 0, 0, &g_Sprites[0], 24), 1);
  const AniSlot& s = g_AniSlots[0];
  ImageSlot* p24 = &g_AniImages[s.imageIndex[P24]].image;
  ImageSlot* p8 = &g_AniImages[s.imageIndex[P8]].image;
  const ClipArea clip = {0, 0, 640, 480};
  DrawContext c;
  // The frame is mirrored, so the part at 4 with a width of 20 starts at -24 from the sprite, and
  // its top is 20 + 5. It has no key of its own, hence -1.
  DRW_SetParam(&c, IMG_FMT_F, &b, 30 - 24, 25, 20, 10, IMG_FMT_F, &p24->image24, 3, 2, 20, 10, 0, nullptr, 0, 0, 0,
               0, 128, 100, 159, -1, &clip, DRW_ModeWord(10, 128), 0, 0x10);
  DRW_DrawBMP_FF(c);
  // The second part sits at offset 0 and is 16 wide, so it is mirrored to -16. It overlaps the
  // first, so the direct draws have to follow the order of the parts in the file.
  DRW_SetParam(&c, IMG_FMT_F, &b, 30 - 16, 20, 16, 12, IMG_FMT_B, &p8->image8, 1, 1, 16, 12, 0,
               nullptr, 0, 0, 0, 0, 128, 100, 159, -4, &clip, 0, 0, 0x10);
  DRW_DrawBMP_FB(c);
  // Finds the first differing byte, so that a failure names a pixel by column and row and does not
  // print two whole images.
  size_t first = 0;
  while (first < got.size() && got[first] == want[first]) first++;
  EXPECT_EQ(first, got.size()) << "pixel " << first / 3 % 64 << "," << first / 3 / 64;
  // Without this, two untouched images would pass as equal.
  EXPECT_NE(got, std::vector<uint8_t>(64 * 48 * 3, 0x40));
}

}  // namespace

namespace {

// Scales of thousands of percent keep sizes and offsets within the
// sprite's 16-bit range, and run state from the file cannot overflow the
// cross-fade's level.
TEST_F(AniDrawTest, ExtremeScalesAndTicksStayInRange) {
  // 32767 at 32767 percent is over ten million before the second scale is even applied. Sizes and
  // offsets are held at the ends of the 16-bit range and do not wrap round to a small or negative
  // number.
  Load("sequence scale 32767\npart 1 0 0 32767 32767 at -32768 32767 scale 32767\nshow 0 1\n");
  std::vector<DspCall> calls = Draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ctx.w, 32767);
  EXPECT_EQ(calls[0].ctx.h, 32767);
  EXPECT_EQ(calls[0].ctx.x, -32768);
  EXPECT_EQ(calls[0].ctx.y, 32767);
  Load("state ticks -2000000000\nsequence\npart 1 0 0 40 20\nsequence\npart 2 0 0 4 4\nshow 0 200\nshow 1 1\n", 0, 0,
       0, 1);
  // Written straight into the slot just before the draw, so that the value the fade sees is
  // certain.
  g_AniSlots[0].ticks = -2000000000;
  calls = Draw();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].ctx.level, 0);
  // Two thousand million ticks times 256 does not fit in 32 bits. The level has to stay between 0
  // and 256 at both extremes.
  g_AniSlots[0].ticks = 2000000000;
  calls = Draw();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].ctx.level, 256);
}

}  // namespace
