// Saved games: one fixed record of 5456 bytes per slot, "save_%02d.sav"
// (slots 0..9; "save___.sav" for a negative slot), little-endian, no
// padding between fields:
//   0     4     format word: 1 (the snapshot carries the background colour)
//   4     4     chapter 0..6
//   8     16    local time of the save: year, month, day of week, day, hour,
//               minute, second, milliseconds (eight 16-bit words)
//   24    3300  the script context (its 4-byte code field means nothing)
//   3324  16    name of the loaded script, zero-filled
//   3340  4     current block index
//   3344  4     previous block index
//   3348  1024  the 256 event flags
//   4372  1084  the scene snapshot (sav_snapshot.h)
// Records are built and read field by field, never by copying structures,
// and written whole through the atomic file replace: a failed write keeps
// the old file. A record is checked before anything of the running game is
// touched (SAV_CheckRecord).
#pragma once
#include <cstddef>
#include <cstdint>

struct SceneSnapshot;

enum {
  SAV_RECORD_BYTES = 5456,
  SAV_HEADER_BYTES = 24,
  SAV_OFF_FORMAT = 0,
  SAV_OFF_CHAPTER = 4,
  SAV_OFF_TIME = 8,
  SAV_OFF_CONTEXT = 24,
  SAV_OFF_NAME = 3324,
  SAV_NAME_BYTES = 16,
  SAV_OFF_BLOCK = 3340,
  SAV_OFF_PREV_BLOCK = 3344,
  SAV_OFF_FLAGS = 3348,
  SAV_OFF_SNAPSHOT = 4372,
  SAV_SNAPSHOT_BYTES = 1084,
  SAV_SLOTS = 10,
  SAV_CHAPTERS = 7,
  SAV_LINE_BYTES = 30,  // a slot line: "　" title(10) "　" "yyyy/mm/dd hh:mm"
  SAV_LINE_MAX = 64,    // room for a slot line whatever its header holds
  SAV_MAX_TEXT_BLOCK = 9999,
};

// "save_%02d.sav" of the slot, "save___.sav" for a negative one (out: 16 bytes).
void SAV_SaveName(int slot, char* out, size_t size);

// The record of the running game (chapter, the local time now, script,
// flags, the scene snapshot).
void SAV_BuildRecord(uint8_t* out);
// Builds and writes the slot's record; 1 written. A failure shows
// "ファイルが開けないにょ[%s]" with the file name and leaves the old file.
int SAV_WriteSave(int slot);
int AVG_SaveGame(int slot);

// Checks a record (size bytes read) before it is used: 1 when it may be
// restored. checkPc 1 also checks that a running or waiting script's pc
// lies inside the named script's code. On refusal *why (when given) names
// the failed check.
int SAV_CheckRecord(const uint8_t* record, uint32_t size, int checkPc, const char** why);
// The first run of digits of a script name as a number, stopping at
// SAV_MAX_TEXT_BLOCK + 1 (a longer run is too big); 0 without digits.
int SAV_NameDigits(const char* name, size_t size);

// Reads the slot's record, checks it and restores the game from it: 1
// restored. A record that fails a check shows the box once, logs the
// check and changes nothing (0); a script that then fails to load shows
// only the loader's box (0, the script stopped).
int SAV_ReadSave(int slot);
// Reads and checks the slot's record as SAV_ReadSave does (the same box on
// refusal) without restoring anything: 1 when a load would go through.
int SAV_CheckSave(int slot);
// Restores the game from a record that passed SAV_CheckRecord; 1 when the
// named script loaded.
int SAV_RestoreRecord(const uint8_t* record);

// The slot's line for the save and load screen (out: SAV_LINE_MAX bytes):
// 1 for a file that passes the checks (pc aside); 0 otherwise, with the
// header's line when its 24 bytes were read, else the empty-slot line.
int SAV_GetSlotLine(int slot, char* out);
// The line of a header: "　%-10s　%04d/%02d/%02d %02d:%02d".
void SAV_FormatSlotLine(const uint8_t* header, char* out);
// The chapter's ten-byte title; a placeholder outside 0..6.
const char* SAV_ChapterTitle(int chapter);
const char* SAV_EmptySlotLine();

// The scene snapshot to and from its 1084 stored bytes.
void SAV_PutSnapshot(const SceneSnapshot* s, uint8_t* out);
void SAV_GetSnapshot(SceneSnapshot* s, const uint8_t* in);
// Fills the snapshot from the running scene.
void AVG_SaveSceneState(SceneSnapshot* out);
// Rebuilds the scene from a snapshot (format word 0: neutral background colour).
void AVG_LoadSceneState(SceneSnapshot s, int format);
