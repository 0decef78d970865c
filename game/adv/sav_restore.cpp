// Reading a saved game: the record is read into its own buffer and checked
// before anything of the running game changes; then the script, the flags
// and the scene are restored in that order.
#include <cstdlib>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/adv/sav_bytes.h"
#include "game/adv/sav_game.h"
#include "game/adv/sav_snapshot.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

// The script state: started flags cleared, the name, the stored context
// over the running one (its code released first), both block indices, the
// named script's code, the stored state, the text block.
static int sav_RestoreScriptState(const uint8_t* r) {
  SCR_ClearStartedFlags();
  char name[SAV_NAME_BYTES];
  memcpy(name, r + SAV_OFF_NAME, SAV_NAME_BYTES);
  name[SAV_NAME_BYTES - 1] = 0;
  memset(g_ScriptName, 0, sizeof g_ScriptName);
  memcpy(g_ScriptName, name, strlen(name));
  ScriptContext& c = g_SystemScript;
  free(c.codeArea);
  c.codeArea = nullptr;
  c.codeSize = 0;
  SCR_ReadContext(&c, r + SAV_OFF_CONTEXT);
  c.code = 0;
  g_ScriptBlock = sav_Get32(r + SAV_OFF_BLOCK);
  g_ScriptPrevBlock = sav_Get32(r + SAV_OFF_PREV_BLOCK);
  const uint8_t state = c.state;
  if (!SCR_LoadScript(name, &c)) {
    // The loader has shown its box: nothing may run on this context.
    c.state = SCR_STATE_STOPPED;
    return 0;
  }
  c.state = state;
  SAV_SetTextBlock(SAV_NameDigits(name, sizeof name));
  return 1;
}

int SAV_RestoreRecord(const uint8_t* r) {
  AVG_SetChapter(sav_Get32(r + SAV_OFF_CHAPTER));
  if (!sav_RestoreScriptState(r)) return 0;
  for (int i = 0; i < 256; ++i) g_EventFlags[i] = sav_Get32(r + SAV_OFF_FLAGS + 4 * i);
  SceneSnapshot s;
  SAV_GetSnapshot(&s, r + SAV_OFF_SNAPSHOT);
  AVG_LoadSceneState(s, sav_Get32(r + SAV_OFF_FORMAT));
  return 1;
}

// The slot's record read into the buffer and checked; a refusal shows the
// box once and logs the failed check.
static int sav_ReadChecked(int slot, uint8_t* record) {
  memset(record, 0, SAV_RECORD_BYTES);
  char name[16];
  SAV_SaveName(slot, name, sizeof name);
  uint32_t n = FIL_ReadHead(name, record, SAV_RECORD_BYTES);
  const char* why = nullptr;
  if (!SAV_CheckRecord(record, n, 1, &why)) {
    DBG_Log("save: %s refused (%s, %u bytes read)\n", name, why, n);
    DBG_ErrorBox(nullptr, SJ("ファイルが開けないにょ[%s]"), name);
    return 0;
  }
  return 1;
}

int SAV_CheckSave(int slot) {
  static uint8_t record[SAV_RECORD_BYTES];
  return sav_ReadChecked(slot, record);
}

int SAV_ReadSave(int slot) {
  static uint8_t record[SAV_RECORD_BYTES];
  if (!sav_ReadChecked(slot, record)) return 0;
  return SAV_RestoreRecord(record);
}
