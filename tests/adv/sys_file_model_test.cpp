// The system file against a model: after every one of many seeded setter
// calls the file is byte for byte what rewriting the changed part whole
// would have left (the model), across another program deleting the file,
// cutting it short, renaming a copy into its place and making it read-only
// for a while; a change that needs no whole rewrite is one write of at most
// four bytes in place.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "game/adv/sav.h"
#include "platform/fake/fake_file.h"
#include "tests/support/fil_tempdir.h"

namespace {

const uint32_t kStart[SAV_PARTS] = {0, 640000, 642500, 642516};
const uint32_t kEnd[SAV_PARTS] = {640000, 642500, 642516, 643540};

// The whole-part patch: the file read whole (missing = empty), extended
// with zeros up to the part, the part's memory put in place, written back.
void Patch(std::string* model, bool* exists, int part) {
  if (!*exists) model->clear();
  if (model->size() < kEnd[part]) model->resize(kEnd[part], '\0');
  const uint8_t* data = part == SAV_PART_TEXT    ? g_ReadTextBits
                        : part == SAV_PART_CG    ? &g_CgSeenBits[0][0]
                        : part == SAV_PART_SCENE ? g_SceneFlags
                                                 : reinterpret_cast<const uint8_t*>(g_SysVars);
  memcpy(&(*model)[kStart[part]], data, kEnd[part] - kStart[part]);
  *exists = true;
}

struct Disk {
  std::string bytes;
  bool exists = false;
};

Disk ReadDisk() {
  Disk d;
  int fd = open("Sys.sav", O_RDONLY);
  if (fd < 0) return d;
  d.exists = true;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    d.bytes.resize((size_t)st.st_size);
    size_t got = 0;
    while (got < d.bytes.size()) {
      ssize_t r = pread(fd, &d.bytes[got], d.bytes.size() - got, (off_t)got);
      if (r <= 0) break;
      got += (size_t)r;
    }
    d.bytes.resize(got);
  }
  close(fd);
  return d;
}

uint64_t Inode() {
  struct stat st;
  return stat("Sys.sav", &st) == 0 ? (uint64_t)st.st_ino : 0;
}

class SysFileModel : public FilTempDirTest {};

TEST_F(SysFileModel, SameContentsAsWholePartRewritesFewerBytes) {
  SAV_LoadTextReadFlags();
  SAV_LoadCgFlags();
  SAV_LoadSceneFlags();
  SAV_LoadSysVars();
  std::string model = ReadDisk().bytes;
  bool modelExists = true;
  ASSERT_EQ(model.size(), 643540u);
  bool disturbed[SAV_PARTS] = {};  // the file may not hold the part: it must be written whole
  bool readOnly = false;
  std::mt19937 rng(20261227);
  auto pick = [&](int n) { return (int)(rng() % (uint32_t)n); };
  int inPlaceCalls = 0, wholeCalls = 0;
  size_t seen = FakeFileWrites().size();

  for (int call = 0; call < 10000; ++call) {
    // What other programs do, between two calls.
    if (call == 2000) {
      ASSERT_EQ(unlink("Sys.sav"), 0);
      modelExists = false;
      model.clear();
      for (bool& d : disturbed) d = true;
    }
    if (call == 4000) {
      // The file is cut short; the next change is a read-text bit below the cut.
      SAV_SetTextBlock(1500);
      SAV_SetTextRead(7);
      Patch(&model, &modelExists, SAV_PART_TEXT);
      Patch(&model, &modelExists, SAV_PART_TEXT);
      for (int p = 0; p < SAV_PARTS; ++p) disturbed[p] = false;
      ASSERT_TRUE(ReadDisk().bytes == model);
      ASSERT_EQ(truncate("Sys.sav", 300000), 0);
      model.resize(300000);
      for (bool& d : disturbed) d = true;
    }
    if (call == 6000) {
      // A copy of the same length, some bytes changed, renamed into place.
      std::string copy = ReadDisk().bytes;
      for (int i = 0; i < 50; ++i) copy[(size_t)pick((int)copy.size())] ^= 0x5A;
      FilTest_Write("Sys.copy", copy);
      ASSERT_EQ(rename("Sys.copy", "Sys.sav"), 0);
      model = copy;
      for (bool& d : disturbed) d = true;
    }
    if (call == 8000) {
      ASSERT_EQ(chmod("Sys.sav", 0444), 0);
      readOnly = true;
    }
    if (call == 8100) {
      ASSERT_EQ(chmod("Sys.sav", 0644), 0);
      readOnly = false;
    }

    seen = FakeFileWrites().size();
    uint64_t inodeBefore = Inode();
    // One setter call (repeated values included), and whether the whole-part
    // rule writes its part.
    int part = -1;
    int kind = call == 4000 ? 1 : pick(100);
    if (kind < 8) {
      bool writes = g_TextBlock >= 0;
      SAV_SetTextBlock(pick(4) == 0 ? 9999 : pick(10000));
      if (writes) part = SAV_PART_TEXT;
    } else if (kind < 50) {
      int t = pick(10) == 0 ? -1 : pick(40);
      bool writes = t < 512 && g_TextBlock >= 0 && g_PendingText >= 0;
      SAV_SetTextRead(t);
      if (writes) part = SAV_PART_TEXT;
    } else if (kind < 65) {
      SAV_SetCgSeen(pick(2), pick(3) == 0 ? pick(16) : pick(10000));
      part = SAV_PART_CG;
    } else if (kind < 75) {
      SAV_SetSceneFlag(pick(16));
      part = SAV_PART_SCENE;
    } else {
      SAV_SetSysVar(pick(256), pick(3) == 0 ? 7 : (int32_t)rng());
      part = SAV_PART_VARS;
    }
    const std::vector<FakeFileWrite>& w = FakeFileWrites();
    std::vector<FakeFileWrite> made(w.begin() + (long)seen, w.end());
    if (part >= 0 && !readOnly) Patch(&model, &modelExists, part);

    Disk disk = ReadDisk();
    ASSERT_EQ(disk.exists, modelExists) << "call " << call;
    ASSERT_TRUE(disk.bytes == model) << "call " << call << ": the file differs from the model";
    if (part < 0) {
      ASSERT_TRUE(made.empty()) << "call " << call;
    } else if (readOnly) {
      ASSERT_TRUE(made.empty()) << "call " << call << ": a read-only file is not written";
      disturbed[part] = true;
    } else if (disturbed[part]) {
      ASSERT_EQ(made.size(), 1u) << "call " << call;
      ASSERT_FALSE(made[0].inPlace) << "call " << call;
      disturbed[part] = false;
      ++wholeCalls;
    } else {
      ASSERT_EQ(made.size(), 1u) << "call " << call;
      ASSERT_TRUE(made[0].inPlace) << "call " << call;
      ASSERT_LE(made[0].length, 4u) << "call " << call;
      ASSERT_EQ(Inode(), inodeBefore) << "call " << call;
      ++inPlaceCalls;
    }
  }
  EXPECT_GT(inPlaceCalls, 9000);
  EXPECT_GE(wholeCalls, 8);
}

}  // namespace
