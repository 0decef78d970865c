// Characters: registering, leaving, pose, position, layer, brightness and
// translucency, the picture loader, the drawing into the background and the
// slots' bookkeeping.
#include <cstdio>
#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav_snapshot.h"
#include "game/display/dsp.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_text.h"

// Keeps the characters in front of the background and starts their animations. Each slot owns one
// sprite and two bitmaps, and toggle tells which bitmap holds the current picture. The calls look
// a slot up by id, store the new value beside the previous one and set a state with its counter at
// 0; a slot has a single state, so a new animation replaces the running one. Idle characters can
// be drawn into bitmap 0, and baked records whether that is so. The first character to come and
// the last to leave also start the letterbox.
CharSlot g_CharSlots[AVG_CHAR_SLOTS];
int32_t g_CharHidMsgWindow;

extern const char* g_ImageDir;

namespace {

// The mode takes the low 16 bits and the level the bits above: mode 10 at level 128 is 0x80000A.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

int Sprite(int s) { return AVG_CHAR_SPRITE + s; }
// The bitmaps of a slot are neighbours: slot 2 has offsets 4 and 5.
int Bitmap(int s, int toggle) { return AVG_CHAR_BITMAP + 2 * s + (toggle ? 1 : 0); }

// The slot holding id, or -1.
int FindSlot(int id) {
  for (int s = 0; s < AVG_CHAR_SLOTS; s++)
    if (g_CharSlots[s].used && g_CharSlots[s].id == id) return s;
  return -1;
}

// A character stands on the screen: used and not leaving.
bool AnyCharPresent() {
  for (const CharSlot& c : g_CharSlots)
    if (c.used && c.state != AVG_CHAR_LEAVING) return true;
  return false;
}

// The tone curve of an index (time of day or override); none outside 0..5.
const char* CurveOf(int index) {
  switch (index) {
    case 1: return "evening.amp";
    case 2: return "night.amp";
    case 4: return "sepia.amp";
    default: return nullptr;
  }
}

// Keeps the index within the three places AVG_CharPosX knows; -1 becomes 0 and 5 becomes 2.
int ClampPosition(int position) {
  if (position >= 0 && position <= 2) return position;
  DBG_Log("character position %d out of range\n", position);
  return position < 0 ? 0 : 2;
}

// Fills slot s for a registration and loads its picture.
void FillSlot(int s, int id, int pose, int position, int kind, int brightness, int alpha, int frames) {
  CharSlot& c = g_CharSlots[s];
  // A refill starts over on the first bitmap; the other one and its
  // cross-fade go.
  DSP_ClearSpriteSecondImage(Sprite(s));
  DSP_FreeSlot(Bitmap(s, 1));
  // Layer and toggle fall back to their defaults too, so this has to come before the picture is
  // loaded, which reads both.
  c = CharSlot{};
  c.used = 1;
  c.kind = kind;
  c.id = id;
  c.pose = pose;
  c.position = c.prevPosition = ClampPosition(position);
  c.brightness = c.prevBrightness = brightness;
  c.alpha = c.prevAlpha = alpha;
  c.frames = frames;
  // These two kinds have no animation and take their final brightness and translucency at once.
  if (kind == 3 || kind == -1) {
    c.state = kind == 3 ? AVG_CHAR_WAITING_BG : AVG_CHAR_IDLE;
    c.baked = 0;
    AVG_LoadCharImage(s, id, pose, g_TimeOfDay, kind);
    DSP_SetSpriteBlend(Sprite(s), Blend(10, alpha));
    DSP_SetSpriteGray(Sprite(s), brightness);
    // Stays hidden until AVG_BakeCharsIntoBg draws it together with the next background.
    if (kind == 3) DSP_ShowSprite(Sprite(s), 0);
  } else {
    c.state = AVG_CHAR_APPEARING;
    c.baked = 1;
    AVG_LoadCharImage(s, id, pose, g_TimeOfDay, kind);
    // The first frame already shows where the animation starts.
    AVG_ApplyCharLook(s);
  }
}

}  // namespace

