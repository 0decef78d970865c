// The command table: for each event command 64 to 245 its name, argument
// types, continue flag, number of optional trailing arguments and handler.
// The assembler and disassembler read the same table.
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"

// name, types ("-" none), continue flag, optional count, handler
const ScrCmdDef g_EventCmdDefs[SCR_CMD_COUNT] = {
    {"BgLoadLegacy", "222222222", 0, 7, SCR_CmdBgLoadLegacy},  // 64
    {"SceneClear", "", 1, 0, SCR_CmdSceneClear},  // 65
    {"BgLoadKeepLegacy", "2222", 0, 2, SCR_CmdBgLoadKeepLegacy},  // 66
    {"BgLoadNegaLegacy", "2222", 0, 2, SCR_CmdBgLoadNegaLegacy},  // 67
    {"BgLoadTimeLegacy", "22222", 0, 2, SCR_CmdBgLoadTimeLegacy},  // 68
    {"CgVLoadLegacy", "222222222", 0, 7, SCR_CmdCgVLoadLegacy},  // 69
    {"CgHLoadLegacy", "222222222", 0, 7, SCR_CmdCgHLoadLegacy},  // 70
    {"BgMoveLegacy", "2222", 0, 0, SCR_CmdBgMove},  // 71
    {"BgMoveRectLegacy", "222222", 0, 0, SCR_CmdBgMoveRect},  // 72
    {"FadeNeutralDefLegacy", "", 0, 0, SCR_CmdFadeNeutralDefLegacy},  // 73
    {"FadeNeutralLegacy", "2", 0, 0, SCR_CmdFadeNeutralLegacy},  // 74
    {"FadeBlackDefLegacy", "", 0, 0, SCR_CmdFadeBlackDefLegacy},  // 75
    {"FadeBlackLegacy", "2", 0, 0, SCR_CmdFadeBlackLegacy},  // 76
    {"FadeColorLegacy", "2222", 0, 0, SCR_CmdFadeColorLegacy},  // 77
    {"PatternFadeNeutralLegacy", "222", 0, 2, SCR_CmdPatternFadeNeutralLegacy},  // 78
    {"PatternFadeBlackLegacy", "222", 0, 2, SCR_CmdPatternFadeBlackLegacy},  // 79
    {"PatternFadeAltLegacy", "222", 0, 2, SCR_CmdPatternFadeAltLegacy},  // 80
    {"PatternFadeWhiteLegacy", "222", 0, 2, SCR_CmdPatternFadeWhiteLegacy},  // 81
    {"QuakeLegacy", "22", 0, 0, SCR_CmdQuakeLegacy},  // 82
    {"TintLegacy", "22222", 0, 0, SCR_CmdTint},  // 83
    {"CharShowLegacy", "2222222", 1, 5, SCR_CmdCharShowLegacy},  // 84
    {"CharHideLegacy", "222", 1, 2, SCR_CmdCharHideLegacy},  // 85
    {"CharPoseLegacy", "22", 1, 0, SCR_CmdCharPose},  // 86
    {"CharMoveLegacy", "22", 1, 0, SCR_CmdCharMove},  // 87
    {"CharLayerLegacy", "22", 1, 0, SCR_CmdCharLayer},  // 88
    {"CharBright", "222", 1, 0, SCR_CmdCharBright},  // 89
    {"CharAlpha", "222", 1, 0, SCR_CmdCharAlpha},  // 90
    {"CharWaitLegacy", "2", 0, 0, SCR_CmdCharWait},  // 91
    {"WindowOpenLegacy", "2", 0, 1, SCR_CmdWindowOpen},  // 92
    {"WindowCloseLegacy", "2", 0, 1, SCR_CmdWindowClose},  // 93
    {"MsgAutoAdvanceLegacy", "2", 1, 0, SCR_CmdMsgAutoAdvance},  // 94
    {"WaitKeyLegacy", "", 0, 0, SCR_CmdWaitKey},  // 95
    {"BgmPlayLegacy", "2222", 1, 3, SCR_CmdBgmPlayLegacy},  // 96
    {"BgmStopLegacy", "2", 1, 1, SCR_CmdBgmStopLegacy},  // 97
    {"BgmVolumeLegacy", "22", 1, 0, SCR_CmdBgmVolume},  // 98
    {"BgmWait", "", 0, 0, SCR_CmdBgmWait},  // 99
    {"SePlayLegacy", "22", 1, 1, SCR_CmdSePlayLegacy},  // 100
    {"SeSlotPlayLegacy", "22222", 1, 0, SCR_CmdSeSlotPlay},  // 101
    {"SeSlotStopLegacy", "22", 1, 0, SCR_CmdSeSlotStop},  // 102
    {"SeSlotWait", "2", 0, 0, SCR_CmdSeSlotWait},  // 103
    {"SeSlotVolumeLegacy", "222", 1, 0, SCR_CmdSeSlotVolume},  // 104
    {"SeSlotVolumeWait", "2", 0, 0, SCR_CmdSeSlotVolumeWait},  // 105
    {"RainStartLegacy", "222", 0, 0, SCR_CmdRainStartLegacy},  // 106
    {"RainParamsLegacy", "222", 0, 0, SCR_CmdRainParams},  // 107
    {"RainStopLegacy", "", 0, 0, SCR_CmdRainStopLegacy},  // 108
    {"FlareLegacy", "222", 1, 0, SCR_CmdFlare},  // 109
    {"WaveLegacy", "22", 0, 0, SCR_CmdWaveLegacy},  // 110
    {"WaveOffLegacy", "", 1, 0, SCR_CmdWaveOff},  // 111
    {"FlagSet", "22", 1, 0, SCR_CmdFlagSet},  // 112
    {"FlagGet", "25", 1, 0, SCR_CmdFlagGet},  // 113
    {"PVarSet", "22", 1, 0, SCR_CmdPVarSet},  // 114
    {"PVarGet", "25", 1, 0, SCR_CmdPVarGet},  // 115
    {"ScriptLoad", "3", 0, 0, SCR_CmdScriptLoad},  // 116
    {"GoTitle", "2", 0, 1, SCR_CmdGoTitle},  // 117
    {"CallBlock", "222222222222222", 1, 14, SCR_CmdCallBlock},  // 118
    {"TimeOfDay", "2", 1, 0, SCR_CmdTimeOfDay},  // 119
    {"BgVariant", "2", 1, 0, SCR_CmdBgVariant},  // 120
    {"CharTone", "2", 1, 0, SCR_CmdCharTone},  // 121
    {"ChipRateMode", "2", 1, 0, SCR_CmdChipRateMode},  // 122
    {"ChipTransition", "22", 0, 2, SCR_CmdChipTransition},  // 123
    {"SceneHide", "", 1, 0, SCR_CmdSceneHide},  // 124
    {"SceneShow", "", 1, 0, SCR_CmdSceneShow},  // 125
    {"ChipStage", "22222", 1, 0, SCR_CmdChipStage},  // 126
    {"ChipBgAdd", "2222222222222", 1, 2, SCR_CmdChipBgAdd},  // 127
    {"ChipCamMove", "2222", 1, 0, SCR_CmdChipCamMove},  // 128
    {"ChipCamMoveRel", "2222", 1, 0, SCR_CmdChipCamMoveRel},  // 129
    {"ChipCamVelocity", "222", 1, 0, SCR_CmdChipCamVelocity},  // 130
    {"ChipCamWait", "", 0, 0, SCR_CmdChipCamWait},  // 131
    {"ChipCamVelocityWait", "", 0, 0, SCR_CmdChipCamVelocityWait},  // 132
    {"ChipCharAnimLoad", "22", 1, 0, SCR_CmdChipCharAnimLoad},  // 133
    {"ChipCharAnimFree", "", 1, 0, SCR_CmdChipCharAnimFree},  // 134
    {"ChipCharAdd", "222222", 1, 0, SCR_CmdChipCharAdd},  // 135
    {"ChipCharAnime", "222", 1, 0, SCR_CmdChipCharAnime},  // 136
    {"ChipCharRemove", "2", 1, 0, SCR_CmdChipCharRemove},  // 137
    {"ChipCharBlend", "222", 1, 0, SCR_CmdChipCharBlend},  // 138
    {"ChipCharColor", "2222", 1, 0, SCR_CmdChipCharColor},  // 139
    {"ChipCharMove", "2222", 1, 0, SCR_CmdChipCharMove},  // 140
    {"ChipCharMoveRel", "2222", 1, 0, SCR_CmdChipCharMoveRel},  // 141
    {"ChipCharVelocity", "2222", 1, 0, SCR_CmdChipCharVelocity},  // 142
    {"ChipCharGetPos", "255", 1, 0, SCR_CmdChipCharGetPos},  // 143
    {"ChipCharGetVel", "255", 1, 0, SCR_CmdChipCharGetVel},  // 144
    {"ChipCharCopyPos", "22", 1, 0, SCR_CmdChipCharCopyPos},  // 145
    {"ChipCharMirror", "22", 1, 0, SCR_CmdChipCharMirror},  // 146
    {"ChipCharAnimStart", "2", 1, 0, SCR_CmdChipCharAnimStart},  // 147
    {"ChipCharAnimPlayWait", "22", 0, 1, SCR_CmdChipCharAnimPlayWait},  // 148
    {"ChipCharAnimWait", "22", 0, 1, SCR_CmdChipCharAnimWait},  // 149
    {"ChipCharAnimLoopWait", "22", 0, 1, SCR_CmdChipCharAnimLoopWait},  // 150
    {"ChipCharMoveWait", "2", 0, 0, SCR_CmdChipCharMoveWait},  // 151
    {"BgNone", "", 0, 0, SCR_CmdBgNone},  // 152
    {"BgLoad", "22", 0, 0, SCR_CmdBgLoad},  // 153
    {"BgLoadFull", "2222222", 0, 0, SCR_CmdBgLoadFull},  // 154
    {"CgLoad", "22", 0, 0, SCR_CmdCgLoad},  // 155
    {"CgLoadFull", "2222", 0, 0, SCR_CmdCgLoadFull},  // 156
    {"BgViewPos", "22", 1, 0, SCR_CmdBgViewPos},  // 157
    {"BgViewRect", "2222", 1, 0, SCR_CmdBgViewRect},  // 158
    {"BgMove", "2222", 0, 0, SCR_CmdBgMove},  // 159
    {"BgMoveRect", "222222", 0, 0, SCR_CmdBgMoveRect},  // 160
    {"Letterbox", "2", 1, 0, SCR_CmdLetterbox},  // 161
    {"LetterboxWait", "", 0, 0, SCR_CmdLetterboxWait},  // 162
    {"AutoLetterboxOff", "2", 1, 0, SCR_CmdAutoLetterboxOff},  // 163
    {"FadeNeutral", "22", 0, 1, SCR_CmdFadeNeutral},  // 164
    {"FadeBlack", "22", 0, 1, SCR_CmdFadeBlack},  // 165
    {"FadeColor", "22222", 0, 1, SCR_CmdFadeColor},  // 166
    {"Quake", "2222", 0, 0, SCR_CmdQuake},  // 167
    {"Tint", "22222", 0, 0, SCR_CmdTint},  // 168
    {"CharShow", "22222", 1, 0, SCR_CmdCharShow},  // 169
    {"CharHide", "22", 1, 0, SCR_CmdCharHide},  // 170
    {"CharPose", "22", 1, 0, SCR_CmdCharPose},  // 171
    {"CharMove", "22", 1, 0, SCR_CmdCharMove},  // 172
    {"CharLayer", "22", 1, 0, SCR_CmdCharLayer},  // 173
    {"CharWait", "2", 0, 0, SCR_CmdCharWait},  // 174
    {"TextNumber", "2", 1, 0, SCR_CmdTextNumber},  // 175
    {"WindowOpen", "2", 0, 1, SCR_CmdWindowOpen},  // 176
    {"WindowClose", "2", 0, 1, SCR_CmdWindowClose},  // 177
    {"MsgShow", "238", 0, 0, SCR_CmdMsgShow},  // 178
    {"MsgShowLong", "478", 0, 0, SCR_CmdMsgShowLong},  // 179
    {"MsgShowAt", "22328", 0, 0, SCR_CmdMsgShowAt},  // 180
    {"MsgShowNoWait", "38", 1, 0, SCR_CmdMsgShowNoWait},  // 181
    {"MsgAppend", "23", 0, 0, SCR_CmdMsgAppend},  // 182
    {"MsgAppendLong", "47", 0, 0, SCR_CmdMsgAppendLong},  // 183
    {"MsgAutoAdvance", "2", 0, 0, SCR_CmdMsgAutoAdvance},  // 184
    {"MsgClear", "", 1, 0, SCR_CmdMsgClear},  // 185
    {"WaitKey", "", 0, 0, SCR_CmdWaitKey},  // 186
    {"ChoiceAdd", "3", 1, 0, SCR_CmdChoiceAdd},  // 187
    {"ChoiceAddLabel", "33", 1, 0, SCR_CmdChoiceAddLabel},  // 188
    {"ChoiceRun", "5", 0, 0, SCR_CmdChoiceRun},  // 189
    {"ChoiceRunJump", "", 0, 0, SCR_CmdChoiceRunJump},  // 190
    {"BgmPlay", "22", 1, 0, SCR_CmdBgmPlay},  // 191
    {"BgmPlayChannel", "22222", 1, 0, SCR_CmdBgmPlayChannel},  // 192
    {"BgmStop", "2", 1, 0, SCR_CmdBgmStop},  // 193
    {"BgmStopChannel", "22", 1, 0, SCR_CmdBgmStopChannel},  // 194
    {"BgmVolume", "22", 1, 0, SCR_CmdBgmVolume},  // 195
    {"BgmVolumeChannel", "222", 1, 0, SCR_CmdBgmVolumeChannel},  // 196
    {"SePlay", "2", 1, 0, SCR_CmdSePlay},  // 197
    {"SeSlotPlay", "22222", 1, 0, SCR_CmdSeSlotPlay},  // 198
    {"SeSlotStop", "22", 1, 0, SCR_CmdSeSlotStop},  // 199
    {"SeSlotVolume", "222", 1, 0, SCR_CmdSeSlotVolume},  // 200
    {"RainStart", "2222", 1, 0, SCR_CmdRainStart},  // 201
    {"RainParams", "222", 1, 0, SCR_CmdRainParams},  // 202
    {"RainStop", "", 0, 0, SCR_CmdRainStop},  // 203
    {"Flare", "222", 1, 0, SCR_CmdFlare},  // 204
    {"Wave", "22", 0, 0, SCR_CmdWave},  // 205
    {"WaveOff", "", 1, 0, SCR_CmdWaveOff},  // 206
    {"Wait", "2", 0, 0, SCR_CmdWait},  // 207
    {"PictureLoad", "22322322", 1, 3, SCR_CmdPictureLoad},  // 208
    {"PictureShow", "2222", 1, 0, SCR_CmdPictureShow},  // 209
    {"PrimSprite", "2222", 1, 0, SCR_CmdPrimSprite},  // 210
    {"PictureFree", "2", 1, 0, SCR_CmdPictureFree},  // 211
    {"PictureFreeAll", "", 1, 0, SCR_CmdPictureFreeAll},  // 212
    {"AnimLoad", "23222", 1, 0, SCR_CmdAnimLoad},  // 213
    {"AnimFree", "2", 1, 0, SCR_CmdAnimFree},  // 214
    {"AnimWait", "2", 0, 0, SCR_CmdAnimWait},  // 215
    {"TitleMovie", "", 0, 0, SCR_CmdTitleMovie},  // 216
    {"Ending", "22", 1, 0, SCR_CmdEnding},  // 217
    {"MoviePlay", "22223", 1, 0, SCR_CmdMoviePlay},  // 218
    {"MovieStop", "", 1, 0, SCR_CmdMovieStop},  // 219
    {"MovieWait", "", 0, 0, SCR_CmdMovieWait},  // 220
    {"OpeningMovie", "", 1, 0, SCR_CmdOpeningMovie},  // 221
    {"OpeningMovieWait", "", 0, 0, SCR_CmdOpeningMovieWait},  // 222
    {"SpriteVisible", "22", 1, 0, SCR_CmdSpriteVisible},  // 223
    {"SpriteLayer", "22", 1, 0, SCR_CmdSpriteLayer},  // 224
    {"SpriteBlend", "222", 1, 1, SCR_CmdSpriteBlend},  // 225
    {"SpriteColor", "2222", 1, 2, SCR_CmdSpriteColor},  // 226
    {"SpritePos", "222", 1, 0, SCR_CmdSpritePos},  // 227
    {"SpritePosRect", "2222222", 1, 0, SCR_CmdSpritePosRect},  // 228
    {"SpriteRect", "22222", 1, 0, SCR_CmdSpriteRect},  // 229
    {"SpriteZoom", "2222", 1, 0, SCR_CmdSpriteZoom},  // 230
    {"AutoMode", "2", 1, 0, SCR_CmdAutoMode},  // 231
    {"Chapter", "2", 1, 0, SCR_CmdChapter},  // 232
    {"Nop", "2", 1, 0, SCR_CmdNop},  // 233
    {"ReplayFlag", "2", 1, 0, SCR_CmdReplayFlag},  // 234
    {"ChipCharSeTable", "2222222", 1, 5, SCR_CmdChipCharSeTable},  // 235
    {"ChipCharSeVolume", "2222", 1, 2, SCR_CmdChipCharSeVolume},  // 236
    {"Burst", "222", 0, 3, SCR_CmdBurst},  // 237
    {"GetTime", "5", 1, 0, SCR_CmdGetTime},  // 238
    {"WaitTime", "2", 0, 0, SCR_CmdWaitTime},  // 239
    {"FreeTextArea", "22222", 1, 0, SCR_CmdFreeTextArea},  // 240
    {"FreeTextShow", "23", 0, 0, SCR_CmdFreeTextShow},  // 241
    {"FreeTextClear", "", 1, 0, SCR_CmdFreeTextClear},  // 242
    {"FadeCoversBars", "2", 1, 0, SCR_CmdFadeCoversBars},  // 243
    {"Assign", "52", 1, 0, SCR_CmdAssign},  // 244
    {"SkipDisable", "2", 1, 0, SCR_CmdSkipDisable},  // 245
};

