// Buffered RIFF file routines over the host's files.
#include "platform/plt_mmio.h"
#include "platform/common/plt_file_hook.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include "platform/plt_file.h"

// What an HMMIO points to. With a buffer, the logical offset is lBufOffset plus the distance of
// pchNext from pchBuffer, and lDiskOffset is where the buffered bytes end; without one,
// lDiskOffset is itself the logical offset.
struct PltMmioRec {
  int fd;
  MMIOINFO info;    // the file's own state; pchBuffer is null when unbuffered
  char* ownBuffer;  // allocated here, freed at close
};

namespace {

// Offsets are stored as int32_t in MMIOINFO, so no position may pass this.
constexpr int64_t kMaxOffset = 0x7FFFFFFF;

std::mutex& s_Lock = *new std::mutex;
// The handles now open. A handle is looked up here before it is dereferenced, so a closed one is
// refused without touching freed memory. The lock covers this set, not the state inside a record.
auto& s_Open = *new std::unordered_set<PltMmioRec*>;

bool plt_Valid(HMMIO file) {
  std::lock_guard<std::mutex> g(s_Lock);
  return file && s_Open.count(file) != 0;
}

bool plt_Buffered(const PltMmioRec* f) { return f->info.pchBuffer != nullptr && f->info.cchBuffer > 0; }

// The logical offset: where the next byte read comes from.
int64_t plt_Position(const PltMmioRec* f) {
  // With lBufOffset 4096 and pchNext 100 bytes into the buffer, the answer is 4196.
  if (plt_Buffered(f)) return (int64_t)f->info.lBufOffset + (f->info.pchNext - f->info.pchBuffer);
  return f->info.lDiskOffset;
}

// Reads at a file offset; -1 on error, else the bytes read.
int64_t plt_ReadAt(PltMmioRec* f, char* dst, int64_t length, int64_t offset) {
  int64_t total = 0;
  while (total < length) {
    // pread leaves the descriptor's own offset alone, so the position lives in info only. Short
    // reads are continued; a total below length means the end of the file.
    ssize_t n = pread(f->fd, dst + total, (size_t)(length - total), (off_t)(offset + total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

// Refills the buffer from the logical offset.
bool plt_Fill(PltMmioRec* f) {
  // Must be taken first, since the assignments below overwrite the fields it is computed from. At
  // the end of the file n is 0, which leaves an empty buffer and still counts as success.
  int64_t pos = plt_Position(f);
  int64_t n = plt_ReadAt(f, f->info.pchBuffer, f->info.cchBuffer, pos);
  if (n < 0) return false;
  f->info.lBufOffset = (int32_t)pos;
  f->info.pchNext = f->info.pchBuffer;
  f->info.pchEndRead = f->info.pchBuffer + n;
  f->info.lDiskOffset = (int32_t)(pos + n);
  return true;
}

// Moves the logical offset; the buffer is kept when the target lies in it.
bool plt_MoveTo(PltMmioRec* f, int64_t pos) {
  if (pos < 0 || pos > kMaxOffset) return false;
  if (plt_Buffered(f)) {
    int64_t start = f->info.lBufOffset;
    int64_t valid = f->info.pchEndRead - f->info.pchBuffer;
    // The end is included: with 100 valid bytes from 8192, a move to 8292 keeps the buffer with
    // nothing left in it, and the next read refills from there.
    if (pos >= start && pos <= start + valid) {
      f->info.pchNext = f->info.pchBuffer + (pos - start);
      return true;
    }
    // Outside the buffer nothing is read yet; the buffer is marked empty at the new offset, and
    // the next plt_Read fills it.
    f->info.lBufOffset = (int32_t)pos;
    f->info.pchNext = f->info.pchEndRead = f->info.pchBuffer;
  }
  f->info.lDiskOffset = (int32_t)pos;
  return true;
}

int64_t plt_Read(PltMmioRec* f, char* dst, int64_t length) {
  if (!plt_Buffered(f)) {
    int64_t n = plt_ReadAt(f, dst, length, f->info.lDiskOffset);
    if (n > 0) f->info.lDiskOffset = (int32_t)(f->info.lDiskOffset + n);
    return n;
  }
  int64_t total = 0;
  while (total < length) {
    int64_t avail = f->info.pchEndRead - f->info.pchNext;
    if (avail == 0) {
      // Bytes already copied are delivered in preference to the error; -1 is given only when there
      // are none.
      if (!plt_Fill(f)) return total > 0 ? total : -1;
      avail = f->info.pchEndRead - f->info.pchNext;
      if (avail == 0) break;  // end of the file
    }
    int64_t n = avail < length - total ? avail : length - total;
    memcpy(dst + total, f->info.pchNext, (size_t)n);
    f->info.pchNext += n;
    total += n;
  }
  return total;
}

// Put together byte by byte, so neither the alignment of p nor the host's byte order matters.
uint32_t plt_Le32(const unsigned char* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

uint32_t plt_OpenError(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return MMIOERR_ACCESSDENIED;
    case EMFILE:
    case ENFILE: return MMIOERR_TOOMANYOPENFILES;
    case ENOMEM: return MMIOERR_OUTOFMEMORY;
    default: return MMIOERR_CANNOTOPEN;
  }
}

HMMIO plt_Fail(MMIOINFO* info, uint32_t error) {
  if (info) info->wErrorRet = error;
  return nullptr;
}

}  // namespace

extern "C" HMMIO PLT_MmioOpen(const char* name, MMIOINFO* info, uint32_t flags) {
  const uint32_t supported = MMIO_ALLOCBUF | MMIO_SHAREMODE;
  // Files are opened for reading only, so any other flag, writing and creating included, is
  // refused rather than ignored.
  if ((flags & ~supported) != 0) return plt_Fail(info, MMIOERR_CANNOTOPEN);
  if (info && (info->pIOProc || (info->fccIOProc != 0 && info->fccIOProc != FOURCC_DOS)))
    return plt_Fail(info, MMIOERR_CANNOTOPEN);
  if (!name || !*name) return plt_Fail(info, MMIOERR_FILENOTFOUND);
  std::string host;
  if (!PLT_ResolvePath(name, &host)) return plt_Fail(info, MMIOERR_FILENOTFOUND);
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return plt_Fail(info, plt_OpenError(errno));
  struct stat st;
  // open with O_RDONLY also succeeds on a directory, so the file type is checked here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return plt_Fail(info, MMIOERR_CANNOTOPEN);
  }
  plt_ReportFileEvent(PltFileEvent{PLT_FILE_OP_OPEN_STREAM, name, host.c_str(), fd, 0, 0, nullptr});
  PltMmioRec* f = new PltMmioRec{};
  f->fd = fd;
  f->info.dwFlags = flags;
  f->info.fccIOProc = FOURCC_DOS;
  int32_t size = info ? info->cchBuffer : 0;
  if (size < 0) size = 0;
  // The caller's buffer is used in place and must outlive the handle; ownBuffer stays null then,
  // so closing does not free it. With MMIO_ALLOCBUF or a size alone a buffer is allocated here,
  // and with neither the file is unbuffered.
  if (info && info->pchBuffer && size > 0 && !(flags & MMIO_ALLOCBUF)) {
    f->info.pchBuffer = info->pchBuffer;  // the caller's own buffer
  } else if ((flags & MMIO_ALLOCBUF) || size > 0) {
    if (size == 0) size = MMIO_DEFAULTBUFFER;
    f->ownBuffer = new (std::nothrow) char[(size_t)size];
    if (!f->ownBuffer) {
      close(fd);
      delete f;
      return plt_Fail(info, MMIOERR_OUTOFMEMORY);
    }
    f->info.pchBuffer = f->ownBuffer;
    f->info.dwFlags |= MMIO_ALLOCBUF;
  }
  if (f->info.pchBuffer) {
    f->info.cchBuffer = size;
    // Next and end are equal, meaning empty, so the first read triggers a fill.
    f->info.pchNext = f->info.pchEndRead = f->info.pchBuffer;
    f->info.pchEndWrite = f->info.pchBuffer + size;
  }
  f->info.hmmio = f;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    s_Open.insert(f);
  }
  if (info) {
    info->wErrorRet = 0;
    info->hmmio = f;
  }
  return f;
}

extern "C" MMRESULT PLT_MmioClose(HMMIO file, uint32_t flags) {
  {
    std::lock_guard<std::mutex> g(s_Lock);
    // The erase under the lock decides who closes: a second close of the handle finds nothing and
    // is refused.
    if (!file || s_Open.erase(file) == 0) return MMSYSERR_INVALHANDLE;
  }
  int rc = close(file->fd);
  delete[] file->ownBuffer;
  delete file;
  return rc == 0 ? 0u : (MMRESULT)MMIOERR_CANNOTCLOSE;
}

extern "C" int32_t PLT_MmioRead(HMMIO file, char* buffer, int32_t length) {
  if (!plt_Valid(file) || length < 0 || (!buffer && length > 0)) return -1;
  return (int32_t)plt_Read(file, buffer, length);
}

extern "C" int32_t PLT_MmioSeek(HMMIO file, int32_t offset, int origin) {
  if (!plt_Valid(file)) return -1;
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = plt_Position(file); break;
    case SEEK_END: {
      struct stat st;
      if (fstat(file->fd, &st) != 0) return -1;
      base = st.st_size;
      break;
    }
    default: return -1;
  }
  // Added in 64 bits, so the sum cannot wrap before plt_MoveTo checks its range. A target past the
  // end of the file is accepted, and reads there find no bytes.
  int64_t pos = base + offset;
  if (!plt_MoveTo(file, pos)) return -1;
  return (int32_t)pos;
}

// Walks the chunks from the current offset until one matches, and leaves the file at its data.
// Without a find flag the next chunk is taken, whatever it is. When the search fails, the offset
// stays where the walk ended.
extern "C" MMRESULT PLT_MmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags) {
  if (!plt_Valid(file)) return MMSYSERR_INVALHANDLE;
  if (!chunk) return MMSYSERR_INVALPARAM;
  const uint32_t find = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
  // find & (find - 1) clears the lowest set bit, so a remainder means that two or more searches
  // were asked for.
  if (find & (find - 1)) return MMSYSERR_INVALFLAG;  // one search at a time
  // chunk holds the question on entry and the answer on return.
  FOURCC wantId = chunk->ckid, wantType = chunk->fccType;
  if (find == MMIO_FINDRIFF) wantId = FOURCC_RIFF;
  if (find == MMIO_FINDLIST) wantId = FOURCC_LIST;
  // A parent with its data at 8 and a size of 36 ends at 44: a chunk header at 36 still fits, one
  // at 37 does not.
  int64_t end = parent ? (int64_t)parent->dwDataOffset + parent->cksize : INT64_MAX;
  for (;;) {
    int64_t pos = plt_Position(file);
    if (pos + 8 > end) return MMIOERR_CHUNKNOTFOUND;
    unsigned char head[12];
    if (plt_Read(file, (char*)head, 8) != 8) return MMIOERR_CHUNKNOTFOUND;
    MMCKINFO found = {};
    found.ckid = plt_Le32(head);
    found.cksize = plt_Le32(head + 4);
    found.dwDataOffset = (uint32_t)(pos + 8);
    bool group = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
    if (group) {
      // The type counts as the first 4 bytes of a group's data, so dwDataOffset and cksize include
      // it although the file now stands behind it.
      if (plt_Read(file, (char*)head + 8, 4) != 4) return MMIOERR_CHUNKNOTFOUND;
      found.fccType = plt_Le32(head + 8);
    }
    bool match = find == 0 || (found.ckid == wantId && (find == MMIO_FINDCHUNK || found.fccType == wantType));
    if (match) {
      *chunk = found;
      return 0;
    }
    // Chunks start at even distances: data at 20 with size 5 is followed by one pad byte, so the
    // next header is at 26.
    int64_t next = (int64_t)found.dwDataOffset + found.cksize + (found.cksize & 1);
    if (!plt_MoveTo(file, next)) return MMIOERR_CHUNKNOTFOUND;
  }
}

