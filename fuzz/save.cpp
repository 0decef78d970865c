// Fuzz target: the save-file reader over arbitrary bytes taken as
// "save_00.sav": the checks, and the restore of whatever passes them (the
// script, the flags, the scene rebuild), then the slot line. A small valid
// "memo9999.sdt" and a background picture lie in a private data folder, so
// that records naming them get through to the restore.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "game/adv/avg.h"
#include "game/adv/sav_game.h"
#include "game/script/scr.h"
#include "game/script/scr_asm.h"
#include "platform/fake/fake_control.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool Setup() {
  char dir[] = "/tmp/fuzz_save_XXXXXX";
  if (!mkdtemp(dir)) abort();
  if (chdir(dir) != 0) abort();
  mkdir("sdt", 0755);
  mkdir("grp", 0755);
  std::vector<uint8_t> script;
  std::string error;
  if (!SCR_Assemble("block 0\n waitframes 0\nL: waitframes 1000\n goto L\n", "memo9999.sdt", &script, &error))
    abort();
  WriteFile("sdt/memo9999.sdt", script);
  MkBmpPicture p;
  p.width = 16;
  p.height = 16;
  p.pixels.assign(16 * 16 * 3, 90);
  WriteFile("grp/b01000.bmp", MKBMP_Write(p));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  WriteFile("save_00.sav", std::vector<uint8_t>(data, data + size));
  char line[SAV_LINE_MAX];
  SAV_GetSlotLine(0, line);
  if (SAV_ReadSave(0)) AVG_ResetScene();
  SCR_StopSystemScript();
  const_cast<std::vector<FakeBox>&>(FakeBoxes()).clear();
  const_cast<std::vector<std::string>&>(FakeLogLines()).clear();
  return 0;
}
