// The script machine: ".sdt" files, the one script context, the loader, the
// run loop and the machine instructions (opcodes 0 to 40). Event commands
// (opcodes 64 to 245) go to the dispatcher of scr_cmd.h.
//
// ".sdt" file: u16 'F', u16 'N', u32 length of the whole file, 256 u32 block
// entries (code offset of the block's first instruction plus 1; 0 = none),
// then the code area from offset 1032. Every program address is a byte
// offset into the code area.
#pragma once
#include <cstdint>

enum {
  SCR_BLOCKS = 256,
  SCR_STACK = 512,
  SCR_REGS = 50,
  SCR_HEADER_SIZE = 1032,     // magic, length and block table
  SCR_CONTEXT_BYTES = 3300,   // the context as save files store it
  SCR_NAME_MAX = 254,         // longest script file name a chain accepts
};

enum {
  SCR_STATE_STOPPED = 0,
  SCR_STATE_RUNNING = 1,
  SCR_STATE_FRAME_WAIT = 2,
  SCR_STATE_MS_WAIT = 3,
  SCR_STATE_LOADED = 4,  // loaded by a chain, block 0 not yet started
};

// The context of one running script. The fields up to pad are the stored
// record (3300 bytes in save files, written and read field by field by
// SCR_WriteContext / SCR_ReadContext); the code area's address and size
// live after it and are never stored.
struct ScriptContext {
  int32_t blocks[SCR_BLOCKS];  // block table from the file header (entry + 1; 0 = none)
  int32_t stack[SCR_STACK];    // return addresses of block calls and saved registers
  int32_t regs[SCR_REGS];      // reg0 to reg49
  int32_t pc;                  // code offset of the next instruction
  int32_t sp;                  // stack entries in use
  uint32_t waitCount;          // logic steps counted by a frame wait
  uint32_t waitFrames;         // length of the frame wait (sign-extended 16-bit count)
  uint32_t waitUntil;          // clock deadline of a millisecond wait
  uint32_t code;               // four bytes of the stored record; means nothing in a file
  uint8_t state;               // SCR_STATE_*
  uint8_t pad[3];
  // Not stored:
  uint8_t* codeArea;  // the loaded code area (calloc'd), null when none
  uint32_t codeSize;  // its size in bytes
};

extern ScriptContext g_SystemScript;
extern ScriptContext* g_CurScript;      // the context being run (valid inside SCR_Run)
extern uint8_t* g_CurScriptCode;        // its code area
extern int32_t g_ScriptBlock;           // block being executed, -1 none
extern int32_t g_ScriptPrevBlock;       // block current before the last block call
extern char g_ScriptName[256];          // file name of the last loaded script
extern const char* g_ScriptDir;         // folder and archive stem of scripts ("sdt")

// Loading, starting, stopping.
int SCR_LoadScript(const char* name, ScriptContext* context);
int SCR_StartBlock(ScriptContext* context, int block);
void SCR_Unload(ScriptContext* context);
void SCR_Stop(ScriptContext* context, int noCheck);
// Chains g_CurScript to another file; 1 when block 0 of the new file started.
// On failure the context is left idle with no code and no blocks.
int SCR_LoadAndStart(const char* name);
// One logic step of the context; returns its state after the step.
int SCR_Run(ScriptContext* context);
// Pushes pc + returnOffset, reg0..reg13 := args, enters the block as a
// block call does (used by the event command that calls a block).
void SCR_CallBlockWithArgs(int block, int returnOffset, const int32_t args[14]);

// Stack of the current context. A push onto a full stack or a pop from an
// empty one stops the script with a box (g_ScriptFault set; the push
// returns 0, the pop 0).
int SCR_Push(int32_t value);
int32_t SCR_Pop();

// Operand readers at a code position of the current script. They set the
// fault state (and return 0) when the read passes the end of the code area.
uint16_t SCR_ReadU16(int32_t pos);
int32_t SCR_ReadI32(int32_t pos);
uint8_t SCR_ReadU8(int32_t pos);
// The int32 at pos (immediate) or the register named by the byte there.
int32_t SCR_ReadOperand(int32_t pos, int immediate);
// Register number read from the code: 0..49, anything else stops the script.
int SCR_CheckReg(int reg);

void SCR_RequestResync();

// Faults of a broken script: one box naming the file and the program
// counter (unless quiet: the caller has already shown the case's own
// message), then the script stops. g_ScriptFault stays set until the next
// SCR_Run.
void SCR_Fault(const char* what, int quiet);
extern int32_t g_ScriptFault;

// The machine's arithmetic: 32-bit two's complement, wrapping; x / 0 and
// x % 0 give 0, INT_MIN / -1 gives INT_MIN and INT_MIN % -1 gives 0.
int32_t SCR_Arith(int op, int32_t left, int32_t right);  // op: 0 add 1 sub 2 mul 3 div 4 rem 5 and 6 or 7 xor
// Compare codes 0 <, 1 <=, 2 >, 3 >=, 4 ==, 5 !=; -1 for any other code.
int SCR_Compare(int code, int32_t left, int32_t right);

// Token list of instruction 32 (n bytes at code position pos); sets the
// fault state for a malformed list.
int32_t SCR_EvalTokens(int32_t pos, int n);

// The stored record: exactly SCR_CONTEXT_BYTES bytes, little-endian. Reading
// leaves codeArea and codeSize untouched; a millisecond wait read back
// waits at most 32767 ms from now.
void SCR_WriteContext(const ScriptContext* context, uint8_t* out);
void SCR_ReadContext(ScriptContext* context, const uint8_t* in);

// Expressions (value arguments written as text).
int32_t SCR_EvalBracketExpr(const char* text);
int32_t SCR_EvalExpr(const char* text);

// Hosting by the shell.
void SCR_SetSystemScriptOn(int on);
int SCR_StartGameScript();
int SCR_StartReplayScript(int n);
void SCR_StopSystemScript();
