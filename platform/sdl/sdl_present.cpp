// SDL back end of the present: the 24-bit picture is uploaded into a
// streaming texture and drawn into the window (scaled and letterboxed in
// full screen) without waiting for the vertical blank.
#include "platform/common/plt_host.h"
#include "platform/plt_present.h"
#include "platform/sdl/sdl_window.h"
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

int PLT_DefaultBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  if (!window || !window->host) return 0;
  SdlWindow* sw = static_cast<SdlWindow*>(window->host);
  PltBitmapInfo bi;
  if (!sw->renderer || !sw->texture || !PLT_GetBitmapInfo(source, &bi) || bi.bitsPerPixel != 24) return 0;
  // Clip the copy to the picture, the source and the client area.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  if (sx + w > bi.width) w = bi.width - sx;
  if (sy + h > bi.height) h = bi.height - sy;
  if (x + w > window->clientWidth) w = window->clientWidth - x;
  if (y + h > window->clientHeight) h = window->clientHeight - y;
  if (w > 0 && h > 0) {
    SDL_Rect area = {x, y, w, h};
    SDL_UpdateTexture(sw->texture, &area, bi.bits + (size_t)sy * bi.pitch + (size_t)sx * 3, bi.pitch);
  }
  int ox, oy, vw, vh;
  sdlWindow_GetView(window, &ox, &oy, &vw, &vh);
  SDL_Rect dst = {ox, oy, vw, vh};
  SDL_SetRenderDrawColor(sw->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sw->renderer);
  SDL_RenderCopy(sw->renderer, sw->texture, nullptr, &dst);
  SDL_RenderPresent(sw->renderer);
  return 1;
}
