// Hit areas: 48 groups of 64 clickable rectangles, one current group, and
// the cursor warps onto them.
#include "game/shell/dbg.h"
#include "game/shell/inp.h"
#include "platform/plt_input.h"

// Stores the clickable rectangles that the mouse step searches. FindHover tests the cursor against
// the group in g_AreaGroup from index 0 upwards and takes the first enabled match, so where two
// areas overlap the lower index wins. Calls that name one area go through AreaAt and do nothing,
// or return 0, when it gives null.
HitArea g_HitAreas[INP_AREA_GROUPS][INP_AREAS_PER_GROUP];
uint8_t g_AreaGroup;

// A group or index outside the table is refused with a log line naming
// the caller, so a screen's bad number shows up instead of overwriting
// its neighbours.
static HitArea* AreaAt(const char* caller, int group, int index) {
  if (group < 0 || group >= INP_AREA_GROUPS || index < 0 || index >= INP_AREAS_PER_GROUP) {
    DBG_Log("[%s] hit area out of range (group %d, index %d)\n", caller, group, index);
    return nullptr;
  }
  return &g_HitAreas[group][index];
}

// The right and bottom edges are exclusive in FindHover: x 10 with width 20 covers columns 10 to
// 29.
void INP_DefineArea(int group, int index, int x, int y, int width, int height, int enabled) {
  HitArea* a = AreaAt("INP_DefineArea", group, index);
  if (!a) return;
  a->enabled = (uint8_t)enabled;
  a->x = (int16_t)x;
  a->y = (int16_t)y;
  a->width = (int16_t)width;
  a->height = (int16_t)height;
}

// A return of 0 means disabled or out of range; only a disabled area still fills the outputs.
int INP_GetArea(int group, int index, int* x, int* y, int* width, int* height) {
  const HitArea* a = AreaAt("INP_GetArea", group, index);
  if (!a) return 0;
  if (x) *x = a->x;
  if (y) *y = a->y;
  if (width) *width = a->width;
  if (height) *height = a->height;
  return a->enabled;
}

int INP_IsAreaEnabled(int group, int index) {
  const HitArea* a = AreaAt("INP_IsAreaEnabled", group, index);
  return a ? a->enabled : 0;
}

void INP_DisableArea(int group, int index) {
  HitArea* a = AreaAt("INP_DisableArea", group, index);
  if (a) a->enabled = 0;
}

void INP_SetAreaEnabled(int group, int index, int flag) {
  HitArea* a = AreaAt("INP_SetAreaEnabled", group, index);
  if (a) a->enabled = (uint8_t)flag;
}

// Only the flags are cleared; the rectangles stay, so INP_SetAreaEnabled can bring an area back
// unchanged.
void INP_ClearAreaGroup(int group) {
  if (group < 0 || group >= INP_AREA_GROUPS) {
    DBG_Log("[INP_ClearAreaGroup] hit area group out of range (%d)\n", group);
    return;
  }
  for (HitArea& a : g_HitAreas[group]) a.enabled = 0;
}

void INP_ClearAllAreas() {
  for (auto& group : g_HitAreas)
    for (HitArea& a : group) a.enabled = 0;
}

void INP_SetAreaGroup(int group) { g_AreaGroup = (uint8_t)group; }

int INP_GetAreaGroup() { return g_AreaGroup; }

void INP_WarpCursor(PltWindow window, int x, int y) { PLT_WarpCursorClient(window, x, y); }

void INP_WarpCursorToArea(PltWindow window, int group, int index) {
  // A negative index, such as the -1 of "no hovered area", is passed over without a log line.
  if (index < 0) return;
  const HitArea* a = AreaAt("INP_WarpCursorToArea", group, index);
  if (!a || !a->enabled) return;
  // Aims at the bottom-left pixel inside the area: y 100 with height 20 gives row 119.
  INP_WarpCursor(window, a->x, a->y + a->height - 1);
}
