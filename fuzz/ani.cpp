// Fuzz target: the ".ani" checker and builder over arbitrary bytes; a file
// it takes is played by the frame-script machine (with break and stop
// requests, look-ahead, repeat and hold from the first byte) and drawn
// through the real families onto a small 24-bit target from pictures of
// every depth in the image cache.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/display/ani.h"
#include "game/render/render.h"
#include "platform/fake/fake_control.h"

namespace {

uint8_t g_TargetPixels[48 * 32 * 3];
ImageF g_Target = {g_TargetPixels, 48, 32};

void MakePicture(int entry, int format) {
  AniImage* e = &g_AniImages[entry];
  e->image.inUse = 1;
  e->image.format = (uint32_t)format;
  e->count = 200;
  e->keep = 1;
  switch (format) {
    case IMG_FMT_B:
      IMG_Alloc_B(&e->image.image8, 20, 12, 1);
      for (int i = 0; i < 20 * 12; i++) e->image.image8.indices[i] = (uint8_t)(i * 7), e->image.image8.alpha[i] = (uint8_t)(i * 13);
      for (int i = 0; i < 256; i++) e->image.image8.palette[i] = 0x010203u * (uint32_t)i;
      e->image.hasAlpha = 1;
      break;
    case IMG_FMT_H: IMG_Alloc_H(&e->image.image16, 20, 12, 0); break;
    case IMG_FMT_F:
      IMG_Alloc_F(&e->image.image24, 20, 12);
      for (int i = 0; i < 20 * 12 * 3; i++) e->image.image24.pixels[i] = (uint8_t)(i * 5);
      break;
    case IMG_FMT_T:
      IMG_Alloc_T(&e->image.image32, 20, 12);
      for (int i = 0; i < 20 * 12; i++) {
        uint8_t* p = e->image.image32.pixels + i * 4;
        p[3] = (uint8_t)(i * 11);
        p[0] = p[1] = p[2] = (uint8_t)(p[3] / 2);
      }
      e->image.hasAlpha = 1;
      break;
  }
}

bool Setup() {
  // The harness reads no files and stays in its folder, so that the
  // inputs and artifacts named relative to it are found.
  DRW_InitTables();
  DRW_SetHighColor555();
  MakePicture(0, IMG_FMT_B);
  MakePicture(1, IMG_FMT_F);
  MakePicture(2, IMG_FMT_T);
  MakePicture(3, IMG_FMT_H);
  return true;
}

void DropRecords() {
  const_cast<std::vector<std::string>&>(FakeLogLines()).clear();
  const_cast<std::vector<FakeBox>&>(FakeBoxes()).clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  AniSlot* a = &g_AniSlots[0];
  size_t namesAt = 0;
  if (!ANI_ParseFile(a, data + 1, size - 1, &namesAt)) {
    DropRecords();
    return 0;
  }
  a->inUse = 1;
  // Pictures: the four cache entries in turn, a missing one, or none.
  for (uint32_t k = 0; k < a->imageCount; k++) a->imageIndex[k] = (int16_t)((int)(k % 6) - 1);
  ANI_Play(0, 1, mode & 1, (mode >> 1) & 3, (mode >> 3) & 1);
  g_EffectPriority = (mode >> 4) & 1;
  const ClipArea clip = {2, 3, 40, 30};
  for (int step = 0; step < 12; step++) {
    if ((mode & 0x20) && step == 3) ANI_BreakLoop(0);
    if ((mode & 0x40) && step == 1) ANI_RequestStop(0);
    if ((mode & 0x80) && step == 6) ANI_SetPlaying(0, 1);
    ANI_StepAll(step & 1 ? 60 : 15);
    ANI_TakeEvent(0);
    ANI_Draw(&g_Target, 24, 0, 10 - step, 8, 128 + step * 9, 128, 100, (step & 2) ? &clip : &g_DefaultClip,
             (step % 5 == 4) ? DRW_ModeWord(10, 100) : 0, (uint32_t)(step & 0x30), 0);
  }
  // Release the slot without touching the shared test pictures.
  ANI_FreeRecords(a);
  memset(a, 0, sizeof *a);
  DropRecords();
  return 0;
}
