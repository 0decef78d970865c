// One layout pass over a marked-up Shift-JIS text: tags, escapes, line
// breaking with hanging punctuation, ruby and emphasis dots, pages, and the
// display steps that the message window types by. The pass never reads past
// the terminator, allocates nothing and walks the text once.
#include "game/script/msg_layout.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/msg_notice.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"
#include <climits>
#include <cstring>

const uint32_t g_TextColors[MSG_TEXT_COLORS] = {
    0xFFFFFF, 0xC0C0C0, 0x505050, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
    0xFF00FF, 0xFF8000, 0x00FF80, 0x8000FF, 0x80FF00, 0x0080FF, 0xFF0080, 0xACE6DF, 0xC5E1FF,
};

// Tenths of a step per character for S0 to S9.
static const int g_TextSpeedTable[10] = {100, 80, 60, 40, 20, 10, 8, 6, 4, 2};

namespace {

enum TagKind : uint8_t { TAG_EMPHASIS, TAG_COLOUR, TAG_NONE, TAG_SIZE, TAG_RUBY, TAG_SPEED };

struct OpenTag {
  TagKind kind;
  int64_t saved;
};

bool msg_IsLead(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// The characters that may stand past the right margin.
bool msg_IsHanging(const uint8_t* p) {
  if (p[0] == 0) return false;
  unsigned code = (unsigned)p[0] << 8 | p[1];
  switch (code) {
    case 0x8142: case 0x8141: case 0x8148: case 0x8149: case 0x8140:
    case 0x816A: case 0x8176: case 0x8178:
      return true;
    default:
      return code >= 0xF040 && code <= 0xF045;
  }
}

int msg_ClampInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v; }

// The text of a pass and its hash, made at the first fault.
struct PassText {
  const char* text;
  uint64_t hash;
  bool hashed;
};

// A markup fault: the log line and (but for a colour) the box, once per
// content.
void msg_Report(PassText* t, int kind, const char* message) {
  if (!t->hashed) {
    t->hash = MSG_TextHash(t->text);
    t->hashed = true;
  }
  if (!MSG_FirstNotice(t->hash, kind)) return;
  DBG_Log("%s\n", message);
  if (kind != MSG_NOTICE_COLOUR) DBG_ErrorBox(nullptr, "%s", message);
}

}  // namespace

