// The menu resources 101 and 102 as item tables: depth, flags, command id
// and text (CP932). A popup opens a deeper level that the next item of a
// lower depth closes.
#include "game/shell/sys_menu.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"

// Flat tables of these rows are turned into nested menus. SYS_LoadMenu picks the table for an id,
// creates the bar and starts SYS_BuildLevel at depth 0, which calls itself for the contents of a
// popup. One position counter is shared by all the recursion levels, so rows are consumed once and
// in table order. SYS_AttachClassMenu puts the result for menu 101 on a window.
struct MenuResItem {
  int depth;
  unsigned flags;
  unsigned id;
  const char* text;
};

static const unsigned P = PLT_MF_POPUP;
static const unsigned S = PLT_MF_SEPARATOR;

// Texts are made on first use (SJ), so the tables live in functions.
static const MenuResItem* SYS_Menu101(int* count) {
  // The order of these rows matters: SYS_SyncMenuChecks takes the second top-level popup and
  // deletes its item at position 2, here the one holding 40007 and 40008. A row inserted before it
  // would make another item disappear.
  static const MenuResItem items[] = {
    {0, P, 0, SJ("画面モード")},
    {1, 0, 40004, SJ("フルスクリーン")},
    {1, 0, 40005, SJ("ウィンドウ")},
    {0, P, 0, SJ("設定")},
    {1, P, 0, SJ("出力サウンドフォーマット")},
    {2, 0, 40039, SJ("44.1kHz 16bit")},
    {2, 0, 40040, SJ("22.05kHz 16bit")},
    {2, 0, 40041, SJ("11.025kHz 16bit")},
    {2, 0, 40042, SJ("44.1kHz 8bit")},
    {2, 0, 40043, SJ("22.05kHz 8bit")},
    {2, 0, 40044, SJ("11.025kHz 8bit")},
    {1, 0, 40045, SJ("ボリュームコントロール")},
    {1, P, 0, SJ("画面効果")},
    {2, 0, 40007, SJ("エフェクト優先")},
    {2, 0, 40008, SJ("速度優先")},
    {0, 0, 40006, SJ("終了")},
    {0, P, 0, SJ("ヘルプ")},
    {1, 0, 40035, SJ("バージョン情報")},
    {1, 0, 40036, SJ("ホームページ")},
  };
  *count = (int)(sizeof items / sizeof items[0]);
  return items;
}

static const MenuResItem* SYS_Menu102(int* count) {
  // Separator rows have no id and no text. The BGM popup carries the gray flag beside the popup
  // flag, and both reach PLT_AppendMenu unchanged.
  static const MenuResItem items[] = {
    {0, P, 0, SJ("画面モード")},
    {1, 0, 40004, SJ("フルスクリーン")},
    {1, 0, 40005, SJ("ウィンドウ")},
    {0, P, 0, SJ("設定")},
    {1, P, 0, SJ("フレームレート")},
    {2, 0, 40022, SJ("15fps")},
    {2, 0, 40026, SJ("20fps")},
    {2, 0, 40023, SJ("30fps")},
    {2, 0, 40033, SJ("45fps")},
    {2, 0, 40024, SJ("60fps")},
    {1, P, 0, SJ("画面効果")},
    {2, 0, 40007, SJ("エフェクト優先")},
    {2, 0, 40008, SJ("速度優先")},
    {1, P, 0, SJ("エフェクト時間")},
    {2, 0, 40016, SJ("最速")},
    {2, 0, 40017, SJ("速い")},
    {2, 0, 40018, SJ("普通")},
    {2, 0, 40019, SJ("遅い")},
    {2, S, 0, nullptr},
    {2, 0, 40027, SJ("一部の効果を表示しない")},
    {1, P, 0, SJ("文字表示")},
    {2, 0, 40009, SJ("瞬間表示")},
    {2, 0, 40010, SJ("速い")},
    {2, 0, 40011, SJ("普通")},
    {2, 0, 40012, SJ("遅い")},
    {2, S, 0, nullptr},
    {2, 0, 40014, SJ("既読スキップ")},
    {2, P, 0, SJ("フォント")},
    {3, 0, 40028, SJ("ゴシック体")},
    {3, 0, 40029, SJ("明朝体")},
    {3, 0, 40030, SJ("丸ゴシック体")},
    {3, 0, 40038, SJ("教科書体")},
    {1, P, 0, SJ("ウィンドウ背景")},
    {2, 0, 40021, SJ("不透明")},
    {2, 0, 40020, SJ("半透明")},
    {2, 0, 40025, SJ("網掛け")},
    {1, P | PLT_MF_GRAYED, 0, SJ("BGM")},
    {2, 0, 40031, SJ("PCM")},
    {2, 0, 40032, SJ("CD-DA")},
    {0, 0, 40006, SJ("終了")},
    {0, P, 0, SJ("ヘルプ")},
    {1, 0, 40037, SJ("ヘルプを見る")},
    {1, 0, 40035, SJ("バージョン情報")},
    {1, 0, 40036, SJ("ホームページ")},
  };
  *count = (int)(sizeof items / sizeof items[0]);
  return items;
}

// Appends the items of one level from *pos on; returns at the first item
// of a lower depth.
static void SYS_BuildLevel(PltMenu menu, const MenuResItem* items, int count, int* pos, int depth) {
  // A deeper row may only follow a popup row, and by exactly one level. Otherwise the depth test
  // fails here and in the callers too, and the rest of the table is dropped.
  while (*pos < count && items[*pos].depth == depth) {
    // The counter moves on before the recursion, so the nested call starts at the popup's first
    // child.
    const MenuResItem& it = items[(*pos)++];
    if (it.flags & PLT_MF_POPUP) {
      PltMenu popup = PLT_CreatePopupMenu();
      // For the sound format popup at depth 1 this consumes the six rows of depth 2 and stops at
      // 40045, where the loop of this level goes on.
      SYS_BuildLevel(popup, items, count, pos, depth + 1);
      // A popup's handle travels in the argument that otherwise holds the command id, so the id 0
      // in its row is not used.
      PLT_AppendMenu(menu, it.flags, (uintptr_t)popup, it.text);
    } else {
      PLT_AppendMenu(menu, it.flags, it.id, it.text);
    }
  }
}

PltMenu SYS_LoadMenu(int id) {
  const MenuResItem* items = nullptr;
  int count = 0;
  if (id == SYS_MENU_MAIN) {
    items = SYS_Menu101(&count);
  } else if (id == SYS_MENU_SETTINGS) {
    items = SYS_Menu102(&count);
  } else {
    // Leaving before PLT_CreateMenu means that an unknown id creates nothing to release.
    return nullptr;
  }
  PltMenu bar = PLT_CreateMenu();
  int pos = 0;
  SYS_BuildLevel(bar, items, count, &pos, 0);
  return bar;
}

void SYS_AttachClassMenu(PltWindow window) {
  // A window that already has a menu keeps it, so a repeated call does not build a second one.
  if (window && !PLT_GetMenu(window)) PLT_SetMenu(window, SYS_LoadMenu(SYS_MENU_MAIN));
}
