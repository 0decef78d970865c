// The scene snapshot of a save: its 1084 stored bytes field by field, the
// fill from the running scene, and the rebuild of the scene from it by the
// operations the event commands use.
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/avg_sound.h"
#include "game/adv/sav_bytes.h"
#include "game/adv/sav_game.h"
#include "game/adv/sav_snapshot.h"
#include "game/shell/cfg.h"
#include "platform/plt_file.h"

namespace {

// The int32 fields from offset 0 to 160, in order.
int32_t* sav_HeadInts(SceneSnapshot* s, int i) {
  // The order of these lists is the file layout: SAV_PutSnapshot and SAV_GetSnapshot both walk
  // them by index, so moving an entry makes existing saves load into the wrong fields.
  int32_t* singles[] = {&s->bgNumber, &s->viewX, &s->viewY, &s->viewW, &s->viewH, &s->bgKind,
                        &s->bgTone, &s->viewScaled, &s->barsState, &s->timeOfDay, &s->charToneOverride,
                        &s->bgVariantOverride};
  if (i < 12) return singles[i];
  // Each array is stored whole before the next, not character by character: index 17 gives row (17
  // - 12) / 4 = 1 and column 1, so charId[1], at byte 68.
  int32_t* arrays[] = {s->charUsed, s->charId, s->charPose, s->charPos, s->charLayer, s->charBright, s->charAlpha};
  return &arrays[(i - 12) / 4][(i - 12) % 4];
}

// The int32 fields from offset 788 to 1084, in order.
int32_t* sav_TailInts(SceneSnapshot* s, int i) {
  int32_t* singles[] = {&s->particlesOn, &s->particleMode, &s->particleWind, &s->particleSpeed,
                        &s->particleCount, &s->waveOn, &s->waveAmplitude};
  if (i < 7) return singles[i];
  i -= 7;
  if (i < 16) {
    int32_t* bgm[] = {s->bgmNumber, s->bgmState, s->bgmLoop, s->bgmVolume};
    return &bgm[i / 4][i % 4];
  }
  // Sound effects run in rows of 12: a starting index of 40 is 17 here, so row 1, column 5, which
  // is seNumber[5] at byte 788 + 160 = 948.
  i -= 16;
  if (i < 48) {
    int32_t* se[] = {s->seUsed, s->seNumber, s->seLoop, s->seVolume};
    return &se[i / 12][i % 12];
  }
  int32_t* colour[] = {&s->bgR, &s->bgG, &s->bgB};
  return colour[i - 48];
}

// 12 single fields and 7 arrays of 4 make 40, and 40 x 4 bytes end at 160, where the byte-sized
// fields begin.
const int kHeadInts = 40;         // 0..160
// 74 fields of 4 bytes are 296, and 788 + 296 = 1084, exactly SAV_SNAPSHOT_BYTES; one more would
// write past the snapshot.
const int kTailInts = 7 + 16 + 48 + 3;  // 788..1084

// A text field copied into a terminated buffer: up to its first zero or the
// field's end; an unterminated text drops a two-byte character cut at its end.
void sav_FieldText(const char* field, size_t size, char* out) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  // Only a completely filled field can have lost half a character. It is walked from the start
  // because a second byte can look like a lead byte, so the last byte alone does not tell.
  if (n == size) {
    size_t i = 0;
    while (i < n) {
      if (PLT_IsCp932Lead((unsigned char)field[i])) {
        if (i + 1 >= n) break;  // the second byte lies past the field
        i += 2;
      } else {
        ++i;
      }
    }
    // i is n when the last character is whole, or the place of the lone lead byte: a full 30-byte
    // field ending in one keeps 29 bytes.
    n = i;
  }
  // out needs size + 1 bytes, since a full field of whole characters keeps all its bytes and the
  // zero follows them.
  memcpy(out, field, n);
  out[n] = 0;
}

}  // namespace

