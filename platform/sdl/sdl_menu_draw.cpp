// Layout and drawing of the menu bar and its popups in the classic grey
// look: raised popups, check marks, grayed texts, arrows before popups.
#include "platform/common/plt_menu_host.h"
#include "platform/plt_place.h"
#include "platform/sdl/sdl_menu.h"

namespace {
// Turns a bar's or popup's item list into rectangles and paints them into a memory canvas. Layout
// and drawing are separate steps: the draw functions call the layout functions and pair slot i
// with item i, and the mouse hit tests use the same slots, so every item must keep its slot. Item
// text passes through Shown before it is measured or drawn, which keeps "&" marks out of widths.
// Painting runs back to front, since later fills simply overwrite earlier ones. No state is kept
// between calls.
const uint32_t kFace = 0xD4D0C8, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x404040;
const uint32_t kText = 0x000000, kHotFace = 0x0A246A, kHotText = 0xFFFFFF;
const int kBarPad = 7;        // left and right of a bar item's text
const int kFrame = 3;         // popup frame
const int kCheckColumn = 18;  // left of an item's text
const int kArrowColumn = 18;  // right of an item's text
const int kItemHeight = 18;
const int kSeparatorHeight = 9;

// Clips to the canvas without moving the far edge: x = -2 with w = 5 paints columns 0 to 2.
// Callers may therefore overshoot, and a zero or negative size paints nothing.
void Fill(SdlMenuCanvas* c, int x, int y, int w, int h, uint32_t rgb) {
  for (int py = y < 0 ? 0 : y; py < y + h && py < c->height; ++py)
    for (int px = x < 0 ? 0 : x; px < x + w && px < c->width; ++px)
      c->pixels[(size_t)py * (size_t)c->width + (size_t)px] = 0xFF000000u | rgb;
}

// Resizes the canvas and drops its old pixels, so it must come before any other drawing.
void Begin(SdlMenuCanvas* c, int w, int h) {
  c->width = w;
  c->height = h;
  c->pixels.assign((size_t)w * (size_t)h, 0xFF000000u | kFace);
}

// A text drawn grayed: light copy one pixel down-right, shadow on top.
void Text(SdlMenuCanvas* c, int x, int y, const std::string& t, bool grayed, uint32_t rgb) {
  if (grayed) {
    sdlMenuFont_Draw(c, x + 1, y + 1, t, kLight);
    sdlMenuFont_Draw(c, x, y, t, kShadow);
  } else {
    sdlMenuFont_Draw(c, x, y, t, rgb);
  }
}

void CheckMark(SdlMenuCanvas* c, int x, int y, uint32_t rgb) {
  // A tick seven pixels wide, three thick.
  for (int i = 0; i < 7; ++i) {
    // The tops run 2, 3, 4, 5, 4, 3, 2: the short stroke falls to the fourth column, then the long
    // one rises.
    int top = i < 3 ? 2 + i : 6 - (i - 2);
    Fill(c, x + i, y + top, 1, 3, rgb);
  }
}

void Arrow(SdlMenuCanvas* c, int x, int y, uint32_t rgb) {
  // Columns of 7, 5, 3 and 1 pixels, each one lower than the last, form a triangle pointing right.
  for (int i = 0; i < 4; ++i) Fill(c, x + i, y + i, 1, 7 - 2 * i, rgb);
}

// Centres a line of text in its slot: a 12-pixel line in an 18-pixel item starts 3 pixels down.
int TextTop(int slotY, int slotH) { return slotY + (slotH - sdlMenuFont_LineHeight()) / 2; }

// An item's text as shown: "&" marks the next character as the item's key
// ("&&" is a plain "&"). At is where the marked character starts, or -1.
std::string Shown(const std::string& text, size_t* at) {
  std::string out;
  if (at) *at = (size_t)-1;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char b = (unsigned char)text[i];
    // "&File" gives "File" with the mark at 0, and "A&&B" gives "A&B" with none. Only the first
    // mark counts, and an "&" at the very end is kept as text.
    if (b == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && at && *at == (size_t)-1) *at = out.size();
    } else if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < text.size()) {
      out += text[i++];  // a double-byte character: its trail byte is never a mark
    }
    out += text[i];
  }
  return out;
}

