// Sound effects: one-shots, the twelve script slots with their fades, the
// choice of a numbered sound slot and the panned effects of the chip theatre.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_sound_fade.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_trace.h"
#include "game/sound/snd.h"
#include "platform/plt_text.h"

// Two layers work together here: the script's slots in g_SeSlots hold what should sound and how it
// fades, and soundSlot names the one of 16 sound slots that plays it, or -1. AVG_PlaySEChannel
// chooses the sound slot. Playing, fading and stopping with a fade mostly fill in the record;
// AVG_UpdateSE then works out the current volume, applies it and frees what has ended.
SeSlot g_SeSlots[AVG_SE_SLOTS];

// Zeroed records would name sound slot 0, so soundSlot is set to -1 before the program's main part
// runs.
static struct SeSlotsStart {
  SeSlotsStart() {
    for (SeSlot& s : g_SeSlots) s.soundSlot = -1;
  }
} s_SeSlotsStart;

static const SeSlot kClearSlot = {0, 0, -1, 0, 0, 0, 0, 0, 0, 0};

// The script's slot number, or null outside 0..11.
static SeSlot* avg_Slot(int slot) { return slot >= 0 && slot < AVG_SE_SLOTS ? &g_SeSlots[slot] : nullptr; }

// "se_%03d.wav" of any int.
static void avg_SeName(char (&name)[32], int n) { snprintf(name, sizeof name, "se_%03d.wav", n); }

void AVG_PlaySE(int number, int volume) {
  SYS_TraceCall("AVG_PlaySE(%d, %d)", number, volume);
  if (!g_Settings.se) return;
  char name[32];
  avg_SeName(name, number);
  SND_PlayOneShot(name, 0, volume);
}

void AVG_FreeSoundSlot(int slot) {
  if (!SND_SlotExists(slot)) return;
  SND_SlotStop(slot);
  SND_SlotFree(slot);
}

// A claimed slot may be silent; its number still belongs to a script slot and must not be handed
// out as free.
static bool avg_SlotClaimed(int soundSlot) {
  for (const SeSlot& s : g_SeSlots)
    if (s.used && s.soundSlot == soundSlot) return true;
  return false;
}

int AVG_PlaySEChannel(int n, int loop, int volume) {
  volume = AVG_ClampVolume(volume);
  if (!g_Settings.se) return -1;
  int slot = -1;
  // First choice is the lowest slot that is neither claimed nor playing.
  for (int i = 0; i < 16 && slot < 0; ++i)
    if (!avg_SlotClaimed(i) && !SND_SlotIsPlaying(i)) slot = i;
  if (slot < 0) {
    // The earliest started sound that does not loop gives way, claimed or not.
    for (int i = 0; i < 16; ++i) {
      if (SND_SlotIsLooping(i)) continue;
      if (slot < 0 || SND_SlotStartTime(i) < SND_SlotStartTime(slot)) slot = i;
    }
    // Reached when all 16 slots loop; the caller gets -1 and no sound.
    if (slot < 0) {
      DBG_ErrorBox(nullptr, SJ("サウンドを再生するバッファがありません"));
      return -1;
    }
  }
  char name[32];
  avg_SeName(name, n);
  SND_SlotPlay(slot, name, loop, volume);
  DBG_Log("%d", loop);
  return slot;
}

int AVG_PlaySEPanned(int n, int loop, int volume, int x) {
  if (!g_Settings.se) return -1;
  // Pan runs evenly over 320 to each side of the middle, and beyond that the volume drops to zero
  // over another 80. At x 160 the pan is 5000; at x 360 it is 10000 and volume 100 becomes 40 *
  // 100 / 80 = 50.
  int64_t v = volume;
  int pan;
  if (x < -400) {
    pan = -10000;
    v = 0;
  } else if (x <= -321) {
    pan = -10000;
    v = ((int64_t)x + 400) * volume / 80;
  } else if (x <= -1) {
    pan = -(int)(10000LL * -(int64_t)x / 320);
  } else if (x <= 319) {
    pan = (int)(10000LL * x / 320);
  } else if (x <= 399) {
    pan = 10000;
    v = (400 - (int64_t)x) * volume / 80;
  } else {
    pan = 10000;
    v = 0;
  }
  // A sound too far out is still started, at volume 0, and takes a sound slot.
  int slot = AVG_PlaySEChannel(n, loop, AVG_ClampVolume(v));
  if (slot >= 0) SND_SlotSetPan(slot, pan);
  return slot;
}

