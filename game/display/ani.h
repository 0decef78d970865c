// Animations: ".ani" files of frames (sequences) made of parts cut from
// pictures, run by a small frame script, kept in 256 animation slots; the
// pictures are shared through a 256-entry image cache with reference
// counts. The shell steps them once per logic step, the render pass draws
// them as sprites of kind 1.
//
// The ".ani" file (little-endian):
//   0   "MINA"
//   4   4 bytes not read
//   8   the first 44 bytes of AniSlot (rate, the initial run state, S, L, N)
//   52  S times: one AniSequence (24 bytes), then its parts (40 bytes each)
//   then (L + 1) script words of 4 bytes, the last one an end word
//   then N picture names, each ending with a NUL byte
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/display/dsp.h"

enum {
  ANI_SLOTS = 256,
  ANI_IMAGES = 256,
  ANI_HEADERS = 64,
  ANI_MAX_PICTURES = 32,
  ANI_LOOP_DEPTH = 16,
  ANI_FILE_HEADER = 52,
  ANI_SEQUENCE_SIZE = 24,
  ANI_PART_SIZE = 40,
  // Script words one run (or one look-ahead) may execute; a script that
  // gets no further within them (a loop of words that spend no time, an
  // unknown word) ends the step's run there, its play state untouched,
  // and is logged once per load.
  ANI_SCRIPT_BOUND = 65536,
  // Script words.
  ANI_OP_END = 0,
  ANI_OP_SHOW = 1,
  ANI_OP_LOOP = 2,
  ANI_OP_NEXT = 3,
  // A reference count that reaches this value pins the picture until the
  // whole cache is emptied.
  ANI_COUNT_PINNED = 255,
};

struct AniOp {
  uint8_t op, a, b, c;
};

// One piece of a frame, 40 bytes in file and memory.
struct AniPart {
  uint8_t enabled;
  uint8_t toneR, toneG, toneB;
  uint8_t picture;      // index into the slot's imageIndex
  uint8_t reserved0;
  uint16_t mode;
  uint16_t amount;
  uint8_t reserved1[2];
  uint32_t flags;       // 0x10 mirror, 0x20 flip
  uint8_t scaleOn;
  uint8_t reserved2;
  int16_t scale;        // percent
  int32_t key;
  int16_t sx, sy, sw, sh;
  int16_t dx, dy;
  uint8_t reserved3[4];
};

// One frame: 24 bytes from the file, then the pointer to its parts.
struct AniSequence {
  uint8_t enabled;
  uint8_t toneR, toneG, toneB;
  uint16_t mode;
  uint16_t amount;
  uint32_t flags;
  uint8_t scaleOn;
  uint8_t reserved0;
  int16_t scale;
  uint8_t reserved1[4];
  uint32_t partCount;
  AniPart* parts;
};

// One animation slot; its first 44 bytes have the layout of bytes 8..51 of
// the file.
struct AniSlot {
  uint8_t inUse;
  uint8_t rate;         // script ticks per second
  uint8_t loopDepth;
  uint8_t loopCounters[ANI_LOOP_DEPTH];
  uint8_t reserved;
  int32_t ticks;        // ticks spent in the current show word
  int32_t pc;           // index of the current script word
  int32_t time;         // unspent time, hundredths of a tick
  uint32_t sequenceCount;
  uint32_t scriptLength;  // words, the closing end word not counted
  uint32_t imageCount;
  AniSequence* sequences;
  AniOp* script;
  int16_t imageIndex[ANI_MAX_PICTURES];  // cache entry, -1 none
  int32_t nextPc;
  int32_t lookAhead;
  int32_t playing;
  int32_t hold;
  int32_t repeat;
  uint8_t breakRequest;
  uint8_t stopState;    // 0 none, 1 requested, 2 reached
  uint8_t event;
  uint8_t stuckLogged;  // the script's stall has been logged
};

// One image-cache entry.
struct AniImage {
  ImageSlot image;
  uint8_t count;
  char* name;
  uint8_t keep;
};

// One header-cache entry.
struct AniHeaderEntry {
  AniSlot header;
  char* name;
  uint8_t used;
};