int AVG_CharPosX(int position) {
  static const int kX[3] = {-160, 0, 160};
  return kX[position < 0 ? 0 : position > 2 ? 2 : position];
}

// Loads into the bitmap that toggle selects and places the sprite by the slot's layer and
// position, so callers must set these first. An id outside 0..99 is loaded as 0, and a time
// outside 0..9 as the current one.
void AVG_LoadCharImage(int s, int id, int pose, int time, int kind) {
  g_ResyncRequest = 1;
  if (id < 0 || id > 99) id = 0;
  if (time < 0 || time > 9) time = g_TimeOfDay;
  char file[64];
  // Id 7 in pose 123 gives c070123.bmp.
  snprintf(file, sizeof file, "c%02d%01d%02d%01d.bmp", id, 0, pose / 10, pose % 10);
  const char* curve;
  int intensity;
  // The override comes first, then the background's own curve, then the one for the time of day.
  // Kind 3 skips the background's curve, which still belongs to the picture about to be replaced.
  if (g_CharToneOverride != -1) {
    curve = CurveOf(g_CharToneOverride);
    intensity = time == 4 ? 0 : 256;
  } else if (kind != 3 && g_Scene.bgCurve[0] && FIL_ResourceExists(g_ImageDir, g_Scene.bgCurve)) {
    curve = g_Scene.bgCurve;
    intensity = 256;
  } else {
    curve = CurveOf(time);
    intensity = time == 4 ? 0 : 256;
  }
  const CharSlot& c = g_CharSlots[s];
  const int bmp = Bitmap(s, c.toggle);
  DSP_LoadBmp(bmp, g_WorkDepth == 16 ? IMG_FMT_H : IMG_FMT_T, file, curve, intensity);
  // Layers -2 to 2 become sprite layers 13 to 17.
  DSP_SetBmpSprite(Sprite(s), bmp, c.layer + 15, 1, -2);
  DSP_SetSpritePos(Sprite(s), AVG_CharPosX(c.position), 0);
}

// Fills the first free slot for a new id. For an id already registered it refills the slot (kinds
// 3 and -1), or else changes the pose, or else moves the character.
void AVG_ShowChar(int id, int pose, int position, int kind, int brightness, int alpha, int frames) {
  if (g_ChipMode && kind != 3) {
    // The character stands over a frozen picture of the stage.
    SYS_TRACED(AVG_HideScene());
    DSP_CaptureScreen(8, g_WorkDepth);
    DSP_SetBmpSprite(0, 8, 0, 1, -1);
  }
  int s = FindSlot(id);
  if (s < 0) {
    for (s = 0; s < AVG_CHAR_SLOTS && g_CharSlots[s].used; s++) {
    }
    if (s == AVG_CHAR_SLOTS) {
      DBG_ErrorBox(nullptr, SJ("これ以上、キャラクターを登録出来ません"));
      return;
    }
    // Decided before FillSlot, since the new character would otherwise count as present. Kind 3
    // holds the bars back with -1 until its background comes; kind -1 gives them 0 frames, so they
    // do not slide.
    if (kind == 3)
      AVG_StartLetterbox(-1, 0);
    else if (!AnyCharPresent() && g_Scene.bgPresent && !g_Scene.autoBarsOff)
      AVG_StartLetterbox(1, kind == -1 ? 0 : -1);
    FillSlot(s, id, pose, position, kind, brightness, alpha, frames);
    return;
  }
  DBG_Log(SJ("そのキャラクターは、既に登録してあります\n"));
  const CharSlot& c = g_CharSlots[s];
  // One change at most is made: a new pose goes before a new position, and brightness and alpha
  // count only for a refill.
  if (kind == 3 || kind == -1)
    FillSlot(s, id, pose, position, kind, brightness, alpha, frames);
  else if (pose != c.pose)
    AVG_ChangeCharPose(id, pose);
  else if (ClampPosition(position) != c.position)
    AVG_MoveChar(id, position);
}

