// The slot lines of the save and load screen: the chapter's title and the
// date and time of the save, or the empty-slot line.
#include <cstdio>
#include <cstring>
#include "game/adv/sav_bytes.h"
#include "game/adv/sav_game.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

// Ten bytes each (five full-width characters).
const char* SAV_ChapterTitle(int chapter) {
  switch (chapter) {
    case 0: return SJ("序章　　　");
    case 1: return SJ("第一章　　");
    case 2: return SJ("第二章　　");
    case 3: return SJ("第三章　　");
    case 4: return SJ("第四章　　");
    case 5: return SJ("第五章　　");
    case 6: return SJ("終章　　　");
    default: return SJ("？？？？？");
  }
}

const char* SAV_EmptySlotLine() { return SJ("　データなし　----/--/-- --:--"); }

void SAV_FormatSlotLine(const uint8_t* h, char* out) {
  snprintf(out, SAV_LINE_MAX, SJ("　%-10s　%04d/%02d/%02d %02d:%02d"), SAV_ChapterTitle(sav_Get32(h + SAV_OFF_CHAPTER)),
           sav_Get16(h + SAV_OFF_TIME), sav_Get16(h + SAV_OFF_TIME + 2), sav_Get16(h + SAV_OFF_TIME + 6),
           sav_Get16(h + SAV_OFF_TIME + 8), sav_Get16(h + SAV_OFF_TIME + 10));
}

int SAV_GetSlotLine(int slot, char* out) {
  static uint8_t record[SAV_RECORD_BYTES];
  memset(record, 0, sizeof record);
  char name[16];
  SAV_SaveName(slot, name, sizeof name);
  uint32_t n = FIL_ReadHead(name, record, SAV_RECORD_BYTES);
  if (n < SAV_HEADER_BYTES) {
    snprintf(out, SAV_LINE_MAX, "%s", SAV_EmptySlotLine());
    return 0;
  }
  SAV_FormatSlotLine(record, out);
  return SAV_CheckRecord(record, n, 0, nullptr);
}
