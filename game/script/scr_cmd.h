// Event commands (opcodes 64 to 245): the command table with each
// command's argument types and continue flag, the argument decoder, the
// started flags of waiting commands and the handlers.
//
// Argument types: 0 end, 1 byte, 2 value (prefix 0 register, 2 expression
// text, else immediate int32), 3 text with a one-byte length, 4 text with a
// 16-bit length, 5 output register, 6 condition, 7 unsigned byte, 8 16-bit
// unsigned number; 9 and above are invalid.
#pragma once
#include <cstdint>

enum {
  SCR_CMD_FIRST = 64,
  SCR_CMD_LAST = 245,
  SCR_CMD_COUNT = SCR_CMD_LAST - SCR_CMD_FIRST + 1,  // 182
  SCR_ARG_SLOTS = 15,
  SCR_TEXT_MAX = 1023,  // longest text argument
  SCR_EXPR_MAX = 255,   // longest expression text
};

enum {
  SCR_ARG_END = 0,
  SCR_ARG_BYTE = 1,
  SCR_ARG_VALUE = 2,
  SCR_ARG_TEXT = 3,
  SCR_ARG_LONGTEXT = 4,
  SCR_ARG_OUT = 5,
  SCR_ARG_COND = 6,
  SCR_ARG_UBYTE = 7,
  SCR_ARG_WORD = 8,
};

// Value-argument prefixes.
enum { SCR_VAL_REG = 0, SCR_VAL_IMM = 1, SCR_VAL_EXPR = 2 };

struct ArgSlot {
  char text[1024];  // type 3 or 4
  int32_t value;    // every other type
  int32_t result;   // set by a handler for a type 5 argument
};

typedef void (*ScrHandler)();

// One entry per opcode 64..245: bytes 0..14 the argument types (first 0
// ends), byte 15 the continue flag, byte 16 the optional trailing count.
extern uint8_t g_EventArgTypes[SCR_CMD_COUNT][17];
extern ScrHandler g_EventHandlers[SCR_CMD_COUNT];
// Command names without the SCR_Cmd prefix (the assembler's mnemonics).
extern const char* g_EventCmdNames[SCR_CMD_COUNT];

extern ArgSlot g_ArgSlots[SCR_ARG_SLOTS];
extern uint8_t g_StartedFlags[246];
extern int32_t g_CmdLength;   // length of the command being executed
extern int32_t g_CurOpcode;   // its opcode
extern int32_t g_EventFlags[256];

// Executes the event command at pc of g_CurScript; returns its continue flag.
int SCR_ExecEventCommand(int op);
// Decodes the arguments of op at pc; returns the instruction length.
int SCR_DecodeArgs(int op);
void SCR_StoreOutputArgs(int op);
void SCR_ClearStartedFlags();
void SCR_ClearEventFlags();

// Argument readers; each advances *offset (relative to pc) past what it read.
int32_t SCR_ReadValueArg(int32_t* offset);
int32_t SCR_EvalExprArg(const char* text);
int32_t SCR_ReadByteArg(int32_t* offset);
int32_t SCR_ReadWordArg(int32_t* offset);
void SCR_ReadString8Arg(int32_t* offset, char* out);
void SCR_ReadString16Arg(int32_t* offset, char* out);

// Handler protocol. SCR_Advance moves pc past the command. SCR_BeginWait
// returns 1 on the first execution of a start-and-wait command (setting its
// started flag), SCR_EndWait clears the flag and advances. SCR_StartedFlag
// is the flag a command uses (190 uses the one of 189).
void SCR_Advance();
int SCR_BeginWait();
void SCR_EndWait();
uint8_t* SCR_StartedFlag(int op);
// Stand-ins of commands whose operations are not built yet: an act that
// completes at once, and a start-and-wait whose action is over at once.
void SCR_StandIn();
void SCR_StandInWait();
int SCR_Arg(int slot);           // g_ArgSlots[slot].value
int SCR_ArgOr(int slot, int def);  // the value, or def when it is -1

// Flow, flags, variables and time.
void SCR_LoadMemoScript(const char* text);
void SCR_CmdFlagSet();
void SCR_CmdFlagGet();
void SCR_CmdPVarSet();
void SCR_CmdPVarGet();
void SCR_CmdScriptLoad();
void SCR_CmdGoTitle();
void SCR_CmdCallBlock();
void SCR_CmdAutoMode();
void SCR_CmdChapter();
void SCR_CmdNop();
void SCR_CmdReplayFlag();
void SCR_CmdGetTime();
void SCR_CmdWaitTime();
void SCR_CmdAssign();
void SCR_CmdSkipDisable();

