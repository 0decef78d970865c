// The opening movie of the scenes: "ueb\Yukimori.ueb" and the opening AVI
// in movie slot 0 over the hidden scene; a click skips it (once the text
// before it has been read), fading picture and music over two seconds of
// movie time; near its end the picture fades out over the scene.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/cfg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/snd.h"

void AVG_PlayOpeningMovie() {
  AVG_StopMovie(0);
  MovieRecord& m = g_Movies[0];
  m.inUse = 1;
  m.layer = 0;
  m.opening = 1;
  m.state = 1;
  m.highQuality = g_Settings.level && FIL_FileExists("mov\\Yukimori640_30.avi") ? 1 : 0;
  AVG_HideScene();
  SND_StreamOpen("ueb\\Yukimori.ueb");
  DSP_OpenAvi(0, AVG_OVERLAY_BITMAP, 640, 352, g_WorkDepth, m.highQuality ? "Yukimori640_30.avi" : "Yukimori320_15.avi");
  if (g_Settings.bgm) SND_StreamPlay(0);
  DSP_SetBmpSprite(AVG_OVERLAY_SPRITE, AVG_OVERLAY_BITMAP, 12, 1, -1);
  DSP_SetSpriteZoomFull(AVG_OVERLAY_SPRITE, 0, g_ChipMode ? 32 : 64, 640, 352);
  g_ResyncRequest = 1;
}

int AVG_IsOpeningMovieDone() {
  const MovieRecord& m = g_Movies[0];
  return m.inUse && m.opening && m.state ? 0 : 1;
}

static int avg_Min128(int v) { return v > 128 ? 128 : v; }

void AVG_UpdateOpeningMovie() {
  MovieRecord& m = g_Movies[0];
  if (!m.inUse || !m.opening) return;
  const int r = m.highQuality ? 30 : 15;
  const int f = DSP_GetAviFrame(0);
  if (!g_AutoMode) {
    if (m.phase == 0 && SAV_IsTextRead() && g_AvgInput.decide && f > 2 * r) {
      m.phase = 1;
      m.phaseStart = f;
    }
    if (m.phase == 0 && f > DSP_GetAviLength(0) - 3 * r) {
      m.phase = 2;
      m.phaseStart = f;
    }
    if (m.phase == 1) {
      const int e = avg_Min128((f - m.phaseStart) * 128 / (2 * r));
      if (g_SceneHidden) AVG_ShowScene();
      if (e >= 128) {
        SND_StreamSetVolume(0);
        m.phase = 3;
        DSP_ShowSprite(AVG_OVERLAY_SPRITE, 0);
      } else {
        SND_StreamSetVolume(255 - 2 * e);
        DSP_SetSpriteBlend(AVG_OVERLAY_SPRITE, (uint32_t)(256 - 2 * e) << 16 | 10);
      }
    } else if (m.phase == 2) {
      const int e = avg_Min128((f - m.phaseStart) * 128 / (m.highQuality ? 35 : 17));
      if (g_SceneHidden) AVG_ShowScene();
      if (e >= 128) {
        DSP_ShowSprite(AVG_OVERLAY_SPRITE, 0);
      } else {
        // The picture fades out over the scene.
        DSP_SetSpriteBlend(AVG_OVERLAY_SPRITE, 1);
        DSP_SetSpriteGray(AVG_OVERLAY_SPRITE, 128 - e);
      }
    }
  }
  if (DSP_GetAviState(0) != 1 || m.phase == 3) {
    if (g_SceneHidden) AVG_ShowScene();
    SND_StreamStop();
    SND_StreamRelease();
    DSP_CloseAvi(0);
    DSP_ClearSprite(AVG_OVERLAY_SPRITE);
    m = MovieRecord{};
  }
}