extern "C" MMRESULT PLT_MmioAscend(HMMIO file, MMCKINFO* chunk, uint32_t flags) {
  if (!plt_Valid(file)) return MMSYSERR_INVALHANDLE;
  if (!chunk) return MMSYSERR_INVALPARAM;
  if (chunk->dwFlags & MMIO_DIRTY) return MMIOERR_CANNOTWRITE;
  int64_t end = (int64_t)chunk->dwDataOffset + chunk->cksize + (chunk->cksize & 1);
  return plt_MoveTo(file, end) ? 0u : (MMRESULT)MMIOERR_CANNOTSEEK;
}

extern "C" MMRESULT PLT_MmioGetInfo(HMMIO file, MMIOINFO* info, uint32_t flags) {
  if (!plt_Valid(file)) return MMSYSERR_INVALHANDLE;
  if (!info) return MMSYSERR_INVALPARAM;
  *info = file->info;
  return 0;
}

namespace {

// Takes over how far a caller that worked directly in the buffer has moved. Only the two pointers
// are accepted, and both must lie within the buffer, because later reads copy from them.
MMRESULT plt_TakeBack(PltMmioRec* f, const MMIOINFO* info) {
  if (!plt_Buffered(f)) return 0;
  const char* start = f->info.pchBuffer;
  const char* limit = start + f->info.cchBuffer;
  if (info->pchNext < start || info->pchNext > limit || info->pchEndRead < start || info->pchEndRead > limit)
    return MMSYSERR_INVALPARAM;
  f->info.pchNext = info->pchNext;
  f->info.pchEndRead = info->pchEndRead;
  return 0;
}

}  // namespace

extern "C" MMRESULT PLT_MmioSetInfo(HMMIO file, const MMIOINFO* info, uint32_t flags) {
  if (!plt_Valid(file)) return MMSYSERR_INVALHANDLE;
  if (!info) return MMSYSERR_INVALPARAM;
  return plt_TakeBack(file, info);
}

extern "C" MMRESULT PLT_MmioAdvance(HMMIO file, MMIOINFO* info, uint32_t flags) {
  if (!plt_Valid(file)) return MMSYSERR_INVALHANDLE;
  if (!plt_Buffered(file)) return MMIOERR_UNBUFFERED;
  if (flags & MMIO_WRITE) return MMIOERR_CANNOTWRITE;
  if (info) {
    MMRESULT r = plt_TakeBack(file, info);
    if (r != 0) return r;
  }
  // The fill starts at pchNext's offset, so bytes not yet consumed are read again rather than
  // lost. At the end of the file this still answers 0, with pchEndRead equal to pchNext.
  if (!plt_Fill(file)) return MMIOERR_CANNOTREAD;
  if (info) *info = file->info;
  return 0;
}