// Backgrounds, fades and characters.
void SCR_CmdBgLoadLegacy();
void SCR_CmdSceneClear();
void SCR_CmdBgLoadKeepLegacy();
void SCR_CmdBgLoadNegaLegacy();
void SCR_CmdBgLoadTimeLegacy();
void SCR_CmdCgVLoadLegacy();
void SCR_CmdCgHLoadLegacy();
void SCR_CmdFadeNeutralDefLegacy();
void SCR_CmdFadeNeutralLegacy();
void SCR_CmdFadeBlackDefLegacy();
void SCR_CmdFadeBlackLegacy();
void SCR_CmdFadeColorLegacy();
void SCR_CmdPatternFadeNeutralLegacy();
void SCR_CmdPatternFadeBlackLegacy();
void SCR_CmdPatternFadeAltLegacy();
void SCR_CmdPatternFadeWhiteLegacy();
void SCR_CmdQuakeLegacy();
void SCR_CmdCharShowLegacy();
void SCR_CmdCharHideLegacy();
void SCR_CmdCharBright();
void SCR_CmdCharAlpha();
void SCR_CmdTimeOfDay();
void SCR_CmdBgVariant();
void SCR_CmdCharTone();
void SCR_CmdSceneHide();
void SCR_CmdSceneShow();
void SCR_CmdBgNone();
void SCR_CmdBgLoad();
void SCR_CmdBgLoadFull();
void SCR_CmdCgLoad();
void SCR_CmdCgLoadFull();
void SCR_CmdBgViewPos();
void SCR_CmdBgViewRect();
void SCR_CmdBgMove();
void SCR_CmdBgMoveRect();
void SCR_CmdLetterbox();
void SCR_CmdLetterboxWait();
void SCR_CmdAutoLetterboxOff();
void SCR_CmdFadeNeutral();
void SCR_CmdFadeBlack();
void SCR_CmdFadeColor();
void SCR_CmdQuake();
void SCR_CmdTint();
void SCR_CmdCharShow();
void SCR_CmdCharHide();
void SCR_CmdCharPose();
void SCR_CmdCharMove();
void SCR_CmdCharLayer();
void SCR_CmdCharWait();
void SCR_CmdFadeCoversBars();

// Messages and choices.
void SCR_CmdTextNumber();
void SCR_CmdWindowOpen();
void SCR_CmdWindowClose();
void SCR_CmdMsgShow();
void SCR_CmdMsgShowLong();
void SCR_CmdMsgShowAt();
void SCR_CmdMsgShowNoWait();
void SCR_CmdMsgAppend();
void SCR_CmdMsgAppendLong();
void SCR_CmdMsgAutoAdvance();
void SCR_CmdMsgClear();
void SCR_CmdWaitKey();
void SCR_CmdChoiceAdd();
void SCR_CmdChoiceAddLabel();
void SCR_CmdChoiceRun();
void SCR_CmdChoiceRunJump();
void SCR_CmdFreeTextArea();
void SCR_CmdFreeTextShow();
void SCR_CmdFreeTextClear();

// Sound.
void SCR_CmdBgmPlayLegacy();
void SCR_CmdBgmStopLegacy();
void SCR_CmdBgmWait();
void SCR_CmdSePlayLegacy();
void SCR_CmdSeSlotWait();
void SCR_CmdSeSlotVolumeWait();
void SCR_CmdBgmPlay();
void SCR_CmdBgmPlayChannel();
void SCR_CmdBgmStop();
void SCR_CmdBgmStopChannel();
void SCR_CmdBgmVolume();
void SCR_CmdBgmVolumeChannel();
void SCR_CmdSePlay();
void SCR_CmdSeSlotPlay();
void SCR_CmdSeSlotStop();
void SCR_CmdSeSlotVolume();

// Pictures, animations, movies, effects, waits and credits.
void SCR_CmdRainStartLegacy();
void SCR_CmdRainStopLegacy();
void SCR_CmdWaveLegacy();
void SCR_CmdRainStart();
void SCR_CmdRainParams();
void SCR_CmdRainStop();
void SCR_CmdFlare();
void SCR_CmdWave();
void SCR_CmdWaveOff();
void SCR_CmdWait();
void SCR_CmdPictureLoad();
void SCR_CmdPictureShow();
void SCR_CmdPrimSprite();
void SCR_CmdPictureFree();
void SCR_CmdPictureFreeAll();
void SCR_CmdAnimLoad();
void SCR_CmdAnimFree();
void SCR_CmdAnimWait();
void SCR_CmdTitleMovie();
void SCR_CmdEnding();
void SCR_CmdMoviePlay();
void SCR_CmdMovieStop();
void SCR_CmdMovieWait();
void SCR_CmdOpeningMovie();
void SCR_CmdOpeningMovieWait();
void SCR_CmdSpriteVisible();
void SCR_CmdSpriteLayer();
void SCR_CmdSpriteBlend();
void SCR_CmdSpriteColor();
void SCR_CmdSpritePos();
void SCR_CmdSpritePosRect();
void SCR_CmdSpriteRect();
void SCR_CmdSpriteZoom();
void SCR_CmdBurst();

// Chip theatre.
void SCR_CmdChipRateMode();
void SCR_CmdChipTransition();
void SCR_CmdChipStage();
void SCR_CmdChipBgAdd();
void SCR_CmdChipCamMove();
void SCR_CmdChipCamMoveRel();
void SCR_CmdChipCamVelocity();
void SCR_CmdChipCamWait();
void SCR_CmdChipCamVelocityWait();
void SCR_CmdChipCharAnimLoad();
void SCR_CmdChipCharAnimFree();
void SCR_CmdChipCharAdd();
void SCR_CmdChipCharAnime();
void SCR_CmdChipCharRemove();
void SCR_CmdChipCharBlend();
void SCR_CmdChipCharColor();
void SCR_CmdChipCharMove();
void SCR_CmdChipCharMoveRel();
void SCR_CmdChipCharVelocity();
void SCR_CmdChipCharGetPos();
void SCR_CmdChipCharGetVel();
void SCR_CmdChipCharCopyPos();
void SCR_CmdChipCharMirror();
void SCR_CmdChipCharAnimStart();
void SCR_CmdChipCharAnimPlayWait();
void SCR_CmdChipCharAnimWait();
void SCR_CmdChipCharAnimLoopWait();
void SCR_CmdChipCharMoveWait();
void SCR_CmdChipCharSeTable();
void SCR_CmdChipCharSeVolume();
