// The buffered RIFF file routines: chunk walks over the layouts wave files
// come in, buffered and direct reads against plain ones, and the names the
// music library serves them under.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "bgmlink/bgm_mmio.h"
#include "platform/plt_mmio.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/wav_writer.h"

namespace {

// Builds small wave files in memory, writes them to a temporary folder and checks what the file
// routines report about them. A table of layouts drives the main walk: descend into RIFF, find
// fmt, ascend, go back to the first chunk and find data. Further tests drop the parent bound, step
// over padding, provoke errors, and compare a buffered handle with an unbuffered one under the
// same random operations. The last two walk the buffer by pointer and call the routines through
// the shared library. The fmt chunk here takes 24 bytes: an 8-byte header and a 16-byte body.
const std::string kFmt = WavTest_Chunk("fmt ", WavTest_FmtBody(1, 2, 44100, 16));
// Ten stereo 16-bit frames make 40 bytes of samples, 48 with the header.
const std::string kData = WavTest_Chunk("data", WavTest_IndexPcm(10, 2, 16));

// One file image and what the walk should find in it. A size of 0 marks a chunk that the search
// must miss, and its offset is then not checked.
struct Layout {
  const char* name;
  std::string file;
  // Expected: the fmt chunk's data offset and size (0: not found), the data
  // chunk's (0: 265 from the search inside RIFF).
  uint32_t fmtOffset, fmtSize;
  uint32_t dataOffset, dataSize;
};

std::vector<Layout> Layouts() {
  std::string list = WavTest_Group("LIST", "INFO", WavTest_Chunk("INAM", std::string("name\0", 5)));
  std::string odd = WavTest_Chunk("junk", "abc");
  std::vector<Layout> v;
  // RIFF header 12 bytes, then chunks.
  v.push_back({"list before fmt", WavTest_Group("RIFF", "WAVE", list + kFmt + kData), 12 + (uint32_t)list.size() + 8,
               16, 12 + (uint32_t)(list.size() + kFmt.size()) + 8, 40});
  // The 3-byte chunk fills 12 bytes: 8 of header, 3 of data and 1 of padding. The samples
  // therefore start at 12 + 24 + 12 + 8 = 56; a walk that ignored the pad would look for the data
  // header one byte early.
  v.push_back({"odd chunk and its pad", WavTest_Group("RIFF", "WAVE", kFmt + odd + kData), 20, 16,
               12 + (uint32_t)(kFmt.size() + odd.size()) + 8, 40});
  {
    // A chunk that claims more than the RIFF holds hides the data behind it.
    std::string contents = kFmt + WavTest_Chunk("junk", "xyz!", 1000) + kData;
    // Stepping over the claimed 1000 bytes lands far beyond the end of RIFF, so the search ends
    // before it can meet the data header that really follows 4 bytes later.
    v.push_back({"chunk longer than its parent", WavTest_Group("RIFF", "WAVE", contents), 20, 16, 0, 0});
  }
  v.push_back({"no data", WavTest_Group("RIFF", "WAVE", kFmt + odd), 20, 16, 0, 0});
  {
    // The RIFF size covers the form type and fmt only; data lies past it.
    std::string contents = kFmt + kData;
    // The declared size is 4 + 24 = 28, so RIFF ends at offset 8 + 28 = 36, exactly where the data
    // header begins.
    v.push_back({"riff size below its contents", WavTest_Group("RIFF", "WAVE", contents, 4 + (int64_t)kFmt.size()),
                 20, 16, 0, 0});
  }
  v.push_back({"no fmt", WavTest_Group("RIFF", "WAVE", kData), 0, 0, 20, 40});
  return v;
}

class AudioRiff : public FilTempDirTest {};

TEST_F(AudioRiff, ChunkWalksGiveOffsetsSizesAndNotFound) {
  for (const Layout& c : Layouts()) {
    SCOPED_TRACE(c.name);
    FilTest_Write("t.wav", c.file);
    MMIOINFO info = {};
    // The name differs in case from the file just written, so this also checks that opening
    // ignores case.
    HMMIO f = PLT_MmioOpen("T.WAV", &info, MMIO_ALLOCBUF | MMIO_READ);
    ASSERT_NE(f, nullptr);
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(PLT_MmioDescend(f, &riff, nullptr, MMIO_FINDRIFF), 0u);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    // The data offset of a RIFF chunk points at its form type, at 8, while the file position has
    // moved past those four bytes to 12.
    EXPECT_EQ(riff.dwDataOffset, 8u);
    EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_CUR), 12);  // after the form type
    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    MMRESULT r = PLT_MmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK);
    if (c.fmtSize == 0) {
      EXPECT_EQ(r, MMIOERR_CHUNKNOTFOUND);
    } else {
      ASSERT_EQ(r, 0u);
      EXPECT_EQ(fmt.dwDataOffset, c.fmtOffset);
      EXPECT_EQ(fmt.cksize, c.fmtSize);
      EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_CUR), (int32_t)c.fmtOffset);
      char body[16];
      ASSERT_EQ(PLT_MmioRead(f, body, 16), 16);
      EXPECT_EQ(std::string(body, 16), WavTest_FmtBody(1, 2, 44100, 16));
      // The body has been read to its end and 16 is even, so ascending leaves the position where
      // it was.
      EXPECT_EQ(PLT_MmioAscend(f, &fmt, 0), 0u);
      EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_CUR), (int32_t)(c.fmtOffset + 16));
    }
    // Searches run forward from the current position, so the second one must start again at the
    // first chunk. In the layout without fmt, the failed search has already gone past data.
    ASSERT_EQ(PLT_MmioSeek(f, (int32_t)riff.dwDataOffset + 4, SEEK_SET), 12);
    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    r = PLT_MmioDescend(f, &data, &riff, MMIO_FINDCHUNK);
    if (c.dataSize == 0) {
      EXPECT_EQ(r, 265u);
    } else {
      ASSERT_EQ(r, 0u);
      EXPECT_EQ(data.dwDataOffset, c.dataOffset);
      EXPECT_EQ(data.cksize, c.dataSize);
      std::vector<char> samples(c.dataSize);
      ASSERT_EQ(PLT_MmioRead(f, samples.data(), (int32_t)samples.size()), (int32_t)c.dataSize);
      EXPECT_EQ(std::string(samples.begin(), samples.end()), WavTest_IndexPcm(10, 2, 16));
    }
    EXPECT_EQ(PLT_MmioClose(f, 0), 0u);
  }
}