// The item's text with its key underlined.
void Label(SdlMenuCanvas* c, int x, int y, const std::string& text, bool grayed, uint32_t rgb) {
  size_t at = 0;
  std::string shown = Shown(text, &at);
  Text(c, x, y, shown, grayed, rgb);
  // No mark means no underline; the text itself is already drawn.
  if (at == (size_t)-1 || at >= shown.size()) return;
  // The underline starts after the measured width of the text before the key, on the last row of
  // the text line.
  int ux = x + sdlMenuFont_TextWidth(shown.substr(0, at));
  int uw = sdlMenuFont_TextWidth(shown.substr(at, 1));
  int uy = y + sdlMenuFont_LineHeight() - 1;
  if (grayed) Fill(c, ux + 1, uy + 1, uw, 1, kLight);
  Fill(c, ux, uy, uw, 1, grayed ? kShadow : rgb);
}
}  // namespace

// Folds capitals to lower case because the menu loop compares the result with lower-case key
// characters. A marked character that is no ASCII letter or digit yields 0, though Label still
// underlines it.
char sdlMenu_Mnemonic(const std::string& text) {
  size_t at = 0;
  std::string shown = Shown(text, &at);
  if (at == (size_t)-1 || at >= shown.size()) return 0;
  unsigned char ch = (unsigned char)shown[at];
  if (ch >= 'A' && ch <= 'Z') return (char)(ch - 'A' + 'a');
  if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return (char)ch;
  return 0;
}

std::vector<SdlMenuSlot> sdlMenu_BarLayout(PltMenu bar, int barWidth) {
  std::vector<SdlMenuSlot> slots;
  if (!bar) return slots;
  int x = 0, h = PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE);
  for (const PltMenuItem& it : bar->items) {
    int w = sdlMenuFont_TextWidth(Shown(it.text, nullptr)) + 2 * kBarPad;
    // Items that run past the bar are cut, down to width 0, but still get a slot so that indexes
    // match bar->items. A zero-width slot can't be hit by the mouse.
    if (x + w > barWidth) w = barWidth - x > 0 ? barWidth - x : 0;
    slots.push_back(SdlMenuSlot{x, 0, w, h});
    x += w;
  }
  return slots;
}

// Needs two passes, since every slot is as wide as the widest text. Slots are relative to the
// popup's corner. With texts of up to 60 pixels the width is 6 + 18 + 60 + 18 + 8 = 110; one
// command and one separator make the height 3 + 18 + 9 + 3 = 33.
std::vector<SdlMenuSlot> sdlMenu_PopupLayout(PltMenu popup, int* width, int* height) {
  std::vector<SdlMenuSlot> slots;
  int textW = 60, y = kFrame;
  if (popup) {
    for (const PltMenuItem& it : popup->items) {
      int w = sdlMenuFont_TextWidth(Shown(it.text, nullptr));
      if (w > textW) textW = w;
    }
  }
  int w = 2 * kFrame + kCheckColumn + textW + kArrowColumn + 8;
  if (popup) {
    for (const PltMenuItem& it : popup->items) {
      int h = (it.flags & PLT_MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
      slots.push_back(SdlMenuSlot{kFrame, y, w - 2 * kFrame, h});
      y += h;
    }
  }
  if (width) *width = w;
  if (height) *height = y + kFrame;
  return slots;
}

void sdlMenu_DrawBar(SdlMenuCanvas* c, PltMenu bar, int hot) {
  int h = PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER);
  // The caller passes the wanted width in the canvas itself; it has to be read before Begin resets
  // it.
  int w = c->width > 0 ? c->width : 640;
  Begin(c, w, h);
  // The light line lies below the slots, which are only CYMENUSIZE high. The height given is too
  // large, and Fill cuts it at the canvas edge.
  Fill(c, 0, h - PLT_GetSystemMetrics(PLT_SM_CYBORDER), w, h, kLight);
  std::vector<SdlMenuSlot> slots = sdlMenu_BarLayout(bar, w);
  for (size_t i = 0; i < slots.size(); ++i) {
    const SdlMenuSlot& s = slots[i];
    const PltMenuItem& it = bar->items[i];
    bool pressed = (int)i == hot;
    if (pressed) {
      // Sunken: shadow top and left, light bottom and right.
      Fill(c, s.x, s.y, s.width, 1, kShadow);
      Fill(c, s.x, s.y, 1, s.height, kShadow);
      Fill(c, s.x, s.y + s.height - 1, s.width, 1, kLight);
      Fill(c, s.x + s.width - 1, s.y, 1, s.height, kLight);
    }
    // A pressed item's text shifts one pixel right and down with the sunken frame.
    int off = pressed ? 1 : 0;
    Label(c, s.x + kBarPad + off, TextTop(s.y, s.height) + off, it.text,
         (it.flags & (PLT_MF_GRAYED | PLT_MF_DISABLED)) != 0, kText);
  }
}