void AVG_HideChar(int id, int kind, int frames) {
  const int s = FindSlot(id);
  if (s < 0) return;
  CharSlot& c = g_CharSlots[s];
  // Set before the test below, so that this character no longer counts and the last one to go
  // sends the bars out. The slot stays in use while it leaves.
  c.state = AVG_CHAR_LEAVING;
  c.kind = kind;
  c.counter = 0;
  c.frames = frames;
  if (!AnyCharPresent() && g_Scene.bgPresent && !g_Scene.autoBarsOff) AVG_StartLetterbox(0, kind == -1 ? 0 : -1);
}

void AVG_ChangeCharPose(int id, int pose) {
  const int s = FindSlot(id);
  if (s < 0) return;
  CharSlot& c = g_CharSlots[s];
  c.state = AVG_CHAR_POSING;
  c.pose = pose;
  c.counter = 0;
  c.frames = -1;
  // Flipped before loading, so the new pose goes into the other bitmap and the old one remains for
  // the cross-fade. From toggle 0 the new picture lands in the second bitmap and the first becomes
  // the second image.
  c.toggle ^= 1;
  AVG_LoadCharImage(s, c.id, pose, g_TimeOfDay, c.kind);
  DSP_SetSpriteSecondImage(Sprite(s), Bitmap(s, c.toggle ^ 1), 0);
  AVG_ApplyCharLook(s);
}

// Records the start and end places only; the sprite is not moved here.
void AVG_MoveChar(int id, int position) {
  const int s = FindSlot(id);
  if (s < 0) return;
  CharSlot& c = g_CharSlots[s];
  c.state = AVG_CHAR_MOVING;
  c.prevPosition = c.position;
  c.position = ClampPosition(position);
  c.counter = 0;
  c.frames = -1;
}

void AVG_SetCharLayer(int id, int layer) {
  const int s = FindSlot(id);
  if (s < 0) return;
  if (layer < -2 || layer > 2) {
    DBG_ErrorBox(nullptr, SJ("キャラクターのレイヤは、-2～2の間に収めてください[%d]"), layer);
    layer = layer < -2 ? -2 : 2;
  }
  g_CharSlots[s].layer = layer;
  DSP_SetSpriteLayer(Sprite(s), layer + 15);
}

// With frames of 0 or less the value applies at once, the slot goes idle and baked is cleared, as
// the look drawn into bitmap 0 is out of date. The previous value is the last one asked for, even
// if its fade had not finished.
void AVG_SetCharBrightness(int id, int value, int frames) {
  const int s = FindSlot(id);
  if (s < 0) return;
  CharSlot& c = g_CharSlots[s];
  c.prevBrightness = c.brightness;
  c.brightness = value;
  c.counter = 0;
  c.frames = frames;
  if (frames > 0) {
    c.state = AVG_CHAR_BRIGHTENING;
  } else {
    c.state = AVG_CHAR_IDLE;
    c.baked = 0;
    DSP_SetSpriteGray(Sprite(s), value);
  }
}

// Works like AVG_SetCharBrightness, with the level put into the sprite's blend.
void AVG_SetCharAlpha(int id, int value, int frames) {
  const int s = FindSlot(id);
  if (s < 0) return;
  CharSlot& c = g_CharSlots[s];
  c.prevAlpha = c.alpha;
  c.alpha = value;
  c.counter = 0;
  c.frames = frames;
  if (frames > 0) {
    c.state = AVG_CHAR_TRANSLUCENT;
  } else {
    c.state = AVG_CHAR_IDLE;
    c.baked = 0;
    DSP_SetSpriteBlend(Sprite(s), Blend(10, value));
  }
}