int MSG_LayoutText(void* target, int x0, int y0, int columns, int rows, int charGap, int lineGap, int* outX,
                   int* outY, const ClipArea* clip, int baseSize, const char* text, int colour, int visible, int page,
                   int toneR, int toneG, int toneB, int alpha, int shadow, int measureOnly) {
  if (!text) text = "";
  PassText pass{text, 0, false};
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  const int bpp = g_WorkDepth;
  const int64_t marginX = (int64_t)columns * baseSize + 1;                // minus the current size
  const int64_t marginY = (int64_t)rows * (baseSize + lineGap) - lineGap + 1;  // minus the current size
  int64_t penX = x0, penY = y0;
  int size = baseSize;
  int colourIndex = colour >= 0 && colour < MSG_TEXT_COLORS ? colour : 0;
  int speed = 10;
  OpenTag tags[MSG_MAX_TAGS];
  int depth = 0;
  bool emphasis = false, wrapped = false, hanging = false;
  int64_t steps = 0, pendingWait = 0;
  int pageCount = 0;
  int remainderBefore = 0;  // the speed remainder when the previous item began
  MSG_SpeedAccumulate(-1);

  for (;;) {
    int remainderNow = g_TextSpeedAcc;
    if (!(visible == -1 || steps < visible || (steps == visible && remainderBefore == 0))) break;
    remainderBefore = remainderNow;

    if (pendingWait > 0) {
      // Extra steps of a W tag, one per round; counted in bulk where the
      // rounds would only count (a huge wait must not stall a render).
      int64_t k = 1;
      if (visible == -1) k = pendingWait;
      else if (steps < visible) k = pendingWait < visible - steps ? pendingWait : visible - steps;
      pendingWait -= k;
      steps += k;
      continue;
    }

    int drawAlpha = alpha;
    if (alpha == -1) {
      if (visible == -1 || pageCount < page) drawAlpha = 256;
      else {
        int64_t d = visible - steps;
        drawAlpha = (int)(d < 0 ? 0 : d > 16 ? 16 : d) * 16;
      }
    }

    uint8_t b = p[0];
    bool stop = false;
    int charLen = 0;      // a character to draw: 1 or 2 bytes
    uint8_t charBytes[3] = {0, 0, 0};
    bool lineBreak = false, pageMark = false;

    if (b == 0) {
      if (depth > 0) msg_Report(&pass, MSG_NOTICE_UNCLOSED, SJ("タグが開いたままになっています。必ず閉じてください"));
      break;
    } else if (b == 10) {
      lineBreak = true;
      p += 1;
    } else if (b == '\\') {
      uint8_t e = p[1];
      if (e == '<' || e == '>' || e == '\\' || e == '|') {
        charLen = 1;
        charBytes[0] = e;
        p += 2;
      } else if (e == 'n') {
        lineBreak = true;
        p += 2;
      } else if (e == 'k') {
        pageMark = true;
        p += 2;
      } else {
        p += e ? 2 : 1;
      }
    } else if (b == '<') {
      uint8_t letter = p[1];
      if (depth >= MSG_MAX_TAGS) {
        msg_Report(&pass, MSG_NOTICE_TOO_DEEP, SJ("タグを開き過ぎです。ＭＡＸ １５"));
        p += letter ? 2 : 1;
      } else if (letter == 0) {
        p += 1;
      } else {
        p += 2;
        int n = 0, digits = 0;
        switch (letter | 0x20) {
          case 'a':
            tags[depth++] = {TAG_EMPHASIS, 0};
            emphasis = true;
            break;
          case 'c':
            digits = MSG_ParseTagNumber(reinterpret_cast<const char*>(p), &n);
            p += digits;
            tags[depth++] = {TAG_COLOUR, colourIndex};
            if (digits) {
              if (n < MSG_TEXT_COLORS) colourIndex = n;
              else msg_Report(&pass, MSG_NOTICE_COLOUR, SJ("文字色の番号が範囲外です"));
            }
            break;
          case 'd':
            p += MSG_ParseTagNumber(reinterpret_cast<const char*>(p), &n);
            tags[depth++] = {TAG_NONE, 0};
            break;
          case 'f':
            digits = MSG_ParseTagNumber(reinterpret_cast<const char*>(p), &n);
            p += digits;
            tags[depth++] = {TAG_SIZE, size};
            if (digits) size = n;
            break;
          case 'r':
            tags[depth++] = {TAG_RUBY, penX};
            break;
          case 's':
            digits = MSG_ParseTagNumber(reinterpret_cast<const char*>(p), &n);
            p += digits;
            tags[depth++] = {TAG_SPEED, speed};
            if (digits && n <= 9) speed = g_TextSpeedTable[n];
            break;
          case 'w':
            digits = MSG_ParseTagNumber(reinterpret_cast<const char*>(p), &n);
            p += digits;
            tags[depth++] = {TAG_NONE, 0};
            if (digits) pendingWait = n;
            break;
          default:
            break;  // no tag: the '<' and the letter are dropped
        }
      }
    } else if (b == '>') {
      p += 1;
      if (depth == 0) {
        msg_Report(&pass, MSG_NOTICE_EXTRA_CLOSE, SJ("閉じタグ( > )の数が、開いた数より多くなっています"));
      } else {
        const OpenTag& t = tags[--depth];
        switch (t.kind) {
          case TAG_COLOUR: colourIndex = (int)t.saved; break;
          case TAG_SIZE: size = (int)t.saved; break;
          case TAG_SPEED: speed = (int)t.saved; break;
          case TAG_EMPHASIS: emphasis = false; break;
          default: break;
        }
      }
    } else if (b == '|') {
      if (depth > 0 && tags[depth - 1].kind == TAG_RUBY) {
        // The ruby text runs to the '>' that then closes the R tag.
        const uint8_t* q = p + 1;
        char ruby[MSG_RUBY_BYTES + 1];
        int n = 0;
        while (*q && *q != '>') {
          if (n < MSG_RUBY_BYTES) ruby[n++] = (char)*q;
          ++q;
        }
        ruby[n] = 0;
        p = q;
        int64_t start = tags[depth - 1].saved;
        int64_t base = penX - start;
        int64_t e = (base - 4 * n) / 2;
        int64_t gap = 0;
        if (e > 0 && n / 2 > 0) {
          gap = 2 * e / (n / 2);
          start += gap / 2;
        } else {
          start += e;
        }
        if (!measureOnly && n > 0) {
          uint32_t c = DRW_ToneColor_T(g_TextColors[colourIndex], toneR, toneG, toneB);
          MSG_DrawString(target, bpp, msg_ClampInt(start), msg_ClampInt(penY - 8), msg_ClampInt(gap), 0, ruby, 8,
                         clip, (int)(c >> 16 & 255), (int)(c >> 8 & 255), (int)(c & 255), drawAlpha, shadow);
        }
      } else {
        p += p[1] ? 2 : 1;
      }
    } else if (msg_IsLead(b)) {
      if (p[1] == 0) {
        p += 1;  // a lead byte without its trail byte ends the text
      } else {
        charLen = 2;
        charBytes[0] = b;
        charBytes[1] = p[1];
        p += 2;
      }
    } else {
      charLen = 1;
      charBytes[0] = b;
      p += 1;
    }

    if (lineBreak) {
      if (!wrapped) {
        penX = x0;
        penY += size + lineGap;
      }
      wrapped = false;
    } else if (pageMark) {
      if (page != -1 && pageCount >= page) stop = true;
      else ++pageCount;
    } else if (charLen) {
      uint32_t c = DRW_ToneColor_T(g_TextColors[colourIndex], toneR, toneG, toneB);
      int r = (int)(c >> 16 & 255), g = (int)(c >> 8 & 255), bl = (int)(c & 255);
      int px = msg_ClampInt(penX), py = msg_ClampInt(penY);
      if (!measureOnly)
        MSG_DrawString(target, bpp, px, py, 0, 0, reinterpret_cast<const char*>(charBytes), size, clip, r, g, bl,
                       drawAlpha, shadow);
      steps += MSG_SpeedAccumulate(speed);
      if (emphasis && !measureOnly)
        MSG_DrawString(target, bpp, msg_ClampInt(penX + (size - 8) / 2), msg_ClampInt(penY - 5), 0, 0,
                       charLen == 1 ? "\xA5" : "\x81\x45", 8, clip, r, g, bl, drawAlpha, shadow);
      wrapped = false;
      penX += (charLen == 1 ? size / 2 : size) + charGap;
    }
    if (stop) break;

    // Line wrap, with hanging punctuation past the margin.
    if (penX - x0 >= marginX - size) {
      bool keep = hanging ? (p[0] == 0x81 && p[1] == 0x40) : msg_IsHanging(p);
      if (!hanging && keep) hanging = true;
      if (!keep) {
        penX = x0;
        penY += size + lineGap;
        wrapped = true;
        hanging = false;
      }
    }
    if (penY - y0 >= marginY - size) break;
  }

  if (outX) *outX = msg_ClampInt(penX);
  if (outY) *outY = msg_ClampInt(penY);
  if (measureOnly) return msg_ClampInt(steps);
  return msg_ClampInt(penX == x0 ? penY - y0 : penY + size - y0);
}