void SAV_PutSnapshot(const SceneSnapshot* src, uint8_t* out) {
  // The field lookups return writable pointers and so take a non-const snapshot; the copy lets the
  // reading side share them.
  SceneSnapshot s = *src;
  memset(out, 0, SAV_SNAPSHOT_BYTES);
  for (int i = 0; i < kHeadInts; ++i) sav_Put32(out + 4 * i, (uint32_t)*sav_HeadInts(&s, i));
  out[160] = s.messageShown;
  out[161] = s.windowOpen;
  out[162] = s.messageId;
  out[163] = 0;
  sav_Put16(out + 164, (uint16_t)s.autoFrames);
  sav_Put16(out + 166, (uint16_t)s.autoOnce);
  memcpy(out + 168, s.lastText, sizeof s.lastText);
  sav_Put32(out + 424, (uint32_t)s.choiceOpen);
  sav_Put32(out + 428, (uint32_t)s.choiceLabels);
  sav_Put32(out + 432, (uint32_t)s.choiceCount);
  memcpy(out + 436, s.choiceItems, sizeof s.choiceItems);
  memcpy(out + 756, s.choiceJump, sizeof s.choiceJump);
  out[786] = out[787] = 0;
  for (int i = 0; i < kTailInts; ++i) sav_Put32(out + 788 + 4 * i, (uint32_t)*sav_TailInts(&s, i));
}

// Values are taken as stored, with no range checks: SAV_CheckRecord has tested the choice count
// beforehand, and AVG_LoadSceneState limits it again.
void SAV_GetSnapshot(SceneSnapshot* s, const uint8_t* in) {
  memset(s, 0, sizeof *s);
  for (int i = 0; i < kHeadInts; ++i) *sav_HeadInts(s, i) = sav_Get32(in + 4 * i);
  s->messageShown = in[160];
  s->windowOpen = in[161];
  s->messageId = in[162];
  // The cast through int16_t brings the sign back: -1 is stored as FFFF and would otherwise return
  // as 65535.
  s->autoFrames = (int16_t)sav_Get16(in + 164);
  s->autoOnce = (int16_t)sav_Get16(in + 166);
  memcpy(s->lastText, in + 168, sizeof s->lastText);
  s->choiceOpen = sav_Get32(in + 424);
  s->choiceLabels = sav_Get32(in + 428);
  s->choiceCount = sav_Get32(in + 432);
  memcpy(s->choiceItems, in + 436, sizeof s->choiceItems);
  memcpy(s->choiceJump, in + 756, sizeof s->choiceJump);
  for (int i = 0; i < kTailInts; ++i) *sav_TailInts(s, i) = sav_Get32(in + 788 + 4 * i);
}

void AVG_SaveSceneState(SceneSnapshot* out) {
  memset(out, 0, sizeof *out);
  const AvgSceneRecord& sc = g_Scene;
  // A scene that never had a background saves none, not background 0.
  out->bgNumber = sc.bgPresent ? sc.bgNumber : -1;
  out->viewX = sc.viewX;
  out->viewY = sc.viewY;
  out->viewW = sc.viewW;
  out->viewH = sc.viewH;
  out->bgKind = sc.kind;
  out->bgTone = sc.tone;
  out->viewScaled = sc.viewScaled;
  out->barsState = sc.barsState;
  out->timeOfDay = g_TimeOfDay;
  out->charToneOverride = g_CharToneOverride;
  out->bgVariantOverride = g_BgVariantOverride;
  AVG_SaveCharState(out);
  AVG_SaveMessageState(out);
  AVG_SaveChoiceState(out);
  AVG_SaveEffectState(out);
  // Channel 0 stands for the main BGM, channel 1 is written as zeros.
  const BgmChannel& main = g_BgmChannels[g_Settings.sound == 0 ? 0 : (g_MainBgmChannel & 1)];
  // State 0 is what makes the load skip the channel; number 0 alone would not, as only -1 is
  // skipped there.
  if (g_CurrentBgm == -1) {
    out->bgmNumber[0] = 0;
    out->bgmState[0] = 0;
  } else {
    out->bgmNumber[0] = g_CurrentBgm;
    out->bgmState[0] = 1;
  }
  out->bgmLoop[0] = main.loop;
  out->bgmVolume[0] = main.target;
  // Channels 2 and 3 keep their own number and state, because the load restarts each of them
  // separately.
  for (int c = 2; c < 4; ++c) {
    out->bgmNumber[c] = g_BgmChannels[c].number;
    out->bgmState[c] = g_BgmChannels[c].state;
    out->bgmLoop[c] = g_BgmChannels[c].loop;
    out->bgmVolume[c] = g_BgmChannels[c].target;
  }
  for (int i = 0; i < AVG_SE_SLOTS; ++i) {
    out->seUsed[i] = g_SeSlots[i].used;
    out->seNumber[i] = g_SeSlots[i].number;
    out->seLoop[i] = g_SeSlots[i].loop;
    out->seVolume[i] = g_SeSlots[i].target;
  }
  out->bgR = sc.bgR;
  out->bgG = sc.bgG;
  out->bgB = sc.bgB;
}