// The same short RIFF size as in the layouts table, but searched with a null parent: data is now
// found, its samples at 12 + 24 + 8 = 44.
TEST_F(AudioRiff, WithoutAParentTheSearchRunsToTheEndOfTheFile) {
  // The data chunk past a short RIFF size is found when nothing bounds the
  // search; a chunk that is nowhere gives 265 at the end of the file.
  FilTest_Write("t.wav", WavTest_Group("RIFF", "WAVE", kFmt + kData, 4 + (int64_t)kFmt.size()));
  HMMIO f = PLT_MmioOpen("t.wav", nullptr, MMIO_READ);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(PLT_MmioSeek(f, 12, SEEK_SET), 12);
  MMCKINFO data = {};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(PLT_MmioDescend(f, &data, nullptr, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(data.dwDataOffset, 12u + (uint32_t)kFmt.size() + 8);
  ASSERT_EQ(PLT_MmioSeek(f, 12, SEEK_SET), 12);
  MMCKINFO none = {};
  none.ckid = mmioFOURCC('c', 'u', 'e', ' ');
  EXPECT_EQ(PLT_MmioDescend(f, &none, nullptr, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
  // A plain descend reads whatever header comes next.
  ASSERT_EQ(PLT_MmioSeek(f, 12, SEEK_SET), 12);
  MMCKINFO next = {};
  ASSERT_EQ(PLT_MmioDescend(f, &next, nullptr, 0), 0u);
  EXPECT_EQ(next.ckid, mmioFOURCC('f', 'm', 't', ' '));
  EXPECT_EQ(next.cksize, 16u);
  PLT_MmioClose(f, 0);
}

// The junk data starts at 20 and ends at 23, so the next header is at 24. The reported size stays
// 3, as the pad byte is not part of it; ascending has to add it.
TEST_F(AudioRiff, AscendSkipsThePadOfAnOddChunk) {
  std::string odd = WavTest_Chunk("junk", "abc");
  FilTest_Write("t.wav", WavTest_Group("RIFF", "WAVE", odd + kFmt));
  HMMIO f = PLT_MmioOpen("t.wav", nullptr, MMIO_ALLOCBUF);
  ASSERT_NE(f, nullptr);
  MMCKINFO riff = {}, junk = {};
  ASSERT_EQ(PLT_MmioDescend(f, &riff, nullptr, 0), 0u);
  ASSERT_EQ(PLT_MmioDescend(f, &junk, &riff, 0), 0u);
  EXPECT_EQ(junk.cksize, 3u);
  EXPECT_EQ(PLT_MmioAscend(f, &junk, 0), 0u);
  EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_CUR), 24);  // 20 + 3 + pad
  MMCKINFO fmt = {};
  ASSERT_EQ(PLT_MmioDescend(f, &fmt, &riff, 0), 0u);
  EXPECT_EQ(fmt.ckid, mmioFOURCC('f', 'm', 't', ' '));
  // Ascending out of RIFF goes to its declared end.
  EXPECT_EQ(PLT_MmioAscend(f, &riff, 0), 0u);
  // RIFF holds the form type, 12 bytes of junk and 24 of fmt, so its size is 40 and its end is at
  // 48.
  EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_CUR), (int32_t)(8 + riff.cksize));
  PLT_MmioClose(f, 0);
}