// A character waiting for its background is not busy here, although AVG_AreCharsIdle does not
// count it as idle.
int AVG_IsCharBusy(int id) {
  const int s = FindSlot(id);
  if (s < 0) return 0;
  const int st = g_CharSlots[s].state;
  return st != AVG_CHAR_IDLE && st != AVG_CHAR_WAITING_BG;
}

int AVG_AreCharsIdle() {
  for (const CharSlot& c : g_CharSlots)
    if (c.used && c.state != AVG_CHAR_IDLE) return 0;
  return 1;
}

void AVG_DrawCharIntoBg(int s, int dx, int dy) {
  const int sp = Sprite(s);
  SpriteEntry& e = g_Sprites[sp];
  // Place and clip are saved because the sprite is shifted and clipped to the view only for this
  // one drawing.
  const SpritePoint at = e.point[0];
  ClipArea* clip = e.clip;
  // A picture larger than the screen takes the character at the view's place.
  DSP_SetSpriteClip(sp, dx, dy, 640, 480);
  DSP_SetSpritePos(sp, at.x + dx, at.y + dy);
  DSP_DrawSpriteToSlot(sp, 0, g_WorkDepth);
  DSP_SetSpritePos(sp, at.x, at.y);
  e.clip = clip;
}

void AVG_BakeCharsIntoBg(int x, int y, int mark) {
  // Lower layers are drawn first so that higher ones cover them; within a layer the slot order
  // decides.
  for (int layer = -2; layer <= 2; layer++) {
    for (int s = 0; s < AVG_CHAR_SLOTS; s++) {
      CharSlot& c = g_CharSlots[s];
      if (!c.used || c.layer != layer) continue;
      // Animating characters stay out of bitmap 0, where their changing picture would leave a
      // still copy behind.
      if (c.state != AVG_CHAR_IDLE && c.state != AVG_CHAR_WAITING_BG) continue;
      c.state = AVG_CHAR_IDLE;
      // Loaded again because the time or the background's curve may have changed; kind -1 lets a
      // character that waited take the new curve.
      AVG_LoadCharImage(s, c.id, c.pose, g_TimeOfDay, -1);
      c.baked = mark == 1 ? 1 : 0;
      DSP_SetSpriteBlend(Sprite(s), Blend(10, c.alpha));
      DSP_SetSpriteGray(Sprite(s), c.brightness);
      AVG_DrawCharIntoBg(s, x, y);
    }
  }
}

void AVG_MarkCharsUnbaked() {
  for (CharSlot& c : g_CharSlots)
    if (c.used && c.state == AVG_CHAR_IDLE) c.baked = 0;
}

// Takes a slot index, not an id. The sprite is cleared before the bitmaps it shows are freed.
void AVG_FreeCharSlot(int s) {
  if (s < 0 || s >= AVG_CHAR_SLOTS) return;
  DSP_ClearSprite(Sprite(s));
  DSP_FreeSlot(Bitmap(s, 0));
  DSP_FreeSlot(Bitmap(s, 1));
  g_CharSlots[s] = CharSlot{};
}

void AVG_ClearChars() {
  for (int s = 0; s < AVG_CHAR_SLOTS; s++) AVG_FreeCharSlot(s);
  g_CharHidMsgWindow = 0;
}

// Hides the sprites only; the slots stay registered and keep their pictures.
void AVG_HideCharSprites() {
  for (int s = 0; s < AVG_CHAR_SLOTS; s++) DSP_ShowSprite(Sprite(s), 0);
}

// Saves the values a slot is heading for. State, counter and previous values are left out, so an
// animation under way is saved as its end.
void AVG_SaveCharState(SceneSnapshot* out) {
  for (int s = 0; s < AVG_CHAR_SLOTS; s++) {
    const CharSlot& c = g_CharSlots[s];
    out->charUsed[s] = c.used;
    out->charId[s] = c.id;
    out->charPose[s] = c.pose;
    out->charPos[s] = c.position;
    out->charLayer[s] = c.layer;
    out->charBright[s] = c.brightness;
    out->charAlpha[s] = c.alpha;
  }
}