void AVG_LoadSceneState(SceneSnapshot s, int format) {
  // A format 0 record carries no background colour, so whatever its last 12 bytes hold is
  // replaced. The snapshot is passed by value, so the caller's copy keeps its own.
  if (format == 0) s.bgR = s.bgG = s.bgB = 128;
  for (int i = 0; i < 4; ++i) {
    if (!s.charUsed[i]) continue;
    AVG_ShowChar(s.charId[i], s.charPose[i], s.charPos[i], -1, s.charBright[i], s.charAlpha[i], -1);
    AVG_SetCharLayer(s.charId[i], s.charLayer[i]);
  }
  g_Scene.forceRebake = 1;
  // These values are set before AVG_LoadBg, so the background is loaded with the saved ones in
  // place, not those of the game that was running.
  g_TimeOfDay = s.timeOfDay;
  g_CharToneOverride = s.charToneOverride;
  g_BgVariantOverride = s.bgVariantOverride;
  g_Scene.barsState = s.barsState;
  AVG_SetBgColor(s.bgR, s.bgG, s.bgB);
  AVG_LoadBg(s.bgNumber, s.viewX, s.viewY, -1, s.bgTone, 2, s.bgKind, 0);
  if (s.viewScaled)
    AVG_SetBgRect(s.viewX, s.viewY, s.viewW, s.viewH);
  else
    AVG_SetBgPos(s.viewX, s.viewY);
  if (s.windowOpen) AVG_OpenMsgWindow(1);
  // The text and its auto-advance values are brought back only along with an open choice; without
  // one, just the window is reopened.
  if (s.choiceOpen) {
    if (s.messageShown) {
      char text[sizeof s.lastText + 1];
      sav_FieldText(s.lastText, sizeof s.lastText, text);
      AVG_SetMessageAutoAdvance(s.autoFrames, s.autoOnce);
      AVG_ShowMessage(s.messageId, text, 1, 0, -1, -1);
    }
    // The count bounds the reads from choiceItems and choiceJump, so it is held to
    // 0..AVG_CHOICE_ITEMS even for a snapshot that did not come through the record check: -3 adds
    // no items.
    int n = s.choiceCount < 0 ? 0 : (s.choiceCount > AVG_CHOICE_ITEMS ? AVG_CHOICE_ITEMS : s.choiceCount);
    for (int i = 0; i < n; ++i) {
      char item[AVG_CHOICE_TEXT + 1], label[AVG_CHOICE_LABEL + 1];
      sav_FieldText(s.choiceItems[i], AVG_CHOICE_TEXT, item);
      if (s.choiceLabels) {
        sav_FieldText(s.choiceJump[i], AVG_CHOICE_LABEL, label);
        AVG_AddChoiceLabel(item, label);
      } else {
        AVG_AddChoice(item);
      }
    }
  }
  AVG_RestoreEffectState(&s);  // the falling lines and the wave through their starts
  // The first playable entry of the two wins and the loop ends, so one main BGM at most is
  // started. AVG_SaveSceneState leaves entry 1 zero, which is skipped by its state.
  for (int c = 0; c < 2; ++c) {
    if (s.bgmNumber[c] == -1 || s.bgmState[c] == 0 || s.bgmState[c] == 3) continue;
    AVG_PlayBgm(s.bgmNumber[c], 30, s.bgmLoop[c], s.bgmVolume[c], 1);
    break;
  }
  for (int c = 2; c < 4; ++c) {
    if (s.bgmNumber[c] == -1 || s.bgmState[c] == 0 || s.bgmState[c] == 3) continue;
    AVG_PlayBgmStream(c, s.bgmNumber[c], 30, s.bgmLoop[c], s.bgmVolume[c], 1);
  }
  // Only looping sounds start again; a used slot with a one-shot sound is in the record but stays
  // silent after a load.
  for (int i = 0; i < AVG_SE_SLOTS; ++i)
    if (s.seUsed[i] && s.seLoop[i]) AVG_PlaySE2(i, s.seNumber[i], 30, 1, s.seVolume[i]);
}
