// The checks a save record passes before anything of the running game is
// touched: a file from another version, a broken disk or a hand-edited one
// is refused with the program's message instead of played.
#include <cstdlib>
#include <cstring>
#include "game/adv/avg_msg.h"
#include "game/adv/sav_bytes.h"
#include "game/adv/sav_game.h"
#include "game/script/scr.h"
#include "game/shell/fil.h"
#include "platform/plt_file.h"

namespace {

const uint32_t kOffPc = SAV_OFF_CONTEXT + 3272;
const uint32_t kOffSp = SAV_OFF_CONTEXT + 3276;
const uint32_t kOffState = SAV_OFF_CONTEXT + 3296;
const uint32_t kOffChoiceCount = SAV_OFF_SNAPSHOT + 432;
const uint32_t kOffLabels = SAV_OFF_SNAPSHOT + 756;

// A text of a fixed field: up to its first zero or the field's end.
size_t sav_FieldLength(const uint8_t* p, size_t size) {
  size_t n = 0;
  while (n < size && p[n]) ++n;
  return n;
}

bool sav_HasAny(const uint8_t* p, size_t n, const char* bad) {
  for (size_t i = 0; i < n; ++i) {
    if (PLT_IsCp932Lead(p[i]) && i + 1 < n) {
      ++i;  // a two-byte character's second byte may look like "\"
      continue;
    }
    if (strchr(bad, (char)p[i])) return true;
  }
  return false;
}

// A file name to look up in the script folder: ends within its field, not
// empty, no folder separator, drive or climb.
bool sav_NameOk(const uint8_t* name) {
  size_t n = sav_FieldLength(name, SAV_NAME_BYTES);
  if (n == 0 || n == SAV_NAME_BYTES) return false;
  if (sav_HasAny(name, n, "\\/:")) return false;
  for (size_t i = 0; i + 1 < n; ++i)
    if (name[i] == '.' && name[i + 1] == '.') return false;
  return true;
}

// The size of the named script's code area as the loader would take it; -1
// when the file does not load as a script.
int64_t sav_ScriptCodeSize(const char* name) {
  uint8_t* file = nullptr;
  uint32_t size = FIL_LoadFile(g_ScriptDir, name, &file);
  int64_t code = -1;
  if (size >= 8 && file[0] == 'F' && file[1] == 0 && file[2] == 'N' && file[3] == 0) {
    uint32_t length = (uint32_t)sav_Get32(file + 4);
    if (length >= SCR_HEADER_SIZE && length <= size) code = (int64_t)length - SCR_HEADER_SIZE;
  }
  free(file);
  return code;
}

}  // namespace

int SAV_NameDigits(const char* name, size_t size) {
  size_t i = 0;
  while (i < size && name[i] && !(name[i] >= '0' && name[i] <= '9')) ++i;
  int v = 0;
  while (i < size && name[i] >= '0' && name[i] <= '9') {
    v = v * 10 + (name[i] - '0');
    if (v > SAV_MAX_TEXT_BLOCK) return SAV_MAX_TEXT_BLOCK + 1;
    ++i;
  }
  return v;
}

int SAV_CheckRecord(const uint8_t* r, uint32_t size, int checkPc, const char** why) {
  const char* dummy = nullptr;
  const char*& w = why ? *why : dummy;
  w = nullptr;
  if (!r || size < SAV_RECORD_BYTES) return w = "short record", 0;
  const uint8_t* name = r + SAV_OFF_NAME;
  if (!sav_NameOk(name)) return w = "script name", 0;
  char file[SAV_NAME_BYTES];
  memcpy(file, name, SAV_NAME_BYTES);  // terminated within: checked above
  if (SAV_NameDigits(file, sizeof file) > SAV_MAX_TEXT_BLOCK) return w = "text block", 0;
  if (!FIL_ResourceExists(g_ScriptDir, file)) return w = "script missing", 0;
  const int state = r[kOffState];
  if (state > SCR_STATE_LOADED) return w = "script state", 0;
  const int32_t sp = sav_Get32(r + kOffSp);
  if (sp < 0 || sp > SCR_STACK) return w = "stack pointer", 0;
  const int32_t count = sav_Get32(r + kOffChoiceCount);
  if (count < 0 || count > AVG_CHOICE_ITEMS) return w = "choice count", 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* label = r + kOffLabels + AVG_CHOICE_LABEL * i;
    if (sav_HasAny(label, sav_FieldLength(label, AVG_CHOICE_LABEL), "%\\/")) return w = "choice label", 0;
  }
  if (checkPc && state >= SCR_STATE_RUNNING && state <= SCR_STATE_MS_WAIT) {
    const int32_t pc = sav_Get32(r + kOffPc);
    int64_t code = sav_ScriptCodeSize(file);
    if (pc < 0 || (int64_t)pc >= code) return w = "program counter", 0;
  }
  return 1;
}
