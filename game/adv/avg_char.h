// Characters: up to four pictures in front of the background, shown by
// sprites 59-62 from bitmaps 17-24. Operations on an id that no slot holds
// do nothing. The step, the clear, the sprite hide and the idle poll are
// declared in avg_scene.h.
#pragma once

struct SceneSnapshot;

// Registers (or updates) a character. kind: 0 fade, 1 slide from the left,
// other values slide from the right, -1 at once, 3 with the next
// background; frames in ticks (-1 the default).
void AVG_ShowChar(int id, int pose, int position, int kind, int brightness, int alpha, int frames);
void AVG_HideChar(int id, int kind, int frames);
void AVG_ChangeCharPose(int id, int pose);
void AVG_MoveChar(int id, int position);
void AVG_SetCharLayer(int id, int layer);
void AVG_SetCharBrightness(int id, int value, int frames);
void AVG_SetCharAlpha(int id, int value, int frames);
// 1 while that character animates (0 for an id not registered).
int AVG_IsCharBusy(int id);
// Draws the idle characters into bitmap 0 offset by (x, y); mark 1 leaves
// them marked as drawn in.
void AVG_BakeCharsIntoBg(int x, int y, int mark);
void AVG_FreeCharSlot(int slot);
// Every idle character drawn into bitmap 0 is marked as not drawn in, so
// the characters' step draws it back after bitmap 0 was rebuilt.
void AVG_MarkCharsUnbaked();
// The character arrays of the scene snapshot.
void AVG_SaveCharState(SceneSnapshot* out);
