// The system file "Sys.sav": what belongs to the player rather than to one
// saved game. The whole file is held in memory; every change is on disk at
// once. Layout, little-endian, 643540 bytes:
//   0       640000  read-text bits: 10 blocks x 1000 rows x 64 bytes
//   640000  1250    CG-seen bits, group 0
//   641250  1250    CG-seen bits, group 1
//   642500  16      scene-replay unlock bytes
//   642516  1024    256 persistent variables, int32 each
// Bit i of an area is bit i % 8 of its byte i / 8.
#pragma once
#include <cstdint>

enum {
  SAV_TEXT_BYTES = 640000,
  SAV_ROW_BYTES = 64,
  SAV_TEXTS_PER_ROW = 512,
  SAV_CG_BYTES = 1250,
  SAV_CG_GROUPS = 2,
  SAV_SCENES = 16,
  SAV_VARS = 256,
  SAV_OFFSET_TEXT = 0,
  SAV_OFFSET_CG = 640000,
  SAV_OFFSET_SCENE = 642500,
  SAV_OFFSET_VARS = 642516,
  SAV_FILE_BYTES = 643540,
};

// The four parts of the file, in file order.
enum { SAV_PART_TEXT = 0, SAV_PART_CG = 1, SAV_PART_SCENE = 2, SAV_PART_VARS = 3, SAV_PARTS = 4 };

extern uint8_t g_ReadTextBits[SAV_TEXT_BYTES];
extern uint8_t g_CgSeenBits[SAV_CG_GROUPS][SAV_CG_BYTES];
extern uint8_t g_SceneFlags[SAV_SCENES];
extern int32_t g_SysVars[SAV_VARS];
extern int32_t g_TextBlock;    // -1 until the first block is set
extern int32_t g_TextRow;
extern int32_t g_PendingText;  // the text being shown; -1 none

// The file's name.
extern const char* g_SysFileName;

// Start-up loads, in this order.
void SAV_LoadTextReadFlags();
void SAV_LoadCgFlags();
void SAV_LoadSceneFlags();
void SAV_LoadSysVars();

// Read texts. The pending text is marked read when the next text or block
// is set.
void SAV_SetTextBlock(int scenario);
void SAV_SetTextRead(int text);
// 1 when the text being shown has been read before (or a scene replay runs).
int SAV_IsTextRead();

void SAV_SetCgSeen(int group, int n);
int SAV_IsCgSeen(int group, int n);
void SAV_SetSceneFlag(int i);
int SAV_GetSceneFlag(int i);
void SAV_SetSysVar(int i, int32_t v);
int32_t SAV_GetSysVar(int i);

// Writes one changed range of a part (the bytes at offset in the file);
// the whole part when the file does not hold that part as memory does.
void SAV_WriteChange(int part, uint32_t offset, uint32_t length);
// Forgets what the file layer knew of the file (tests restart the game).
void SAV_ResetFileState();
