// Settings: the player's settings words, kept in the settings store of the
// current user (platform/plt_registry.h). Read once at the first logic step,
// written back all together at shutdown.
#pragma once
#include <cstdint>

// The settings words, all signed 32-bit, in this order. Defaults are the
// values at program start. Fields named after their stored value names; the
// four that have names of their own are also reachable as g_FrameRate,
// g_SkipRead, g_AutoMode and g_ScreenMode (references into the record).
struct Settings {
  int32_t frame_rate;    // 60, not stored: logic and render rate of the pacer
  int32_t wait;          // 2: duration multiplier 0, 1, 2 or 4
  int32_t level;         // 1: effect priority (1 effects first, 0 speed first)
  int32_t ami;           // 0: with level 0, dither fades instead of blinds
  int32_t win_eff;       // 1: message-window open/close animation
  int32_t win_bld;       // 1: window background 1 translucent, 0 opaque, 2 mesh
  int32_t win_prm;       // 0: stored and restored, read by nothing else
  int32_t msg_wait;      // 2: text speed 0 to 3
  int32_t skip_read;     // 0, not stored: skipping of read text
  int32_t msg_font;      // 0: font face 0 to 3
  int32_t sound;         // 0: music source, 0 CD audio, else streamed waves
  int32_t bgm;           // 1: background music on
  int32_t cd_fade;       // 1: CD music fades on
  int32_t se;            // 1: sound effects on
  int32_t pcm_fmt;       // 0: output format 0 to 5
  int32_t auto_mode;     // 0, not stored: auto advance
  int32_t auto_counter;  // 30, not stored: the auto mode's step counter
  int32_t scene_replay;  // 0, not stored: a scene is being replayed
  int32_t end_next;      // 0: set when a game ends and returns to the title
  int32_t screen;        // 0: 0 window, 1 full screen
};

extern Settings g_Settings;
inline int32_t& g_FrameRate = g_Settings.frame_rate;
inline int32_t& g_SkipRead = g_Settings.skip_read;
inline int32_t& g_AutoMode = g_Settings.auto_mode;
inline int32_t& g_ScreenMode = g_Settings.screen;
// 1 while a scene replay runs (the title sets it, the read-text test reads it).
inline int32_t& g_SceneReplayMode = g_Settings.scene_replay;

// The 112-byte block stored as "Debug" at shutdown (28 little-endian words),
// never read back.
struct DebugSettings {
  int32_t debug;        // word 0: g_Debug, debug mode on
  int32_t one;          // word 1: 1 from the start
  int32_t reserved[6];  // words 2..7: 0
  int32_t watch[16];    // words 8..23: g_DebugWatch
  int32_t tail[4];      // words 24..27: 0
};
static_assert(sizeof(DebugSettings) == 112, "the Debug block is 112 bytes");

extern DebugSettings g_DebugSettings;
inline int32_t& g_Debug = g_DebugSettings.debug;
inline int32_t (&g_DebugWatch)[16] = g_DebugSettings.watch;

// The key every function below opens (CP932, "\" separated).
extern char g_RegistryPath[256];

// Copies the key path (through "%s") into g_RegistryPath.
void CFG_SetRegistryPath(const char* path);
// 1 written, 0 the write failed, -1 the key cannot be created.
int CFG_WriteDword(const char* name, uint32_t value);
// 0 read (exactly the 4 bytes of a word), other values when missing or
// unreadable, -1 when the key does not open.
int CFG_ReadDword(const char* name, int32_t* out);
// 0 written, the store's error code otherwise, -1 the key cannot be created.
int CFG_WriteBinary(const char* name, const void* data, uint32_t length);
// 0 read, the store's error code otherwise, -1 the key does not open. The
// value's type is not tested.
int CFG_ReadValue(const char* name, void* buffer, uint32_t size);
// Reads the word; when that fails, writes the word's current value.
void CFG_ReadFlag(const char* name, int32_t* word);
// Writes the word.
void CFG_WriteFlag(const char* name, int32_t value);
// Reads the fifteen stored words; a missing value is written with its default.
void CFG_Load();
// Writes "Debug", then the fifteen words.
void CFG_Save();
// g_SkipRead := 0, g_AutoMode := on.
void CFG_SetAutoMode(int on);
