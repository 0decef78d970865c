// Movies in the display list: a movie opened from "mov" is bound to a
// bitmap slot (created at its size) or straight to the screen; the render
// pass then advances and draws every bound movie.
#include <cstdio>

#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

MovieBinding g_MovieBindings[MOV_HANDLES];

int DSP_LoadBmpAnime(int slot, int format, const char* name) {
  if (slot < -1 || slot >= DSP_SLOTS) return -3;
  char path[512];
  snprintf(path, sizeof path, "mov\\%s", name ? name : "");
  int handle = MOV_OpenBmpAnime(path);
  if (handle == -1) {
    DBG_Log(SJ("DSP_LoadBmpAnime ハンドルオーバーフロー\nムービーを開きすぎたり閉じ忘れたりしてませんか？　[最大３２個]\n"));
    return -1;
  }
  if (handle < 0) return -2;
  int w = 0, h = 0;
  MOV_GetBmpAnimeSize(handle, &w, &h);
  g_MovieBindings[handle] = MovieBinding{1, slot, w, h, format};
  if (slot == -1) {
    if (w != DSP_SCREEN_W) DBG_Log(SJ("画面サイズと直展開ムービーの横サイズが合いません、画像が破壊されます\n"));
  } else {
    DSP_CreateSlot(slot, format, w, h);
  }
  return handle;
}

void DSP_FreeBmpAnime(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES) return;
  MOV_CloseBmpAnime(handle);
  MovieBinding& b = g_MovieBindings[handle];
  if (b.inUse && b.slot >= 0) DSP_FreeSlot(b.slot);
  b = MovieBinding{};
}

void DSP_PlayBmpAnime(int handle, int restart, int loops) {
  if (restart) MOV_StartBmpAnime(handle, MOV_STATE_PLAYING, loops);
  else MOV_ContinueBmpAnime(handle, loops);
}

int DSP_GetBmpAnimeState(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES) return 0;
  return MOV_GetBmpAnimeState(handle);
}

int DSP_GetBmpAnimeLoops(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES) return 0;
  return MOV_GetBmpAnimeLoops(handle);
}
