// The AVI file library: opens AVI files, describes their streams in file
// order from the file's own headers, and hands out decoded video frames
// converted to the depth and size asked for, rows packed:
//   16 bits X1R5G5B5 words, 24 bits B, G, R bytes, 32 bits B, G, R, x bytes.
//
// Row order: frames are delivered upright (row 0 is the top row, as the
// picture is meant to be seen, the same as the ffmpeg program's own
// decode) unless g_PltAviBottomUp is set, which delivers the last row
// first (the order of a bottom-up device-independent bitmap).
#pragma once
#include <cstdint>

// Results of the open (fixed 32-bit codes by which the caller picks its
// message); 0 is success.
enum : int32_t {
  PLT_AVI_OK = 0,
  PLT_AVIERR_BADFORMAT = (int32_t)0x80044066,   // not an AVI file, or broken
  PLT_AVIERR_MEMORY = (int32_t)0x80044067,      // out of memory
  PLT_AVIERR_FILEREAD = (int32_t)0x8004406D,    // read error
  PLT_AVIERR_FILEOPEN = (int32_t)0x8004406F,    // the file does not open
  PLT_AVIERR_NOHANDLER = (int32_t)0x80040154,   // a file of another type
  PLT_AVIERR_GENERIC = (int32_t)0x80004005,     // any other failure
};

constexpr uint32_t PLT_AviFourCC(char a, char b, char c, char d) {
  return (uint32_t)(uint8_t)a | ((uint32_t)(uint8_t)b << 8) | ((uint32_t)(uint8_t)c << 16) |
         ((uint32_t)(uint8_t)d << 24);
}
constexpr uint32_t PLT_AVI_VIDS = PLT_AviFourCC('v', 'i', 'd', 's');
constexpr uint32_t PLT_AVI_AUDS = PLT_AviFourCC('a', 'u', 'd', 's');

struct PltAviFile;
struct PltAviGetFrame;

struct PltAviFileInfo {
  uint32_t streams;
  uint32_t width, height;  // of the main header
  uint32_t length;         // frames of the main header
};

// One stream, from its stream header: type ('vids', 'auds', ...), handler,
// scale, rate (frames per second = rate / scale), start and length.
struct PltAviStreamInfo {
  uint32_t type;
  uint32_t handler;
  uint32_t scale, rate;
  uint32_t start, length;
};

// The first 18 bytes of an audio stream's format.
struct PltAviAudioFormat {
  uint16_t formatTag;  // 1 PCM
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};

// A frame format: the fields of a bitmap information header. The height is
// given as a positive number.
struct PltAviFrameFormat {
  uint32_t size;         // 40
  int32_t width, height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;  // 0 uncompressed
  uint32_t imageSize;
  int32_t xPelsPerMeter, yPelsPerMeter;
  uint32_t clrUsed, clrImportant;
};

extern int g_PltAviBottomUp;

// Opens the file (a game path, looked up like every data file). Returns
// PLT_AVI_OK and the file, or one of the error results.
int32_t PLT_AviFileOpen(const char* path, PltAviFile** out);
void PLT_AviFileRelease(PltAviFile* file);
int32_t PLT_AviFileInfo(PltAviFile* file, PltAviFileInfo* info);
// 0 and the information of stream `index` (file order), non-zero when
// there is no such stream.
int32_t PLT_AviStreamInfo(PltAviFile* file, uint32_t index, PltAviStreamInfo* info);
int32_t PLT_AviReadAudioFormat(PltAviFile* file, uint32_t index, PltAviAudioFormat* format);
// The video stream's own format (its coded width, height and bit count).
int32_t PLT_AviReadVideoFormat(PltAviFile* file, uint32_t index, PltAviFrameFormat* format);

// A frame decompressor for a video stream delivering frames of the format
// asked for (16, 24 or 32 bits, uncompressed, any positive size); null when
// it cannot.
PltAviGetFrame* PLT_AviGetFrameOpen(PltAviFile* file, uint32_t index, const PltAviFrameFormat* want);
// Frame `frame` of the stream (a seek to the key frame before it when it
// is not the next one); the pixels stay valid until the next call on this
// decompressor or its close. Null when the frame cannot be had.
const uint8_t* PLT_AviGetFrame(PltAviGetFrame* getFrame, int32_t frame, uint32_t* imageSize);
void PLT_AviGetFrameClose(PltAviGetFrame* getFrame);
