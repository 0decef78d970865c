// Writing a saved game: the record of the running game, field by field,
// replaced whole on disk.
#include <cstdio>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/sav_bytes.h"
#include "game/adv/sav_game.h"
#include "game/adv/sav_snapshot.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_clock.h"
#include "platform/plt_text.h"

void SAV_SaveName(int slot, char* out, size_t size) {
  if (slot < 0)
    snprintf(out, size, "save___.sav");
  else
    snprintf(out, size, "save_%02d.sav", slot);
}

void SAV_BuildRecord(uint8_t* out) {
  memset(out, 0, SAV_RECORD_BYTES);
  sav_Put32(out + SAV_OFF_FORMAT, 1);
  sav_Put32(out + SAV_OFF_CHAPTER, (uint32_t)g_Chapter);
  PltLocalTime t;
  PLT_GetLocalTime(&t);
  const uint16_t fields[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 8; ++i) sav_Put16(out + SAV_OFF_TIME + 2 * i, fields[i]);
  // The name zero-filled to its 16 bytes (a longer name keeps its first 16).
  memcpy(out + SAV_OFF_NAME, g_ScriptName, strnlen(g_ScriptName, SAV_NAME_BYTES));
  SCR_WriteContext(&g_SystemScript, out + SAV_OFF_CONTEXT);
  sav_Put32(out + SAV_OFF_CONTEXT + 3292, 0);  // the code field means nothing in a file
  sav_Put32(out + SAV_OFF_BLOCK, (uint32_t)g_ScriptBlock);
  sav_Put32(out + SAV_OFF_PREV_BLOCK, (uint32_t)g_ScriptPrevBlock);
  for (int i = 0; i < 256; ++i) sav_Put32(out + SAV_OFF_FLAGS + 4 * i, (uint32_t)g_EventFlags[i]);
  SceneSnapshot s;
  memset(&s, 0, sizeof s);
  AVG_SaveSceneState(&s);
  SAV_PutSnapshot(&s, out + SAV_OFF_SNAPSHOT);
}

int SAV_WriteSave(int slot) {
  static uint8_t record[SAV_RECORD_BYTES];
  SAV_BuildRecord(record);
  char name[16];
  SAV_SaveName(slot, name, sizeof name);
  if (FIL_WriteFile(name, record, SAV_RECORD_BYTES) != SAV_RECORD_BYTES) {
    DBG_Log("save: %s not written\n", name);
    DBG_ErrorBox(nullptr, SJ("ファイルが開けないにょ[%s]"), name);
    return 0;
  }
  return 1;
}

int AVG_SaveGame(int slot) { return SAV_WriteSave(slot); }
