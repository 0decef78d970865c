// Loading the settings at the first logic step and saving them at shutdown,
// and the two colour-depth warning flags read and written when needed.
#include "game/shell/cfg.h"
#include "platform/plt_text.h"

static const char* cfg_ConfigKey() { return SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"); }

struct CfgStoredWord {
  const char* name;
  int32_t* word;
};

// The fifteen stored words, in the order they are read and written.
static const CfgStoredWord g_StoredWords[15] = {
    {"screen", &g_Settings.screen},     {"wait", &g_Settings.wait},         {"level", &g_Settings.level},
    {"ami", &g_Settings.ami},           {"win_eff", &g_Settings.win_eff},   {"win_bld", &g_Settings.win_bld},
    {"win_prm", &g_Settings.win_prm},   {"msg_wait", &g_Settings.msg_wait}, {"msg_font", &g_Settings.msg_font},
    {"sound", &g_Settings.sound},       {"bgm", &g_Settings.bgm},           {"cd_fade", &g_Settings.cd_fade},
    {"se", &g_Settings.se},             {"pcm_fmt", &g_Settings.pcm_fmt},   {"end_next", &g_Settings.end_next},
};

void CFG_ReadFlag(const char* name, int32_t* word) {
  CFG_SetRegistryPath(cfg_ConfigKey());
  if (CFG_ReadDword(name, word) != 0) CFG_WriteDword(name, (uint32_t)*word);
}

void CFG_WriteFlag(const char* name, int32_t value) {
  CFG_SetRegistryPath(cfg_ConfigKey());
  CFG_WriteDword(name, (uint32_t)value);
}

void CFG_Load() {
  CFG_SetRegistryPath(cfg_ConfigKey());
  // No range test: a stored value reaches the game as it is.
  for (const CfgStoredWord& w : g_StoredWords)
    if (CFG_ReadDword(w.name, w.word) != 0) CFG_WriteDword(w.name, (uint32_t)*w.word);
}

void CFG_Save() {
  CFG_SetRegistryPath(cfg_ConfigKey());
  uint8_t block[sizeof(DebugSettings)];
  const int32_t* words = &g_DebugSettings.debug;
  for (size_t i = 0; i < sizeof(DebugSettings) / 4; ++i) {
    uint32_t v = (uint32_t)words[i];
    block[i * 4] = (uint8_t)v;
    block[i * 4 + 1] = (uint8_t)(v >> 8);
    block[i * 4 + 2] = (uint8_t)(v >> 16);
    block[i * 4 + 3] = (uint8_t)(v >> 24);
  }
  CFG_WriteBinary("Debug", block, sizeof block);
  for (const CfgStoredWord& w : g_StoredWords) CFG_WriteDword(w.name, (uint32_t)*w.word);
}
