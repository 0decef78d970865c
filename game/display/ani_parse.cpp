// Checking and building an ".ani" file in memory: every count and offset
// is measured against the file's own length before anything is allocated,
// so a short or inflated file is refused rather than read past its end.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "game/display/ani.h"

static_assert(std::endian::native == std::endian::little, "the file records are copied as they lie");
static_assert(sizeof(AniPart) == ANI_PART_SIZE, "part record");
static_assert(sizeof(AniOp) == 4, "script word");
static_assert(offsetof(AniSequence, partCount) == 20, "sequence record");
static_assert(offsetof(AniSlot, ticks) == 20 && offsetof(AniSlot, imageCount) == 40, "slot header");
static_assert(offsetof(AniPart, key) == 20 && offsetof(AniPart, dx) == 32, "part record");

namespace {

uint32_t ani_U32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

}  // namespace

void ANI_FreeRecords(AniSlot* a) {
  if (a->sequences) {
    for (uint32_t i = 0; i < a->sequenceCount; i++) free(a->sequences[i].parts);
    free(a->sequences);
  }
  free(a->script);
  a->sequences = nullptr;
  a->script = nullptr;
}

int ANI_ParseFile(AniSlot* out, const uint8_t* file, size_t size, size_t* namesAt) {
  memset(out, 0, sizeof *out);
  if (size < ANI_FILE_HEADER || memcmp(file, "MINA", 4) != 0) return 0;
  AniSlot h;
  memset(&h, 0, sizeof h);
  memcpy(&h, file + 8, 44);
  const uint64_t S = h.sequenceCount, L = h.scriptLength, N = h.imageCount;
  if (N > ANI_MAX_PICTURES) return 0;
  // The run state is taken as it stands, but the current word must be one
  // of the script's.
  if (h.pc < 0 || (uint64_t)h.pc > L) return 0;

  // Walk the sequences and their parts without copying.
  uint64_t pos = ANI_FILE_HEADER;
  if (S > (size - pos) / ANI_SEQUENCE_SIZE) return 0;
  for (uint64_t i = 0; i < S; i++) {
    if (pos + ANI_SEQUENCE_SIZE > size) return 0;
    const uint64_t parts = ani_U32(file + pos + 20);
    pos += ANI_SEQUENCE_SIZE;
    if (parts > (size - pos) / ANI_PART_SIZE) return 0;
    pos += parts * ANI_PART_SIZE;
  }
  const uint64_t scriptAt = pos;
  if (L + 1 > (size - pos) / 4) return 0;
  pos += (L + 1) * 4;
  // The closing word must end the script, so that no run walks past it.
  if (file[scriptAt + L * 4] != ANI_OP_END) return 0;
  const uint64_t names = pos;
  for (uint64_t k = 0; k < N; k++) {
    const void* nul = memchr(file + pos, 0, size - pos);
    if (!nul) return 0;
    pos = (uint64_t)((const uint8_t*)nul - file) + 1;
  }

  // Build.
  *out = h;
  out->inUse = 0;
  out->sequences = (AniSequence*)calloc(S ? S : 1, sizeof(AniSequence));
  out->script = (AniOp*)calloc(L + 1, sizeof(AniOp));
  if (!out->sequences || !out->script) {
    ANI_FreeRecords(out);
    memset(out, 0, sizeof *out);
    return 0;
  }
  pos = ANI_FILE_HEADER;
  for (uint64_t i = 0; i < S; i++) {
    AniSequence* seq = &out->sequences[i];
    memcpy(seq, file + pos, ANI_SEQUENCE_SIZE);
    pos += ANI_SEQUENCE_SIZE;
    seq->parts = (AniPart*)calloc(seq->partCount ? seq->partCount : 1, sizeof(AniPart));
    if (!seq->parts) {
      out->sequenceCount = (uint32_t)i;
      ANI_FreeRecords(out);
      memset(out, 0, sizeof *out);
      return 0;
    }
    memcpy(seq->parts, file + pos, (size_t)seq->partCount * ANI_PART_SIZE);
    pos += (uint64_t)seq->partCount * ANI_PART_SIZE;
  }
  memcpy(out->script, file + scriptAt, (size_t)(L + 1) * 4);
  for (int k = 0; k < ANI_MAX_PICTURES; k++) out->imageIndex[k] = -1;
  out->nextPc = out->lookAhead = out->playing = out->hold = out->repeat = 0;
  out->breakRequest = out->stopState = out->event = out->stuckLogged = 0;
  if (namesAt) *namesAt = (size_t)names;
  return 1;
}
