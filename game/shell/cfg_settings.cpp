// The settings words and the debug block, with their start values.
#include "game/shell/cfg.h"

Settings g_Settings = {
    /* frame_rate */ 60, /* wait */ 2, /* level */ 1, /* ami */ 0,
    /* win_eff */ 1, /* win_bld */ 1, /* win_prm */ 0, /* msg_wait */ 2,
    /* skip_read */ 0, /* msg_font */ 0, /* sound */ 0, /* bgm */ 1,
    /* cd_fade */ 1, /* se */ 1, /* pcm_fmt */ 0, /* auto_mode */ 0,
    /* auto_counter */ 30, /* scene_replay */ 0, /* end_next */ 0,
    /* screen */ 0,
};

DebugSettings g_DebugSettings = {0, 1, {}, {}, {}};

void CFG_SetAutoMode(int on) {
  g_SkipRead = 0;
  g_AutoMode = on;
}
