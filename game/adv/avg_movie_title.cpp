// The title movie of the scenes: "ueb\bgm_000.ueb" on the sound stream and
// the title AVI in movie slot 0; it runs while the music plays, then fades
// to black over 60 ticks scaled by the wait setting.
#include "game/adv/avg.h"
#include "game/adv/avg_movie.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/snd.h"

TitleMovieState g_TitleMovie;

void AVG_StartTitleMovie() {
  g_TitleMovie.running = 1;
  g_TitleMovie.state = 0;
  g_TitleMovie.counter = 0;
}

int AVG_UpdateTitleMovie() {
  TitleMovieState& t = g_TitleMovie;
  if (!t.running) return 0;
  const int n = AVG_FramesScaledByWait(60);
  switch (t.state) {
    case 0:
      SND_StreamOpen("ueb\\bgm_000.ueb");
      AVG_PlayMovie(0, 0, DSP_SCREEN_W, DSP_SCREEN_H, 10, g_Settings.level ? "Title640_30.avi" : "Title320_15.avi");
      SND_StreamPlay(0);
      t.state = 1;
      g_ResyncRequest = 1;
      break;
    case 1:
      if (!SND_StreamIsPlaying()) {
        t.state = 2;
        t.counter = 0;
      }
      break;
    case 2:
      if (t.counter < n) {
        DSP_SetSpriteGray(AVG_OVERLAY_SPRITE, 128 - t.counter * 128 / n);
        ++t.counter;
        break;
      }
      SND_StreamStop();
      SND_StreamRelease();
      AVG_StopMovie(0);
      t = TitleMovieState{};
      return 0;
    default: break;
  }
  return t.running;
}
