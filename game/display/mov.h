// Palette-and-index movies and AVI movies as the display layer sees them.
//
// A palette-and-index movie file ("mov\name"): a 16-byte header (byte 5
// frames per second, byte 6 overlay flag, bytes 8..11 width, 12..15 height),
// the size and flags of the first chunk, then the chunks: each holds one
// frame (a 1024-byte palette B,G,R,x and the width x height indices, raw or
// LZSS-packed) followed by the size and flags of the next chunk. The last
// chunk lacks those 8 bytes: the short read marks the end of the movie.
#pragma once
#include <cstdint>

#include "platform/plt_avi.h"

enum {
  MOV_HANDLES = 32,
  DSP_AVI_BINDINGS = 4,
  MOV_HEADER_SIZE = 16,
  MOV_CHUNK_EXTRA = 1032,   // palette and the next chunk's size and flags
  MOV_PALETTE_SIZE = 1024,
  MOV_MAX_SIDE = 4096,      // larger movies are refused as broken
  MOV_STATE_OPENED = 0,
  MOV_STATE_PLAYING = 1,
  MOV_STATE_ENDED = 3,
};

// One open movie. The file is open while `open` is set.
struct BmpAnimeHandle {
  uint32_t open;
  int32_t fd;
  uint64_t pos;             // file position of the next read
  uint8_t header[MOV_HEADER_SIZE];
  uint32_t width, height;   // from the header
  uint32_t rate;            // frames per second, 1..255
  uint32_t overlay;         // index 255 transparent, no frame skipped
  uint32_t chunkSize;       // size and flags of the next chunk to read
  uint32_t chunkFlags;
  uint8_t* frame;           // one whole chunk: width x height + 1032 bytes
  uint32_t frameCapacity;
  int32_t framesRead;       // since the last start
  int32_t state;            // MOV_STATE_*
  int32_t loops;
  uint32_t startTime;       // clock at the start (ms)
  int32_t toneR, toneG, toneB;
};
extern BmpAnimeHandle g_BmpAnimeHandles[MOV_HANDLES];

// A movie's binding, indexed by its handle: the slot its frames go to
// (-1 straight to the screen), its size and the slot's pixel format.
struct MovieBinding {
  int32_t inUse;
  int32_t slot;
  int32_t width, height;
  int32_t format;
};
extern MovieBinding g_MovieBindings[MOV_HANDLES];

// ---- display-layer operations -------------------------------------------------

// Opens "mov\name" and binds it to a slot (created at the movie's size in
// the format) or to the screen (-1). Returns the handle, -1 when all
// handles are in use, -2 when the file does not open, -3 for a slot
// number outside -1..255.
int DSP_LoadBmpAnime(int slot, int format, const char* name);
// Closes a movie, frees its slot (not for -1) and clears the binding.
void DSP_FreeBmpAnime(int handle);
// restart != 0: from the first frame; 0: continues where it stands.
void DSP_PlayBmpAnime(int handle, int restart, int loops);
int DSP_GetBmpAnimeState(int handle);
int DSP_GetBmpAnimeLoops(int handle);

// ---- movie handles --------------------------------------------------------------

