// AVI movies in the four movie slots, each on an overlay sprite, and the
// scene's hidden flag.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_movie.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"

// Plays movies by pairing a slot, which owns the open file, with a layer, which picks both the
// overlay bitmap and the sprite showing it. The slot's record remembers the layer so that stopping
// can find the sprite again. Hiding the scene switches sprites off and sets a flag but does not
// stop a movie.
MovieRecord g_Movies[AVG_MOVIE_SLOTS];
int32_t g_SceneHidden;

void AVG_StopMovie(int slot) {
  if (slot < 0 || slot >= AVG_MOVIE_SLOTS) return;
  MovieRecord& m = g_Movies[slot];
  if (m.inUse) {
    DSP_CloseAvi(slot);
    DSP_ClearSprite(AVG_OVERLAY_SPRITE + m.layer);
  }
  m = MovieRecord{};
}

void AVG_PlayMovie(int slot, int layer, int w, int h, int priority, const char* file) {
  if (slot < 0 || slot >= AVG_MOVIE_SLOTS || layer < 0 || layer >= AVG_OVERLAY_LAYERS) {
    DBG_Log("AVG_PlayMovie: movie slot %d (0..%d) or layer %d (0..%d) refused\n", slot, AVG_MOVIE_SLOTS - 1, layer,
            AVG_OVERLAY_LAYERS - 1);
    return;
  }
  // Frees the slot first, so that a movie still held there loses its sprite even if it was on
  // another layer.
  AVG_StopMovie(slot);
  // A movie that does not open counts as stopped.
  if (!DSP_OpenAvi(slot, AVG_OVERLAY_BITMAP + layer, w, h, g_WorkDepth, file)) return;
  const int sprite = AVG_OVERLAY_SPRITE + layer;
  DSP_SetBmpSprite(sprite, AVG_OVERLAY_BITMAP + layer, priority, 1, -1);
  AVG_SetSpritePos(sprite, 0, 0);
  g_Movies[slot].inUse = 1;
  g_Movies[slot].layer = layer;
}

int AVG_IsMovieStopped(int slot) {
  if (slot < 0 || slot >= AVG_MOVIE_SLOTS) return 1;
  // State 1 alone counts as running; the value is also kept in the slot's record.
  int state = DSP_GetAviState(slot);
  g_Movies[slot].state = state;
  return state == 1 ? 0 : 1;
}

void AVG_ResetMovies() {
  // Only zeroes records and closes nothing: a movie still in use must be stopped before this, as
  // AVG_StopMovie skips a slot whose inUse is 0.
  for (OverlayRecord& r : g_Overlays) r = OverlayRecord{};
  for (MovieRecord& m : g_Movies) m = MovieRecord{};
  g_TitleMovie = TitleMovieState{};
  g_SceneHidden = 0;
}

// ---- the scene's visibility -----------------------------------------------------------

static void avg_ShowSceneSprites(int visible) {
  for (int s = 1; s <= 50; ++s) DSP_ShowSprite(s, visible);
  AVG_ShowChipCharSprites(visible);
  for (int s = AVG_OVERLAY_SPRITE; s < AVG_OVERLAY_SPRITE + AVG_OVERLAY_LAYERS; ++s) DSP_ShowSprite(s, visible);
}

void AVG_HideScene() {
  g_SceneHidden = 1;
  avg_ShowSceneSprites(0);
}

void AVG_ShowScene() {
  g_SceneHidden = 0;
  avg_ShowSceneSprites(1);
}
