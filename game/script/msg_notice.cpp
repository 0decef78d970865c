// Markup faults of a text are reported once per content: text objects are
// laid out again at every render and measured besides, and a box at every
// pass would lock the game. A small ring remembers what was reported.
#include "game/script/msg_notice.h"
#include <cstring>

static uint64_t g_MsgNoticeSeen[64];
static int g_MsgNoticeCount;
static int g_MsgNoticeNext;

uint64_t MSG_TextHash(const char* text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    h ^= *p;
    h *= 0x100000001b3ull;
  }
  return h;
}

int MSG_FirstNotice(uint64_t textHash, int kind) {
  uint64_t key = (textHash & ~(uint64_t)7) | (uint64_t)(kind & 7);
  for (int i = 0; i < g_MsgNoticeCount; ++i)
    if (g_MsgNoticeSeen[i] == key) return 0;
  g_MsgNoticeSeen[g_MsgNoticeNext] = key;
  g_MsgNoticeNext = (g_MsgNoticeNext + 1) % 64;
  if (g_MsgNoticeCount < 64) ++g_MsgNoticeCount;
  return 1;
}

void MSG_ForgetNotices() {
  memset(g_MsgNoticeSeen, 0, sizeof g_MsgNoticeSeen);
  g_MsgNoticeCount = g_MsgNoticeNext = 0;
}
