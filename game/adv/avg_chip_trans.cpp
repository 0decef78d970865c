// The chip stage's transition: the stage as it is now, rendered into
// bitmap 0 on sprite 383, replaces the last frame (bitmap 1) through one of
// the 22 transition kinds on sprites 383-386; the stage and its characters
// stand still and hidden meanwhile.
#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

enum { AVG_CHIP_TRANS_SPRITE = 383 };

// Sprites 1-62 in use and the bars, shown or hidden.
static void avg_ShowStageSprites(int visible) {
  for (int s = 1; s <= 62; s++)
    if (DSP_IsSpriteUsed(s)) DSP_ShowSprite(s, visible);
  DSP_ShowSprite(93, visible);
  DSP_ShowSprite(94, visible);
}

void AVG_ChipTransition(int kind, int frames) {
  g_ResyncRequest = 1;
  AVG_UpdateChipStage();
  AVG_UpdateChipChars();
  DSP_CopySlot(1, -1);
  DSP_RenderToSlot(0, g_WorkDepth);
  DSP_SetBmpSprite(AVG_CHIP_TRANS_SPRITE, 0, 0, 1, -1);
  avg_ShowStageSprites(0);
  if (kind != -1) AVG_StartTransitionOn(AVG_CHIP_TRANS_SPRITE, kind, frames);
  for (int s = AVG_CHIP_TRANS_SPRITE; s <= AVG_CHIP_TRANS_SPRITE + 3; s++) DSP_SetSpriteClip(s, 0, 0, 640, 480);
}

void AVG_UpdateChipTransition() {
  if (!g_Scene.transActive) return;
  const int kind = g_Scene.transKind;
  if (AVG_StepTransitionOn(AVG_CHIP_TRANS_SPRITE)) return;
  for (int s = AVG_CHIP_TRANS_SPRITE; s <= AVG_CHIP_TRANS_SPRITE + 3; s++) DSP_ClearSprite(s);
  DSP_FreeSlot(0);
  DSP_FreeSlot(1);
  avg_ShowStageSprites(1);
  if (kind == 0) g_Scene.bgR = g_Scene.bgG = g_Scene.bgB = 128;
}
