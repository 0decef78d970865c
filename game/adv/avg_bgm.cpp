// Background music requests: the main BGM on the stream (channels 0 and 1
// taking turns) or as CD tracks (channel 0 its record), the two extra
// stream channels, the fades, the settings switch and the music source.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_sound_fade.h"
#include "game/shell/cfg.h"
#include "game/sound/cda.h"
#include "game/sound/snd.h"

// Starts, fades and stops background music, either from stream files or from CD tracks, as
// g_Settings.sound selects. In stream mode a new piece goes to whichever of channels 0 and 1 is
// not the main one, and the old one is told to fade out; in CD mode the record of channel 0 stands
// for the track. The stream fades are only written into the channel records here, as state,
// counter, start and target. A number of -1 marks a channel without a piece.
BgmChannel g_BgmChannels[AVG_BGM_CHANNELS] = {{-1, 0, 0, 0, 0, 0, 0, 0, 0},
                                              {-1, 0, 0, 0, 0, 0, 0, 0, 0},
                                              {-1, 0, 0, 0, 0, 0, 0, 0, 0},
                                              {-1, 0, 0, 0, 0, 0, 0, 0, 0}};
int32_t g_MainBgmChannel = 0;
// The piece last asked for, kept while music is switched off so that it can be started again; -1
// after AVG_StopBgm.
int32_t g_CurrentBgm = -1;

static bool avg_StreamMode() { return g_Settings.sound != 0; }

static BgmChannel* avg_Channel(int channel) {
  return channel >= 0 && channel < AVG_BGM_CHANNELS ? &g_BgmChannels[channel] : nullptr;
}

// Resets the records only: g_CurrentBgm keeps its number and no sound call is made.
void AVG_ResetBgmChannels() {
  for (BgmChannel& c : g_BgmChannels) c = BgmChannel{-1, 0, 0, 0, 0, 0, 0, 0, 0};
  g_MainBgmChannel = 0;
}

void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart) {
  AVG_PlayBgmEx(n, fade, loop, volume, restart, 0);
}

void AVG_PlayBgmEx(int n, int fade, int loop, int volume, int restart, int evenIfOff) {
  if (n < 0) return;
  if (n == g_CurrentBgm && !restart) return;
  g_CurrentBgm = n;
  // Tested after the number is stored, so a request made while music is off is still remembered.
  if (!g_Settings.bgm && !evenIfOff) return;
  if (avg_StreamMode()) {
    AVG_FadeOutBgmChannel(g_MainBgmChannel, fade);
    g_MainBgmChannel = g_MainBgmChannel ? 0 : 1;
    AVG_PlayBgmStream(g_MainBgmChannel, n, fade, loop, volume, 0);
  } else {
    // The CD side takes a yes or no for the fade, not its length.
    AVG_PlayBgmCd(n, fade != 0, loop);
  }
}

void AVG_PlayBgmStream(int channel, int n, int fade, int loop, int volume, int force) {
  BgmChannel* c = avg_Channel(channel);
  if (!c) return;
  // A piece that is already fading out does not count as playing and is started again.
  if (!force && c->number == n &&
      (c->state == AVG_BGM_STEADY || c->state == AVG_BGM_FADE_IN || c->state == AVG_BGM_FADE_TO))
    return;
  *c = BgmChannel{n, 0, AVG_BGM_FADE_IN, 0, fade > 0 ? fade : 1, loop, 0, 0, AVG_ClampVolume(volume)};
  // The open below ends the piece of any other stream channel: one still
  // fading out is done with, or its remaining steps would fade the new
  // piece and its last one would stop it.
  for (int i = 0; i < AVG_BGM_CHANNELS; ++i) {
    BgmChannel& o = g_BgmChannels[i];
    if (i == channel || o.cdFlag || o.state != AVG_BGM_FADE_OUT) continue;
    o.number = -1;
    o.loop = 0;
    o.state = AVG_BGM_IDLE;
  }
  char path[32];
  snprintf(path, sizeof path, "ueb\\bgm_%03d.ueb", n);
  SND_StreamOpen(path);
  // A longer fade starts from silence; a fade of 0 or 1 leaves frames at 1 and skips the muting.
  if (c->frames != 1) SND_StreamSetVolume(0);
  SND_StreamPlay(loop);
}

