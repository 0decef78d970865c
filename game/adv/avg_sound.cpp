// The per-step update of the music and sound-effect layer: the effect
// slots, then each music channel's end test and fade step.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_sound_fade.h"
#include "game/shell/dbg.h"
#include "game/sound/snd.h"

// The fade fields keep their old values; only number, loop and state mark the record as free.
static void avg_Idle(BgmChannel& c) {
  c.number = -1;
  c.loop = 0;
  c.state = AVG_BGM_IDLE;
}

static void avg_ReleaseStream() {
  SND_StreamStop();
  SND_StreamRelease();
}

void AVG_UpdateSound() {
  AVG_UpdateSE();
  for (BgmChannel& c : g_BgmChannels) {
    int a = AVG_Frames(c.frames);
    switch (c.state) {
      case AVG_BGM_STEADY:
        // A CD record has no stream to test, so it stays steady here until another call changes
        // it.
        if (!c.cdFlag && !SND_StreamIsPlaying()) {
          avg_Idle(c);
          avg_ReleaseStream();
        }
        continue;
      case AVG_BGM_FADE_OUT:
        // Tested before the fade step, so the last faded volume is held for one step before the
        // stream stops. A length of 0 stops at once.
        if (c.counter >= a) {
          avg_Idle(c);
          avg_ReleaseStream();
          continue;
        }
        break;
      case AVG_BGM_FADE_IN:
      case AVG_BGM_FADE_TO:
        break;
      default:
        continue;
    }
    DBG_Log("z");
    // The zero test keeps AVG_FadeStep from dividing by 0. With a = 4, from 0 to 255, the steps
    // give 0, 63, 127, 191, then the target.
    if (a != 0 && c.counter < a) {
      c.current = AVG_FadeStep(a, c.counter, c.start, c.target);
      c.counter++;
    } else {
      c.current = c.target;
      if (c.state != AVG_BGM_FADE_OUT) c.state = AVG_BGM_STEADY;
    }
    if (c.cdFlag) {
      AVG_SetBgmFadeVolume(c.current);
      DBG_Log(" bgm %d\n", c.current);
    } else {
      SND_StreamSetVolume(AVG_ClampVolume(c.current));
    }
  }
}