int MSG_DrawText(void* target, int x0, int y0, int columns, int rows, int charGap, int lineGap, int* outX, int* outY,
                 const ClipArea* clip, int baseSize, const char* text, int colour, int visible, int page, int toneR,
                 int toneG, int toneB, int alpha, int shadow) {
  return MSG_LayoutText(target, x0, y0, columns, rows, charGap, lineGap, outX, outY, clip, baseSize, text, colour,
                        visible, page, toneR, toneG, toneB, alpha, shadow, 0);
}

int MSG_CountTextSteps(const char* text, int page) {
  return MSG_LayoutText(nullptr, 0, 0, 256, 256, 0, 0, nullptr, nullptr, nullptr, 20, text, 0, -1, page, 128, 128,
                        128, 256, 0, 1);
}

// Two cells for each two-byte character collected in the chunk.
static int msg_FlushCells(char* chunk, int* used) {
  if (!*used) return 0;
  chunk[*used] = 0;
  *used = 0;
  return 2 * MSG_CountTextSteps(chunk, -1);
}

int MSG_MeasureWidestLine(const char* text) {
  if (!text) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  int widest = 0;
  for (;;) {
    // One line: blanks count one cell, printable one-byte characters (and
    // so tags) none, two-byte characters two each, counted as steps of a
    // measure-only layout of the collected bytes.
    int cells = 0;
    char chunk[256];
    int used = 0;
    while (*p && *p != 10 && !(p[0] == '\\' && p[1] == 'n')) {
      uint8_t b = *p;
      if (b == 0x20) {
        ++cells;
        ++p;
      } else if ((b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) {
        ++p;
      } else {
        if (used + 2 >= (int)sizeof chunk) cells += msg_FlushCells(chunk, &used);
        chunk[used++] = (char)b;
        if (p[1] == 0) { ++p; break; }
        chunk[used++] = (char)p[1];
        p += 2;
      }
    }
    cells += msg_FlushCells(chunk, &used);
    if (cells > widest) widest = cells;
    if (*p == 0) break;
    p += *p == 10 ? 1 : 2;
  }
  return widest;
}
