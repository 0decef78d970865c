// Overlay movies (palette-and-index movies over the scene) and the
// placement of the overlay sprites, which follows the chip theatre's stage.
#include "game/adv/avg.h"
#include "game/adv/avg_movie.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/dbg.h"

// Keeps one record per overlay slot with the handle of its running animation, and places sprites
// with regard to chip mode. Loading frees the slot's old animation, loads the new one, puts it on
// its sprite through the placement functions below and starts it; the done poll then reads the
// handle from the record. The placement functions move y by the stage's top in chip mode and set
// the clip again after each change.
OverlayRecord g_Overlays[AVG_OVERLAY_RECORDS];

// The record of an overlay slot (-1 has record 20); -1 outside.
static int avg_OverlayRecord(int slot, bool allowRecordIndex) {
  if (slot == -1) return AVG_OVERLAY_SCREEN_RECORD;
  if (slot >= 0 && slot < AVG_OVERLAY_SLOTS) return slot;
  // Freeing and polling also take the screen record by its own index; loading does not, and logs
  // it as outside.
  if (allowRecordIndex && slot == AVG_OVERLAY_SCREEN_RECORD) return slot;
  return -1;
}

void AVG_FreeOverlayAnime(int slot) {
  int r = avg_OverlayRecord(slot, true);
  if (r < 0) return;
  if (g_Overlays[r].inUse) DSP_FreeBmpAnime(g_Overlays[r].handle);
  // The record is zeroed even when it was not in use, so a second call finds no handle to free.
  g_Overlays[r] = OverlayRecord{};
}

void AVG_LoadOverlayAnime(int slot, int format, const char* file, int loops, int layer, int key) {
  int r = avg_OverlayRecord(slot, false);
  if (r < 0) {
    DBG_Log("AVG_LoadOverlayAnime: slot %d outside -1..%d\n", slot, AVG_OVERLAY_SLOTS - 1);
    return;
  }
  // The old animation goes before the new one is loaded, so a failed load leaves the slot empty.
  AVG_FreeOverlayAnime(slot);
  int handle = DSP_LoadBmpAnime(slot < 0 ? -1 : AVG_OVERLAY_BITMAP + slot, format, file);
  if (handle < 0) return;
  // Slot -1 has no bitmap or sprite of its own and is just played.
  if (slot >= 0) {
    const int sprite = AVG_OVERLAY_SPRITE + slot;
    DSP_SetBmpSprite(sprite, AVG_OVERLAY_BITMAP + slot, layer, 1, key);
    AVG_SetSpritePos(sprite, 0, 0);
  }
  DSP_PlayBmpAnime(handle, 1, loops);
  g_Overlays[r].inUse = 1;
  g_Overlays[r].handle = handle;
}

int AVG_IsOverlayAnimeDone(int slot) {
  int r = avg_OverlayRecord(slot, true);
  // An empty slot counts as done, so a wait on an animation that failed to load ends at once.
  if (r < 0 || !g_Overlays[r].inUse) return 1;
  int h = g_Overlays[r].handle;
  return DSP_GetBmpAnimeLoops(h) == 0 || DSP_GetBmpAnimeState(h) != MOV_STATE_PLAYING ? 1 : 0;
}

// ---- placement --------------------------------------------------------------------

enum { AVG_STAGE_TOP = 32, AVG_STAGE_H = 352 };

// In chip mode y 0 becomes 32, the first row of the stage, which reaches down to 383.
static int avg_StageY(int y) { return g_ChipMode ? y + AVG_STAGE_TOP : y; }

// The mode is read at each placement; a sprite placed before the mode changes keeps its old clip
// until it is placed again.
static void avg_ClipToStage(int sprite) {
  if (g_ChipMode) DSP_SetSpriteClip(sprite, 0, AVG_STAGE_TOP, DSP_SCREEN_W, AVG_STAGE_H);
  else DSP_SetSpriteClip(sprite, 0, 0, DSP_SCREEN_W, DSP_SCREEN_H);
}

void AVG_SetSpritePos(int sprite, int x, int y) {
  DSP_SetSpritePos(sprite, x, avg_StageY(y));
  avg_ClipToStage(sprite);
}

void AVG_SetSpriteSrc(int sprite, int x, int y, int sx, int sy, int w, int h) {
  DSP_SetSpriteRect(sprite, x, avg_StageY(y), sx, sy, w, h);
  avg_ClipToStage(sprite);
}

void AVG_SetSpriteRect(int sprite, int x, int y, int w, int h) {
  // A picture is scaled into the rectangle; a primitive takes it as its own
  // (a zoom would overwrite its shape).
  if (g_Sprites[sprite].kind == DSP_KIND_BMP) DSP_SetSpriteZoomFull(sprite, x, avg_StageY(y), w, h);
  else DSP_SetSpritePosSize(sprite, x, avg_StageY(y), w, h);
  avg_ClipToStage(sprite);
}

void AVG_SetSpriteZoom(int sprite, int cx, int cy, int zoom) {
  // The centre of the zoom moves with the stage; the factor is passed on as it is.
  DSP_SetSpriteZoom(sprite, cx, avg_StageY(cy), zoom);
  avg_ClipToStage(sprite);
}
