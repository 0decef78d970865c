// Once-per-content reports of markup faults.
#pragma once
#include <cstdint>

enum {
  MSG_NOTICE_UNCLOSED = 1,   // tags still open at the end
  MSG_NOTICE_TOO_DEEP = 2,   // a sixteenth tag
  MSG_NOTICE_EXTRA_CLOSE = 3,
  MSG_NOTICE_COLOUR = 4,     // a colour number beyond the table
};

uint64_t MSG_TextHash(const char* text);
// 1 the first time this kind of fault is seen for this content, else 0.
int MSG_FirstNotice(uint64_t textHash, int kind);
void MSG_ForgetNotices();
