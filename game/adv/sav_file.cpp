// The system file on disk. Memory holds the truth; the file always holds
// what rewriting each changed part whole would give. A change is written in
// place as only its bytes; its whole part is rewritten instead when the
// file does not hold the part as memory does: the file is missing, shorter
// than the part, refuses the write, or the part is marked. Marks: every
// part when the file's identity is not what the last read or write left
// (another program deleted, cut or replaced it); every other part reaching
// past the old end when a whole-part write extended a shorter file; a part
// whose whole-part write failed. A file that exists but does not open at
// start-up is never written in the run.
#include "game/adv/sav.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the variables are stored as they lie in memory");

const char* g_SysFileName = "Sys.sav";

static const uint32_t kPartStart[SAV_PARTS] = {SAV_OFFSET_TEXT, SAV_OFFSET_CG, SAV_OFFSET_SCENE, SAV_OFFSET_VARS};
static const uint32_t kPartEnd[SAV_PARTS] = {SAV_OFFSET_CG, SAV_OFFSET_SCENE, SAV_OFFSET_VARS, SAV_FILE_BYTES};

static uint8_t s_Marked[SAV_PARTS];  // the file does not hold the part as memory does
static PltFileId s_FileId;           // as the last read or write left it; zero: missing
static bool s_Disabled;              // did not open at start-up: never written in this run

static uint8_t* sav_PartData(int part) {
  switch (part) {
    case SAV_PART_TEXT: return g_ReadTextBits;
    case SAV_PART_CG: return &g_CgSeenBits[0][0];
    case SAV_PART_SCENE: return g_SceneFlags;
    default: return reinterpret_cast<uint8_t*>(g_SysVars);
  }
}

static bool sav_SameId(const PltFileId& a, const PltFileId& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs;
}

static void sav_MarkAll() { memset(s_Marked, 1, sizeof s_Marked); }

// Rewrites the whole part through the file's whole-file patch.
static void sav_WritePart(int part) {
  uint32_t length = kPartEnd[part] - kPartStart[part];
  int failed = 0;
  uint32_t oldLength = FIL_PatchFile(g_SysFileName, sav_PartData(part), kPartStart[part], length, &failed);
  if (failed) {
    s_Marked[part] = 1;
    DBG_Log(SJ("システムファイルに書き込めません[%s]\n"), g_SysFileName);
    return;
  }
  s_Marked[part] = 0;
  // A shorter file was extended with zeros: the parts it did not reach are
  // not on disk as memory holds them.
  if (oldLength < kPartEnd[part]) {
    for (int q = 0; q < SAV_PARTS; ++q)
      if (q != part && kPartEnd[q] > oldLength) s_Marked[q] = 1;
  }
  FIL_GetFileId(g_SysFileName, &s_FileId);
}

void SAV_WriteChange(int part, uint32_t offset, uint32_t length) {
  if (s_Disabled || part < 0 || part >= SAV_PARTS) return;
  if (!s_Marked[part]) {
    PltFileId id = s_FileId;
    const uint8_t* bytes = sav_PartData(part) + (offset - kPartStart[part]);
    uint32_t n = FIL_OverwriteAt(g_SysFileName, bytes, offset, length, kPartEnd[part], &id);
    if (n == length) {
      s_FileId = id;
      return;
    }
    if (!sav_SameId(id, s_FileId)) sav_MarkAll();
  } else {
    PltFileId id;
    FIL_GetFileId(g_SysFileName, &id);
    if (!sav_SameId(id, s_FileId)) sav_MarkAll();
  }
  sav_WritePart(part);
}

// Start-up: the part's bytes from the file, or zeros written whole when
// the file is missing or too short.
static void sav_LoadPart(int part) {
  uint32_t length = kPartEnd[part] - kPartStart[part];
  uint8_t* data = sav_PartData(part);
  if (s_Disabled) {
    memset(data, 0, length);
    return;
  }
  PltFileId id;
  if (FIL_GetFileId(g_SysFileName, &id) < 0) {
    // It exists but does not open: it is left as it is for the whole run.
    s_Disabled = true;
    memset(data, 0, length);
    DBG_Log(SJ("システムファイルが開けません。この回は書き込みません[%s]\n"), g_SysFileName);
    return;
  }
  s_FileId = id;
  if (FIL_ReadAt(g_SysFileName, data, kPartStart[part], length) == length) {
    s_Marked[part] = 0;
    return;
  }
  memset(data, 0, length);
  sav_WritePart(part);
}

void SAV_LoadTextReadFlags() { sav_LoadPart(SAV_PART_TEXT); }
void SAV_LoadCgFlags() { sav_LoadPart(SAV_PART_CG); }
void SAV_LoadSceneFlags() { sav_LoadPart(SAV_PART_SCENE); }
void SAV_LoadSysVars() { sav_LoadPart(SAV_PART_VARS); }

void SAV_ResetFileState() {
  memset(s_Marked, 0, sizeof s_Marked);
  s_FileId = PltFileId{};
  s_Disabled = false;
}
