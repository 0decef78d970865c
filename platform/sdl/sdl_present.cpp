// SDL back end of the present: the 24-bit picture is converted into a
// streaming 32-bit texture and drawn into the window (scaled and
// letterboxed in full screen) without waiting for the vertical blank. A
// picture identical to the one on screen is not drawn again unless the
// window was exposed or resized meanwhile (GAME_PRESENT_ALL=1 draws every
// present, for measurements).
#include <cstdlib>
#include <cstring>
#include "platform/common/plt_bitmap_rec.h"
#include "platform/common/plt_host.h"
#include "platform/plt_present.h"
#include "platform/sdl/sdl_menu.h"
#include "platform/sdl/sdl_window.h"

static PltBlitFn s_BlitEntry = PLT_DefaultBlit;

PltBlitFn PLT_SetBlitEntry(PltBlitFn entry) {
  PltBlitFn old = s_BlitEntry;
  s_BlitEntry = entry ? entry : PLT_DefaultBlit;
  return old;
}

int PLT_Blit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  return s_BlitEntry(window, x, y, w, h, source, sx, sy);
}

// Copies the area into the picture last shown; true when anything changed.
static bool sdl_Remember(SdlWindow* sw, int clientWidth, int x, int y, int w, int h, const uint8_t* src,
                         int pitch) {
  bool changed = false;
  for (int row = 0; row < h; ++row) {
    uint8_t* dst = &sw->shown[((size_t)(y + row) * (size_t)clientWidth + (size_t)x) * 3];
    const uint8_t* s = src + (size_t)row * pitch;
    if (memcmp(dst, s, (size_t)w * 3) != 0) {
      memcpy(dst, s, (size_t)w * 3);
      changed = true;
    }
  }
  return changed;
}

static void sdl_Upload(SDL_Texture* texture, int x, int y, int w, int h, const uint8_t* src, int pitch) {
  SDL_Rect area = {x, y, w, h};
  void* pixels = nullptr;
  int dstPitch = 0;
  if (SDL_LockTexture(texture, &area, &pixels, &dstPitch) != 0) return;
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = src + (size_t)row * pitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + (size_t)row * dstPitch);
    for (int i = 0; i < w; ++i, s += 3) d[i] = (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16);
  }
  SDL_UnlockTexture(texture);
}

int PLT_DefaultBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  if (!window || !window->host) return 0;
  SdlWindow* sw = static_cast<SdlWindow*>(window->host);
  PltBitmapInfo bi;
  if (!sw->renderer || !sw->texture || !PLT_GetBitmapInfo(source, &bi)) return 0;
  // Sections of other depths are shown as their 24-bit picture (an 8-bit
  // one through its colour table).
  std::vector<uint8_t> converted;
  if ((bi.bitsPerPixel != 24 || source->bottomUp) && !plt_BitmapToBgr(source, &converted, &bi)) return 0;
  // Clip the copy to the picture, the source and the client area.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  if (sx + w > bi.width) w = bi.width - sx;
  if (sy + h > bi.height) h = bi.height - sy;
  if (x + w > window->clientWidth) w = window->clientWidth - x;
  if (y + h > window->clientHeight) h = window->clientHeight - y;
  bool changed = false;
  if (w > 0 && h > 0) {
    const uint8_t* src = bi.bits + (size_t)sy * bi.pitch + (size_t)sx * 3;
    changed = sdl_Remember(sw, window->clientWidth, x, y, w, h, src, bi.pitch);
    if (changed) sdl_Upload(sw->texture, x, y, w, h, src, bi.pitch);
  }
  static const bool presentAll = [] {
    const char* e = getenv("GAME_PRESENT_ALL");
    return e && e[0] == '1';
  }();
  if (presentAll && w > 0 && h > 0 && !changed)
    sdl_Upload(sw->texture, x, y, w, h, bi.bits + (size_t)sy * bi.pitch + (size_t)sx * 3, bi.pitch);
  bool fresh = (int32_t)(sw->freshUntil - SDL_GetTicks()) > 0;
  if (!changed && !sw->stale && !presentAll && !fresh) return 1;  // the window already shows this picture
  sw->stale = false;
  int ox, oy, vw, vh;
  sdlWindow_GetView(window, &ox, &oy, &vw, &vh);
  SDL_Rect dst = {ox, oy, vw, vh};
  // The picture is cut to the screen: a placement below the top of the
  // emulated screen leaves its bottom rows off screen.
  int ax, ay, aw, ah;
  sdlWindow_GetScreenArea(window, &ax, &ay, &aw, &ah);
  SDL_Rect area = {ax, ay, aw, ah};
  SDL_RenderSetClipRect(sw->renderer, nullptr);
  SDL_SetRenderDrawColor(sw->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sw->renderer);
  SDL_RenderSetClipRect(sw->renderer, &area);
  SDL_RenderCopy(sw->renderer, sw->texture, nullptr, &dst);
  SDL_RenderSetClipRect(sw->renderer, nullptr);
  sdlMenu_RenderBar(window);
  SDL_RenderPresent(sw->renderer);
  return 1;
}
