// The system file's contents in memory and their setters and getters:
// read texts by scenario and text number, seen CGs, replay unlocks and the
// persistent variables. Every setter call writes its bytes at once.
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

uint8_t g_ReadTextBits[SAV_TEXT_BYTES];
uint8_t g_CgSeenBits[SAV_CG_GROUPS][SAV_CG_BYTES];
uint8_t g_SceneFlags[SAV_SCENES];
int32_t g_SysVars[SAV_VARS];
int32_t g_TextBlock = -1;
int32_t g_TextRow;
int32_t g_PendingText = -1;

// File offset of the row of the current scenario.
static uint32_t sav_RowOffset() { return (uint32_t)(g_TextBlock * 1000 + g_TextRow) * SAV_ROW_BYTES; }

// Marks the pending text of the current row read and writes its byte. A
// pending text of -1 (or any negative number) is none: nothing is marked,
// and the first byte of the row is written unchanged.
static void sav_MarkPendingRead() {
  uint32_t offset = sav_RowOffset();
  int t = g_PendingText;
  if (t >= 0 && t < SAV_TEXTS_PER_ROW) {
    offset += (uint32_t)t / 8;
    g_ReadTextBits[offset] |= (uint8_t)(1u << (t % 8));
  }
  SAV_WriteChange(SAV_PART_TEXT, offset, 1);
}

void SAV_SetTextBlock(int scenario) {
  if (g_TextBlock >= 0) sav_MarkPendingRead();
  g_PendingText = 0;
  if (scenario < 0 || scenario > 9999) {
    // Outside the stored blocks: no block is current.
    DBG_Log(SJ("シナリオ番号が範囲外です[%d]\n"), scenario);
    g_TextBlock = -1;
    g_TextRow = 0;
    return;
  }
  g_TextBlock = scenario / 1000;
  g_TextRow = scenario % 1000;
}

void SAV_SetTextRead(int text) {
  if (text >= SAV_TEXTS_PER_ROW) {
    DBG_ErrorBox(nullptr, SJ("ちょぉいと文章が多過ぎやしませんか？[%d]"), text);
    return;
  }
  if (g_TextBlock < 0) {
    DBG_ErrorBox(nullptr, SJ("シナリオブロックが、設定されていません？[%d]"), text);
    return;
  }
  if (g_PendingText >= 0) sav_MarkPendingRead();
  g_PendingText = text;
}

int SAV_IsTextRead() {
  int t = g_PendingText;
  if (t >= SAV_TEXTS_PER_ROW) {
    DBG_ErrorBox(nullptr, SJ("ちょぉいとシナリオブロックが多過ぎやしませんか？[%d]"), t);
    return 0;
  }
  if (g_TextBlock < 0 || t < 0) return 0;
  if (g_Settings.scene_replay) return 1;
  return (g_ReadTextBits[sav_RowOffset() + (uint32_t)t / 8] >> (t % 8)) & 1;
}

static bool sav_CgIndex(int group, int n) {
  return group >= 0 && group < SAV_CG_GROUPS && n >= 0 && n < SAV_CG_BYTES * 8;
}

void SAV_SetCgSeen(int group, int n) {
  if (!sav_CgIndex(group, n)) {
    DBG_Log(SJ("CG番号が範囲外です[%d,%d]\n"), group, n);
    return;
  }
  g_CgSeenBits[group][n / 8] |= (uint8_t)(1u << (n % 8));
  SAV_WriteChange(SAV_PART_CG, SAV_OFFSET_CG + (uint32_t)(group * SAV_CG_BYTES + n / 8), 1);
}

int SAV_IsCgSeen(int group, int n) {
  if (!sav_CgIndex(group, n)) {
    DBG_Log(SJ("CG番号が範囲外です[%d,%d]\n"), group, n);
    return 0;
  }
  return (g_CgSeenBits[group][n / 8] >> (n % 8)) & 1;
}

void SAV_SetSceneFlag(int i) {
  if (i < 0 || i >= SAV_SCENES) {
    DBG_Log(SJ("シーン番号が範囲外です[%d]\n"), i);
    return;
  }
  g_SceneFlags[i] = 1;
  SAV_WriteChange(SAV_PART_SCENE, SAV_OFFSET_SCENE + (uint32_t)i, 1);
}

int SAV_GetSceneFlag(int i) {
  if (i < 0 || i >= SAV_SCENES) {
    DBG_Log(SJ("シーン番号が範囲外です[%d]\n"), i);
    return 0;
  }
  return g_SceneFlags[i];
}

void SAV_SetSysVar(int i, int32_t v) {
  if (i < 0 || i >= SAV_VARS) {
    DBG_Log(SJ("変数番号が範囲外です[%d]\n"), i);
    return;
  }
  g_SysVars[i] = v;
  SAV_WriteChange(SAV_PART_VARS, SAV_OFFSET_VARS + (uint32_t)i * 4, 4);
}

int32_t SAV_GetSysVar(int i) {
  if (i < 0 || i >= SAV_VARS) {
    DBG_Log(SJ("変数番号が範囲外です[%d]\n"), i);
    return 0;
  }
  return g_SysVars[i];
}