extern AniSlot g_AniSlots[ANI_SLOTS];
extern AniImage g_AniImages[ANI_IMAGES];
extern AniHeaderEntry g_AniHeaderCache[ANI_HEADERS];

// ---- files and the image cache ------------------------------------------------

int DSP_LoadAni(int slot, const char* file, const char* curve, int intensity, int key);
int DSP_PreloadAni(const char* file, const char* curve, int intensity);
int DSP_FreeAni(int slot);
void DSP_FreeAniCache();

int ANI_LoadFile(int slot, const char* file, const char* curve, int intensity);
int ANI_LoadBmp(int slot, const char* file, const char* curve, int intensity, int key);
int ANI_PreloadFile(const char* file, const char* curve, int intensity);
// Frees one animation slot and releases its pictures; returns 1.
int ANI_FreeSlot(int slot);

// Checks an ".ani" file in memory and builds its sequences, parts and
// script into *out (zeroed first). Returns 1 and the offset of the picture
// names; 0 for a file that is not one or overruns its own length, with
// nothing allocated.
int ANI_ParseFile(AniSlot* out, const uint8_t* file, size_t size, size_t* namesAt);
// Frees the sequences, parts and script of a record (not its pictures).
void ANI_FreeRecords(AniSlot* a);

int ANI_GetImage(const char* name, const char* curve, int intensity);
int ANI_LoadImage(ImageSlot* record, const char* name, const char* curve, int intensity);
void ANI_FreeImageRecord(ImageSlot* record);
// Empties the whole image cache.
void ANI_FreeAllImages();

void ANI_CacheHeader(AniSlot* header, const char* name);
int ANI_FindCached(const char* name);
int ANI_FreeCached(int entry);
// Frees the cache of parsed animation headers.
void ANI_FreeAllCached();

// ---- playback ---------------------------------------------------------------------

// Advances every running animation by one logic step at the frame rate.
void ANI_StepAll(int frameRate);
// Runs a slot's script until its time is spent; 0 when the run was cut
// short (a word the machine does not know, or the word bound).
int ANI_RunScript(AniOp* script, int32_t* ticks, int32_t* pc, int32_t* time, uint8_t* loopDepth,
                  uint8_t* loopCounters, AniSlot* slot);
// Runs copies of the state forward to the next show word; 0 when it found
// none within the word bound.
int ANI_PeekScript(AniOp* script, int32_t* ticks, int32_t* pc, uint8_t* loopDepth, uint8_t* loopCounters);

int ANI_Play(int slot, int playing, int hold, int repeat, int lookAhead);
int ANI_SetRepeat(int slot, int hold, int repeat);
int ANI_BreakLoop(int slot);
int ANI_RequestStop(int slot);
int ANI_GetStopState(int slot);
int ANI_IsPlaying(int slot);
// playing := flag on an animation slot in use (its sprite shown or hidden).
void ANI_SetPlaying(int slot, int flag);
int ANI_TakeEvent(int slot);

int DSP_PlayAni(int slot, int hold, int repeat, int lookAhead);
int DSP_SetAniRepeat(int slot, int hold, int repeat);
int DSP_BreakAniLoop(int slot);
int DSP_RequestAniStop(int slot);
int DSP_GetAniStopState(int slot);
int DSP_IsAniPlaying(int slot);
int DSP_TakeAniEvent(int slot);

// ---- drawing -------------------------------------------------------------------------

// What the sprite hands to every part of a frame.
struct AniDrawParam {
  int32_t x, y;
  int32_t r, g, b;
  const ClipArea* clip;
  uint32_t blend;
  uint32_t flags;
};

void ANI_Draw(void* target, int bpp, int slot, int x, int y, int r, int g, int b, const ClipArea* clip,
              uint32_t blend, uint32_t flags, int zoom);
void ANI_DrawFrame(ImageSlot* target, AniSequence* seq, int slot, const AniDrawParam* p);
void ANI_DrawPart(ImageSlot* target, AniPart* part, AniSequence* seq, int slot, const AniDrawParam* p);
// Draws one animation sprite for the render pass; returns 1.
int DSP_DrawAniSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp);
int DSP_SetAniSprite(int sprite, int slot, int layer, int visible, int hold, int repeat, int lookAhead);