static void avg_StartFade(BgmChannel* c, int state, int target, int frames) {
  c->state = state;
  c->counter = 0;
  c->frames = frames > 0 ? frames : 1;
  // Starting from the current level keeps an interrupted fade from jumping: one caught at 120 goes
  // on from 120.
  c->start = c->current;
  c->target = target;
}

void AVG_FadeOutBgmChannel(int channel, int frames) {
  BgmChannel* c = avg_Channel(channel);
  if (!c || c->number == -1) return;
  avg_StartFade(c, AVG_BGM_FADE_OUT, 0, frames);
}

void AVG_FadeBgmChannelTo(int channel, int volume, int frames) {
  BgmChannel* c = avg_Channel(channel);
  if (!c || c->number == -1) return;
  avg_StartFade(c, AVG_BGM_FADE_TO, AVG_ClampVolume(volume), frames);
}

void AVG_SetBgmVolume(int volume, int frames) { AVG_FadeBgmChannelTo(g_MainBgmChannel, volume, frames); }

// In stream mode 0 is returned while the fade is still to run; AVG_IsBgmFadeDone tells when it is
// over.
int AVG_StopBgm(int fade) {
  g_CurrentBgm = -1;
  if (!avg_StreamMode()) return AVG_StopBgmCd(fade != 0);
  AVG_FadeOutBgmChannel(g_MainBgmChannel, fade);
  return 0;
}

int AVG_IsBgmFadeDone() {
  // In CD mode the question itself calls for the stop and fade, so polling this while a track
  // should go on playing would end it.
  if (!avg_StreamMode()) return AVG_StopBgmCd(1) == 0 ? 1 : 0;
  int state = g_BgmChannels[g_MainBgmChannel].state;
  return state == AVG_BGM_IDLE || state == AVG_BGM_STEADY ? 1 : 0;
}

// ---- CD link ---------------------------------------------------------------------

void AVG_PlayBgmCd(int track, int fadeFlag, int loop) {
  if (track < 0) return;
  CDA_Play(track, g_Settings.cd_fade ? fadeFlag : 0, loop);
  BgmChannel& c = g_BgmChannels[0];
  c.cdFlag = 1;
  c.state = AVG_BGM_STEADY;
  c.loop = loop;
  c.number = track;
  // The record goes straight to full level, because the fade-in is left to CDA_Play.
  c.current = 255;
  c.target = 255;
}

int AVG_StopBgmCd(int fade) {
  BgmChannel& c = g_BgmChannels[0];
  c.number = -1;
  c.state = AVG_BGM_IDLE;
  if (c.current == 0) {
    CDA_Stop();
    return 0;
  }
  if (g_Settings.cd_fade && fade) return CDA_FadeOut();
  CDA_Stop();
  return 0;
}

void AVG_SetBgmFadeVolume(int v) {
  // Maps 0..255 to 0..16, rounding down: 128 gives 8 and 255 gives 16.
  int64_t level = (int64_t)16 * v / 255;
  CDA_SetVolume(level < 0 ? 0 : level > 16 ? 16 : (int)level);
}

// ---- settings ----------------------------------------------------------------------

void AVG_SetBgmEnabled(int on) {
  // Stored first, because AVG_PlayBgm tests it. The restart flag is needed since the number equals
  // g_CurrentBgm, and a g_CurrentBgm of -1 starts nothing. Switching off avoids AVG_StopBgm, which
  // would forget the piece.
  g_Settings.bgm = on;
  if (on) {
    if (avg_StreamMode()) AVG_PlayBgm(g_CurrentBgm, 30, 1, 255, 1);
    else AVG_PlayBgmCd(g_CurrentBgm, 1, 1);
  } else {
    if (avg_StreamMode()) AVG_FadeOutBgmChannel(g_MainBgmChannel, 30);
    else AVG_StopBgmCd(1);
  }
}

void AVG_SetBgmSource(int pcm) {
  // The old source has to be stopped before the setting changes, as avg_StreamMode reads that
  // setting.
  if (avg_StreamMode()) AVG_FadeOutBgmChannel(g_MainBgmChannel, 30);
  else AVG_StopBgmCd(1);
  g_Settings.sound = pcm;
  // The stream honours the bgm setting; CD playback does not.
  if (avg_StreamMode()) AVG_PlayBgm(g_CurrentBgm, 30, 1, 255, 1);
  else AVG_PlayBgmCd(g_CurrentBgm, 1, 1);
}