// -1 when all handles are in use, -2 when the file does not open or is no
// movie (the box has been shown).
int MOV_OpenBmpAnime(const char* path);
int MOV_CloseBmpAnime(int handle);
int MOV_CloseAllBmpAnime();
int MOV_Release();
void MOV_GetBmpAnimeSize(int handle, int* width, int* height);
int MOV_GetBmpAnimeState(int handle);
int MOV_GetBmpAnimeLoops(int handle);
// 0 when the handle is not open, else 1.
int MOV_StartBmpAnime(int handle, int state, int loops);
// 1 when it started the movie, 0 when not open or already playing.
int MOV_ContinueBmpAnime(int handle, int loops);
// Decodes the frames due into the target image of the given depth (pixel
// doubled when double is set); returns the state after the update.
int MOV_UpdateBmpAnime(int handle, void* target, int bpp, int doubled);
// Reads n frames (skipping where allowed) and decodes the last one read;
// 0 when the end of the file was reached, else 1.
int MOV_ReadBmpAnimeFrames(int handle, void* target, int bpp, int doubled, int n);
// Decodes the frame in the handle's buffer (length bytes of frame data).
void MOV_DecodeBmpAnimeFrame(int handle, void* target, int bpp, int doubled, uint32_t length);
// The LZSS frame decoders of the four target depths (ImageB, ImageH,
// ImageF, ImageT targets).
void MOV_DecodeLzssFrame_B(int handle, void* target, uint32_t length);
void MOV_DecodeLzssFrame_H(int handle, void* target, int doubled, uint32_t length);
void MOV_DecodeLzssFrame_F(int handle, void* target, int doubled, uint32_t length);
void MOV_DecodeLzssFrame_T(int handle, void* target, int doubled, uint32_t length);

// ---- AVI movies -------------------------------------------------------------------
// Up to four AVI streams are open at once; a binding (index chosen by the
// caller) attaches one to a bitmap slot, whose record then points at the
// decoder's current frame (never copied).

enum { MOV_AVI_STREAMS = 4 };

struct AviStream {
  int32_t inUse;
  int32_t playing;              // 1 playing, 0 stopped
  PltAviFile* file;
  PltAviStreamInfo audioInfo;
  int32_t audioStream;          // stream index, -1 none
  PltAviStreamInfo videoInfo;   // scale, rate and length are used
  int32_t videoStream;          // stream index, -1 none
  PltAviGetFrame* getFrame;     // the frame decompressor
  const uint8_t* pixels;        // the current frame (the decompressor's)
  uint32_t imageSize;
  PltAviFrameFormat format;     // the frame format in use
  PltAviAudioFormat audioFormat;
  int32_t current;              // current frame index
  int32_t lastFetched;          // -1 none yet
  uint32_t startTime;           // clock at the start (ms)
  float msPerFrame;             // scale * 1000 / rate
  uint8_t hasAudio;             // always 0: audio is not played
  uint8_t decoderReady;
};
extern AviStream g_AviStreams[MOV_AVI_STREAMS];

struct AviBinding {
  int32_t inUse;
  int16_t handle;
  int16_t slot;
  int16_t bitCount;
};
extern AviBinding g_AviBindings[DSP_AVI_BINDINGS];
extern const char* g_AviDir;

// Opens "dir\name" (the name alone without a folder), starts it and binds
// its frames to the slot; 1, or 0 when the file does not open.
int DSP_OpenAvi(int binding, int slot, int width, int height, int bitCount, const char* name);
// Closes an AVI binding; its slot is zeroed without freeing the frame.
int DSP_CloseAvi(int binding);
// 1 playing, 0 stopped (ended), -1 not open.
int DSP_GetAviState(int binding);
int DSP_GetAviFrame(int binding);
int DSP_GetAviLength(int binding);
// Advances the AVI streams and rebinds their slots (start of every render).
void DSP_UpdateAvi(int bpp);

// AVI handle 0..3, or -1 (the box has been shown).
int MOV_OpenAvi(const char* path, int width, int height, int bitCount);
int MOV_CloseAvi(int handle);
// 2 format unchanged, 0 opened as asked, 1 opened with the stream's own
// format, -1 failed or no such handle.
int MOV_OpenAviDecoder(int handle, int width, int height, int bitCount, PltAviFrameFormat* out);
// The frame's image size; pixels null and 0 when there is no frame.
uint32_t MOV_GetAviFrameBits(int handle, const uint8_t** pixels, int* width, int* height, int* bitCount);
int MOV_GetAviState(int handle);
int MOV_GetAviFrame(int handle);
int MOV_GetAviLength(int handle);
int MOV_RestartAvi(int handle);
// 0 when the movie has just ended or no frame came back, else 1.
int MOV_AdvanceAvi(int handle);