void AVG_PlaySE2(int slot, int number, int fade, int loop, int volume) {
  SeSlot* s = avg_Slot(slot);
  if (!s) return;
  if (s->used) {
    DBG_Log(SJ("サウンド構造体が使用中です。AVG_PlaySE2[%d]\n"), slot);
    AVG_FreeSoundSlot(s->soundSlot);
  }
  *s = kClearSlot;
  s->used = 1;
  s->number = number;
  if (g_Settings.se) {
    // With a fade the sound starts silent and AVG_UpdateSE raises it to the target.
    s->soundSlot = AVG_PlaySEChannel(number, loop, fade != 0 ? 0 : volume);
    // Without a sound slot the record is emptied again, so the script slot does not stay in use.
    if (s->soundSlot == -1) {
      *s = kClearSlot;
      return;
    }
    s->counter = 0;
    s->frames = fade;
    s->loop = loop;
    s->start = 0;
    s->target = volume;
  } else {
    // With sound off the record is kept without a sound slot, so AVG_SetSEEnabled can start a loop
    // later.
    s->counter = 0;
    s->frames = 0;
    s->loop = loop;
    s->start = s->target = volume;
  }
}

void AVG_StopSE2(int slot, int frames) {
  SeSlot* s = avg_Slot(slot);
  if (!s || !s->used) return;
  if (frames <= 0) {
    AVG_FreeSoundSlot(s->soundSlot);
    *s = kClearSlot;
    return;
  }
  // AVG_FadeSE2 leaves this mark alone, so a further fade on the slot also ends with the sound
  // freed.
  s->stopAfterFade = 1;
  AVG_FadeSE2(slot, 0, frames);
}

void AVG_FadeSE2(int slot, int volume, int frames) {
  SeSlot* s = avg_Slot(slot);
  if (!s || !s->used) return;
  s->counter = 0;
  s->frames = frames;
  // Starting from the current volume lets a new fade take over from an unfinished one without a
  // jump.
  s->start = s->current;
  s->target = AVG_ClampVolume(volume);
}

int AVG_IsSE2Playing(int slot) {
  SeSlot* s = avg_Slot(slot);
  if (!s) return 0;
  // A loop has no end to wait for, so it answers 0.
  if (SND_SlotIsLooping(s->soundSlot)) return 0;
  return SND_SlotIsPlaying(s->soundSlot);
}

int AVG_IsSE2FadeDone(int slot) {
  SeSlot* s = avg_Slot(slot);
  if (!s) return 1;
  return s->current == s->target ? 1 : 0;
}

void AVG_StopAllSE() {
  for (SeSlot& s : g_SeSlots) s = kClearSlot;
  // Goes through all 16, as one-shot channel sounds have no script slot that names them.
  for (int i = 0; i < 16; ++i) AVG_FreeSoundSlot(i);
}

void AVG_SetSEEnabled(int on) {
  if (on == g_Settings.se) return;
  // Has to come before the loop: AVG_PlaySEChannel returns -1 while the setting is off.
  g_Settings.se = on;
  for (int i = 0; i < AVG_SE_SLOTS; ++i) {
    SeSlot& s = g_SeSlots[i];
    if (!s.used) continue;
    if (on) {
      // Loops come back at their current volume; other sounds are not started again.
      if (s.loop) s.soundSlot = AVG_PlaySEChannel(s.number, s.loop, s.current);
    } else if (s.loop) {
      AVG_FreeSoundSlot(s.soundSlot);
    } else {
      AVG_StopSE2(i, 0);
    }
  }
}

void AVG_UpdateSE() {
  // Ended sounds are freed first, before the volumes are set.
  for (int i = 0; i < 16; ++i)
    if (!SND_SlotIsLooping(i) && !SND_SlotIsPlaying(i)) AVG_FreeSoundSlot(i);
  for (int i = 0; i < AVG_SE_SLOTS; ++i) {
    SeSlot& s = g_SeSlots[i];
    if (!s.used) continue;
    // The length is worked out anew at each update, so it can shrink during a fade; once the
    // counter is no longer below it, the volume goes to the target.
    int a = AVG_FramesSkippable(s.frames);
    if (a != 0 && s.counter < a) {
      s.current = AVG_FadeStep(a, s.counter, s.start, s.target);
      s.counter++;
    } else {
      s.current = s.target;
      if (s.stopAfterFade) {
        AVG_FreeSoundSlot(s.soundSlot);
        s = kClearSlot;
        return;  // the later slots are updated at the next step
      }
    }
    int v = AVG_ClampVolume(s.current);
    g_DebugWatch[i] = v;
    SND_SlotSetVolume(s.soundSlot, v);
  }
}