void sdlMenu_DrawPopup(SdlMenuCanvas* c, PltMenu popup, int hot) {
  int w = 0, h = 0;
  std::vector<SdlMenuSlot> slots = sdlMenu_PopupLayout(popup, &w, &h);
  Begin(c, w, h);
  // Raised frame: light outside top-left, dark outside bottom-right.
  Fill(c, 0, 0, w, 1, kFace);
  Fill(c, 0, 0, 1, h, kFace);
  Fill(c, 1, 1, w - 2, 1, kLight);
  Fill(c, 1, 1, 1, h - 2, kLight);
  // The dark and shadow edges come after the light ones, so they own the corners where both meet.
  Fill(c, 0, h - 1, w, 1, kDark);
  Fill(c, w - 1, 0, 1, h, kDark);
  Fill(c, 1, h - 2, w - 2, 1, kShadow);
  Fill(c, w - 2, 1, 1, h - 2, kShadow);
  for (size_t i = 0; i < slots.size(); ++i) {
    const SdlMenuSlot& s = slots[i];
    const PltMenuItem& it = popup->items[i];
    if (it.flags & PLT_MF_SEPARATOR) {
      // A shadow line over a light one looks engraved; in a 9-pixel slot they fall on rows 3 and
      // 4.
      Fill(c, s.x + 1, s.y + s.height / 2 - 1, s.width - 2, 1, kShadow);
      Fill(c, s.x + 1, s.y + s.height / 2, s.width - 2, 1, kLight);
      continue;
    }
    bool grayed = (it.flags & (PLT_MF_GRAYED | PLT_MF_DISABLED)) != 0;
    bool isHot = (int)i == hot;
    uint32_t ink = kText;
    if (isHot) {
      // The highlight must be filled before the check mark, text and arrow, or it would cover
      // them.
      Fill(c, s.x, s.y, s.width, s.height, kHotFace);
      ink = kHotText;
    }
    if (it.flags & PLT_MF_CHECKED) CheckMark(c, s.x + 5, s.y + (s.height - 9) / 2, grayed ? kShadow : ink);
    // On the highlight a grayed text is drawn once in the shadow colour, without the light copy
    // that Text would add.
    if (isHot && grayed) Label(c, s.x + kCheckColumn, TextTop(s.y, s.height), it.text, false, kShadow);
    else Label(c, s.x + kCheckColumn, TextTop(s.y, s.height), it.text, grayed, ink);
    if (it.flags & PLT_MF_POPUP) Arrow(c, s.x + s.width - 10, s.y + (s.height - 7) / 2, grayed ? kShadow : ink);
  }
}