TEST_F(AudioRiff, OpenErrorsAndBadHandles) {
  MMIOINFO info = {};
  EXPECT_EQ(PLT_MmioOpen("missing.wav", &info, MMIO_READ), nullptr);
  EXPECT_EQ(info.wErrorRet, MMIOERR_FILENOTFOUND);
  FilTest_Write("t.wav", "RIFF");
  // Cleared so that the error left by the first open cannot pass for one from the second.
  info = {};
  EXPECT_EQ(PLT_MmioOpen("t.wav", &info, MMIO_WRITE), nullptr);
  EXPECT_NE(info.wErrorRet, 0u);
  FilTest_Write("sub/x.wav", "RIFF");
  EXPECT_EQ(PLT_MmioOpen("sub", &info, MMIO_READ), nullptr);  // a folder
  HMMIO f = PLT_MmioOpen("SUB\\X.WAV", &info, MMIO_READ);    // "\" and any case
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(info.hmmio, f);
  MMCKINFO ck = {};
  EXPECT_EQ(PLT_MmioDescend(f, &ck, nullptr, 0), MMIOERR_CHUNKNOTFOUND);  // a cut header
  // This handle was opened without MMIO_ALLOCBUF, so there is no buffer to advance.
  EXPECT_EQ(PLT_MmioAdvance(f, nullptr, MMIO_READ), MMIOERR_UNBUFFERED);
  EXPECT_EQ(PLT_MmioSeek(f, -1, SEEK_SET), -1);
  EXPECT_EQ(PLT_MmioSeek(f, 0, 7), -1);
  EXPECT_EQ(PLT_MmioSeek(f, 0, SEEK_END), 4);
  EXPECT_EQ(PLT_MmioSeek(f, 100, SEEK_SET), 100);  // past the end: reads give nothing
  char b[4];
  EXPECT_EQ(PLT_MmioRead(f, b, 4), 0);
  EXPECT_EQ(PLT_MmioClose(f, 0), 0u);
  // Closing ends the handle's life: a second close and a later read are expected to report errors.
  EXPECT_EQ(PLT_MmioClose(f, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(PLT_MmioRead(f, b, 4), -1);
  EXPECT_EQ(PLT_MmioDescend(nullptr, &ck, nullptr, 0), MMSYSERR_INVALHANDLE);
}

// The buffer sizes run from none, through sizes smaller than most reads, to 70000, which holds the
// whole 50000-byte file. Both random generators have fixed seeds, so a failure repeats with the
// same steps.
TEST_F(AudioRiff, BufferedReadsEqualPlainReads) {
  std::string content;
  std::mt19937 rng(7);
  for (int i = 0; i < 50000; ++i) content += (char)(rng() & 0xFF);
  FilTest_Write("r.bin", content);
  for (int32_t bufferSize : {0, 1, 7, 100, 8192, 70000}) {
    SCOPED_TRACE(bufferSize);
    MMIOINFO info = {};
    info.cchBuffer = bufferSize;
    HMMIO buffered = PLT_MmioOpen("r.bin", &info, bufferSize ? (uint32_t)MMIO_ALLOCBUF : 0u);
    HMMIO plain = PLT_MmioOpen("r.bin", nullptr, MMIO_READ);
    ASSERT_NE(buffered, nullptr);
    ASSERT_NE(plain, nullptr);
    std::mt19937 ops(bufferSize + 1);
    for (int step = 0; step < 400; ++step) {
      if (ops() % 4 == 0) {
        int32_t to = (int32_t)(ops() % 52000);
        int origin = (int)(ops() % 3);
        // The offsets deliberately leave the file at both ends. SEEK_SET goes up to 51999, and
        // SEEK_END back by up to 59999, which is before the start; both handles must then give the
        // same result.
        int32_t off = origin == SEEK_SET ? to : origin == SEEK_CUR ? to - 26000 : -(int32_t)(ops() % 60000);
        ASSERT_EQ(PLT_MmioSeek(buffered, off, origin), PLT_MmioSeek(plain, off, origin));
      }
      int32_t len = (int32_t)(ops() % 3000);
      // One spare byte keeps the vectors from being empty when the length drawn is 0.
      std::vector<char> a(len + 1), b(len + 1);
      int32_t na = PLT_MmioRead(buffered, a.data(), len);
      int32_t nb = PLT_MmioRead(plain, b.data(), len);
      ASSERT_EQ(na, nb);
      ASSERT_EQ(memcmp(a.data(), b.data(), (size_t)(na > 0 ? na : 0)), 0);
      int32_t pos = PLT_MmioSeek(plain, 0, SEEK_CUR);
      ASSERT_EQ(PLT_MmioSeek(buffered, 0, SEEK_CUR), pos);
      // Comparing with the source bytes as well catches an error that both handles share. The
      // position is taken after the read, so the bytes read begin at pos - na.
      if (pos <= (int32_t)content.size() && na > 0) {
        ASSERT_EQ(std::string(b.data(), (size_t)na), content.substr((size_t)(pos - na), (size_t)na));
      }
    }
    PLT_MmioClose(buffered, 0);
    PLT_MmioClose(plain, 0);
  }
}

// The caller takes bytes straight from the handle's buffer through its own MMIOINFO copy, moving
// pchNext and refilling when it meets pchEndRead. Beginning at offset 3 keeps the 1000-byte
// refills off round file offsets.
TEST_F(AudioRiff, DirectBufferWalkReadsTheFileAndHandsTheOffsetBack) {
  std::string content = WavTest_IndexPcm(5000, 2, 16);
  FilTest_Write("d.bin", content);
  MMIOINFO open = {};
  open.cchBuffer = 1000;
  HMMIO f = PLT_MmioOpen("d.bin", &open, MMIO_ALLOCBUF);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(PLT_MmioSeek(f, 3, SEEK_SET), 3);
  MMIOINFO info;
  ASSERT_EQ(PLT_MmioGetInfo(f, &info, 0), 0u);
  EXPECT_EQ(info.cchBuffer, 1000);
  std::string got;
  for (size_t want = 12345; got.size() < want;) {
    if (info.pchNext == info.pchEndRead) {
      ASSERT_EQ(PLT_MmioAdvance(f, &info, MMIO_READ), 0u);
      ASSERT_NE(info.pchNext, info.pchEndRead);
      EXPECT_EQ(info.lBufOffset, (int32_t)(3 + got.size()));
    }
    got += *info.pchNext++;
  }
  // Hands the advanced pchNext back to the handle, which is how the next read knows to go on at 3
  // + 12345 = 12348.
  ASSERT_EQ(PLT_MmioSetInfo(f, &info, 0), 0u);
  EXPECT_EQ(got, content.substr(3, 12345));
  // A read after the walk goes on from where the walk stopped.
  char b[10];
  ASSERT_EQ(PLT_MmioRead(f, b, 10), 10);
  EXPECT_EQ(std::string(b, 10), content.substr(3 + 12345, 10));
  // At the end of the file the buffer comes back empty, still with 0.
  ASSERT_EQ(PLT_MmioSeek(f, 0, SEEK_END), (int32_t)content.size());
  ASSERT_EQ(PLT_MmioGetInfo(f, &info, 0), 0u);
  ASSERT_EQ(PLT_MmioAdvance(f, &info, MMIO_READ), 0u);
  EXPECT_EQ(info.pchNext, info.pchEndRead);
  // Pointers from outside the buffer are refused.
  MMIOINFO bad = info;
  // The buffer holds 1000 bytes, so this points one byte beyond its end position.
  bad.pchNext = info.pchBuffer + 1001;
  EXPECT_EQ(PLT_MmioSetInfo(f, &bad, 0), MMSYSERR_INVALPARAM);
  PLT_MmioClose(f, 0);
}

TEST_F(AudioRiff, TheMusicLibraryExportsTheNineNames) {
  void* lib = dlopen(TEST_BINARY_DIR "/libbgmlink.so", RTLD_NOW);
  ASSERT_NE(lib, nullptr) << dlerror();
  const char* names[] = {"mmioOpenA",   "mmioClose",   "mmioRead",    "mmioSeek",   "mmioDescend",
                         "mmioAscend", "mmioGetInfo", "mmioSetInfo", "mmioAdvance"};
  for (const char* n : names) EXPECT_NE(dlsym(lib, n), nullptr) << n;
  // They reach the platform's routines.
  FilTest_Write("t.wav", WavTest_Group("RIFF", "WAVE", kFmt + kData));
  // The pointer types come from the header's declarations, while the addresses come from the
  // loaded library, so the calls below go through its exports.
  auto open = reinterpret_cast<decltype(&mmioOpenA)>(dlsym(lib, "mmioOpenA"));
  auto descend = reinterpret_cast<decltype(&mmioDescend)>(dlsym(lib, "mmioDescend"));
  auto close = reinterpret_cast<decltype(&mmioClose)>(dlsym(lib, "mmioClose"));
  ASSERT_TRUE(open && descend && close);
  char name[] = "t.wav";
  HMMIO f = open(name, nullptr, MMIO_ALLOCBUF);
  ASSERT_NE(f, nullptr);
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  EXPECT_EQ(descend(f, &riff, nullptr, MMIO_FINDRIFF), 0u);
  MMCKINFO cue = {};
  cue.ckid = mmioFOURCC('c', 'u', 'e', ' ');
  EXPECT_EQ(descend(f, &cue, &riff, MMIO_FINDCHUNK), 265u);
  // The file is closed before the library is unloaded, since the function pointers are not usable
  // afterwards.
  EXPECT_EQ(close(f, 0), 0u);
  dlclose(lib);
}

}  // namespace
