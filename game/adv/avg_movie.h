// Moving pictures in scenes: palette-movie overlays in 20 numbered slots
// (and one drawn straight onto the screen), AVI movies in four movie
// slots, the title movie with its music, the opening movie with its music
// and fades, the placement of the overlay sprites, and the scene's hidden
// flag. Overlays and movies use sprites 483-502 and bitmaps 59-78.
#pragma once
#include <cstdint>

enum {
  AVG_OVERLAY_SLOTS = 20,        // slots 0..19; slot -1 draws onto the screen
  AVG_OVERLAY_RECORDS = 21,      // record 20 belongs to slot -1
  AVG_OVERLAY_SCREEN_RECORD = 20,
  AVG_MOVIE_SLOTS = 4,
  AVG_OVERLAY_SPRITE = 483,
  AVG_OVERLAY_BITMAP = 59,
  AVG_OVERLAY_LAYERS = 20,       // movie layers 0..19
};

struct OverlayRecord {
  int32_t inUse;
  int32_t handle;
};
struct MovieRecord {
  int32_t inUse;
  int32_t layer;        // sprite 483 + layer, bitmap 59 + layer
  int32_t opening;      // the opening movie
  int32_t highQuality;  // the 30-frame file
  int32_t state;        // the binding's last state; the opening movie's running flag
  int32_t phase;        // opening movie: 0 playing, 1 skip fade, 2 end fade, 3 faded out
  int32_t phaseStart;   // movie frame at the phase's start
};
struct TitleMovieState {
  int32_t running;
  int32_t state;    // 0 start, 1 playing, 2 fading out
  int32_t counter;
};

extern OverlayRecord g_Overlays[AVG_OVERLAY_RECORDS];
extern MovieRecord g_Movies[AVG_MOVIE_SLOTS];
extern TitleMovieState g_TitleMovie;
extern int32_t g_SceneHidden;

// Overlays. A slot outside -1..19 is refused with a log line.
void AVG_LoadOverlayAnime(int slot, int format, const char* file, int loops, int layer, int key);
// -1..20 (20 is slot -1's record); other values do nothing.
void AVG_FreeOverlayAnime(int slot);
// 1 when it has no loops left, no longer plays, or is outside the table.
int AVG_IsOverlayAnimeDone(int slot);

// Placement of an overlay sprite: in the chip theatre every y moves down
// by 32 and the sprite is clipped to the stage (0, 32, 640, 352), else to
// the picture.
void AVG_SetSpritePos(int sprite, int x, int y);
void AVG_SetSpriteSrc(int sprite, int x, int y, int sx, int sy, int w, int h);
void AVG_SetSpriteRect(int sprite, int x, int y, int w, int h);
void AVG_SetSpriteZoom(int sprite, int cx, int cy, int zoom);

// AVI movies. A movie slot outside 0..3 or a layer outside 0..19 is refused
// with a log line.
void AVG_PlayMovie(int slot, int layer, int w, int h, int priority, const char* file);
void AVG_StopMovie(int slot);
// 1 unless the movie plays (also outside the table).
int AVG_IsMovieStopped(int slot);

// The title movie with "ueb\bgm_000.ueb": runs while its music plays, then
// fades out.
void AVG_StartTitleMovie();
// 1 while it runs.
int AVG_UpdateTitleMovie();

// Forgets every overlay and movie record, the title movie and the hidden
// flag, without touching the display list or the sound (the title calls it
// on entering, after the display list has been cleared).
void AVG_ResetMovies();

// The opening movie with "ueb\Yukimori.ueb".
void AVG_PlayOpeningMovie();
int AVG_IsOpeningMovieDone();