// One row of 17 bytes for each command, row 0 being command 64. Bytes 0 to 14 hold the argument
// types as numbers, 0 meaning no argument; byte 15 is the continue flag and byte 16 the optional
// count. PictureLoad, command 208, is row 144: 2, 2, 3, 2, 2, 3, 2, 2, then zeros, with 1 in byte
// 15 and 3 in byte 16.
uint8_t g_EventArgTypes[SCR_CMD_COUNT][17];
// Indexed by command number minus 64, like the type rows. One handler can stand in several places:
// SCR_CmdBgMove is at 7 for command 71 and at 95 for command 159. Handlers get no parameters and
// fetch their arguments themselves, so a change to a shared one reaches both the legacy and the
// current command.
ScrHandler g_EventHandlers[SCR_CMD_COUNT];
// The names tell commands apart even where the handler is shared, as with BgMoveLegacy and BgMove.
// The pointers refer to the text of the table itself, not to copies, so nothing has to be freed.
const char* g_EventCmdNames[SCR_CMD_COUNT];

// Unpacks the readable table into the three arrays above. It runs while this file's static objects
// are initialised, and the arrays have no initialisers of their own that could overwrite the
// result later. Until then they are all zeros and the handlers null, so a static initialiser in
// another source file must not count on them. Calling it again gives the same contents.
void SCR_InitCommandTable() {
  // The position of a row is its command number: i is command 64 + i, so 0 is BgLoadLegacy and 181
  // is SkipDisable, command 245. Putting in or taking out a row in the middle renumbers every
  // command behind it. The numbers in the row comments are for the reader only; the compiler does
  // not compare them with the position.
  for (int i = 0; i < SCR_CMD_COUNT; ++i) {
    // A reference, so the row is read in place. The definitions are const and remain as they are;
    // only the three unpacked arrays are written.
    const ScrCmdDef& d = g_EventCmdDefs[i];
    // Points at the 17 bytes of this command, so the indexes 15 and 16 below are places within one
    // row and not further commands.
    uint8_t* e = g_EventArgTypes[i];
    // Clears the whole row first, because the next loop stops at the end of the type text and
    // leaves the bytes behind it alone. Those zeros are what marks the unused arguments. At
    // startup the array is zero already; the clearing matters if the function runs again.
    for (int k = 0; k < 17; ++k) e[k] = 0;
    // Turns each digit character into its number, '2' into 2. The slot limit is tested before the
    // character is read. A command without arguments has an empty text and the loop ends at once.
    // In the handlers, types 3 and 4 are read as text, 5 is a slot a result is written to, and 8
    // is the text number given to SAV_SetTextRead. A type that disagrees with its handler is not
    // noticed here, so change the two together.
    for (int k = 0; k < SCR_ARG_SLOTS && d.types[k]; ++k) e[k] = (uint8_t)(d.types[k] - '0');
    // Written after the types, which must therefore fit in the 15 bytes before it; CallBlock fills
    // them all. The flag belongs to the command number and not to the handler:
    // SCR_CmdMsgAutoAdvance has 1 as command 94 and 0 as command 184. Commands that poll and may
    // stay in place for several executions carry 0.
    e[15] = d.cont;
    // Counts from the end of the type text: BgLoadLegacy has nine types and 7 optional, so its
    // first two are required, and CallBlock has fifteen with 14 optional, so only the block is.
    // The handler must cope with each argument that may be missing, either through SCR_ArgOr or by
    // accepting -1. A count of 0 does not rule out a default: BgmPlay requires its second
    // argument, yet SCR_ArgOr still handles it.
    e[16] = d.optional;
    // Taken over as it stands, without a check for null, so each row needs a handler. A command
    // that should do nothing uses one that just advances, as Nop does; without an advance the
    // script would stay on the command.
    g_EventHandlers[i] = d.handler;
    // Stored under the same index as the type row and the handler, so one number finds all three.
    g_EventCmdNames[i] = d.name;
  }
}

// The tables are ready before main runs.
static const int s_CommandTableReady = (SCR_InitCommandTable(), 1);
