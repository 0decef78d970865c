// The blit hook: the platform's blit entry passes through here, and a
// full-picture blit during ending 11 with track 24 playing gets the cue
// of the playing position drawn in, the game's pixels put back after it.
#include <dlfcn.h>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/subs.h"
#include "bgmlink/subs_state.h"
#include "platform/plt_font.h"

namespace Track24Subtitles {
namespace {

PltBlitFn g_origBitBlt = nullptr;
void* g_hSelf = nullptr;
PltFont g_font = nullptr;
bool g_fontTried = false;
PltBitmap g_save = nullptr;    // rows 388..479 of the picture, its depth
PltBitmap g_copy24 = nullptr;  // the frame of an 8- or 16-bit picture

// The game's credits record (ten ints: active, kind, ...), looked up once.
const int32_t* Credits() {
  static const int32_t* record = (const int32_t*)dlsym(RTLD_DEFAULT, "g_CreditsState");
  return record;
}

const Cue* CueAt(uint32_t ms) {
  for (const Cue& c : g_cues)
    if (c.startMs <= ms && ms < c.endMs) return &c;
  return nullptr;
}

void DrawCue(PltBitmap picture, const Cue& cue) {
  PLT_AlphaBlendColor(picture, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, (uint8_t)kBoxPixel,
                      (uint8_t)(kBoxPixel >> 8), (uint8_t)(kBoxPixel >> 16), (uint8_t)(kBoxPixel >> 24));
  if (!g_font) return;
  const unsigned flags = PLT_DT_CENTER | PLT_DT_WORDBREAK | PLT_DT_NOPREFIX;
  PltRect measure{kTextLeft, 0, kTextRight, 0};
  PLT_DrawText(nullptr, g_font, cue.text.data(), cue.text.size(), &measure, flags | PLT_DT_CALCRECT, 0);
  const int h = measure.bottom - measure.top;
  int off = (kBoxHeight - h) / 2;
  if (off < 3) off = 2;
  const PltRect text{kTextLeft, kBoxTop + off, kTextRight, kBoxTop + off + h};
  static const int kOutline[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}};
  for (const auto& d : kOutline) {
    PltRect r{text.left + d[0], text.top + d[1], text.right + d[0], text.bottom + d[1]};
    PLT_DrawText(picture, g_font, cue.text.data(), cue.text.size(), &r, flags, 0x000000);
  }
  PltRect r = text;
  PLT_DrawText(picture, g_font, cue.text.data(), cue.text.size(), &r, flags, 0xFFFFFF);
}

}  // namespace

void EnsureGdiResources(int bitsPerPixel) {
  if (!g_fontTried) {
    g_fontTried = true;
    g_font = PLT_CreateFont("Microsoft YaHei", -20, 700, true);
  }
  PltBitmapInfo si;
  if (g_save && PLT_GetBitmapInfo(g_save, &si) && si.bitsPerPixel != bitsPerPixel) {
    PLT_DeleteBitmap(g_save);
    g_save = nullptr;
  }
  if (!g_save && (bitsPerPixel == 24 || bitsPerPixel == 32)) g_save = PLT_CreateBitmap(640, kStripHeight, bitsPerPixel);
}

int HookedBitBlt(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  PltBlitFn orig = g_origBitBlt ? g_origBitBlt : PLT_DefaultBlit;
  if (w < 640 || h < 480 || x != 0 || y != 0 || sx != 0 || sy != 0) return orig(window, x, y, w, h, source, sx, sy);
  const int32_t* credits = Credits();
  if (!credits || credits[0] == 0 || credits[1] != 11) return orig(window, x, y, w, h, source, sx, sy);
  int track = 0;
  uint32_t ms = 0;
  if (!AudioEngine::IsPlaying() || !AudioEngine::GetCurrentTrackPosition(&track, &ms) || track != 24)
    return orig(window, x, y, w, h, source, sx, sy);
  PltBitmapInfo bi;
  if (!PLT_GetBitmapInfo(source, &bi) || !bi.bits || bi.width < 640 || bi.height < 480)
    return orig(window, x, y, w, h, source, sx, sy);
  std::lock_guard<std::mutex> lock(g_cs);
  LoadCuesIfNeeded();
  const Cue* cue = CueAt(ms);
  if (!cue) return orig(window, x, y, w, h, source, sx, sy);
  EnsureGdiResources(bi.bitsPerPixel);
  if (bi.bitsPerPixel == 24 || bi.bitsPerPixel == 32) {
    if (!g_save || !PLT_CopyBitmapRect(g_save, 0, 0, 640, kStripHeight, source, 0, kStripTop))
      return orig(window, x, y, w, h, source, sx, sy);
    DrawCue(source, *cue);
    const int result = orig(window, x, y, w, h, source, sx, sy);
    PLT_CopyBitmapRect(source, 0, kStripTop, 640, kStripHeight, g_save, 0, 0);
    return result;
  }
  // 8 and 16 bits: the subtitle goes onto a 24-bit copy of the frame,
  // which is blitted in the picture's place.
  PltBitmapInfo ci;
  if (g_copy24 && (!PLT_GetBitmapInfo(g_copy24, &ci) || ci.width != bi.width || ci.height != bi.height)) {
    PLT_DeleteBitmap(g_copy24);
    g_copy24 = nullptr;
  }
  if (!g_copy24) g_copy24 = PLT_CreateBitmap(bi.width, bi.height, 24);
  if (!g_copy24 || !PLT_CopyBitmapRect(g_copy24, 0, 0, bi.width, bi.height, source, 0, 0))
    return orig(window, x, y, w, h, source, sx, sy);
  DrawCue(g_copy24, *cue);
  return orig(window, x, y, w, h, g_copy24, sx, sy);
}

void Install(void* instance) {
  g_hSelf = instance;
  if (g_origBitBlt) return;
  g_origBitBlt = PLT_SetBlitEntry(HookedBitBlt);
}

void Uninstall() {
  if (!g_origBitBlt) return;
  PltBlitFn current = PLT_SetBlitEntry(g_origBitBlt);
  // Another module hooked over us: its entry stays (it chains to ours).
  if (current != HookedBitBlt) {
    PLT_SetBlitEntry(current);
    return;
  }
  g_origBitBlt = nullptr;
}

}  // namespace Track24Subtitles
