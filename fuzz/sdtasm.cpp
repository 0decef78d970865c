// Fuzz target: the script assembler and disassembler. The bytes are taken
// both as source text (assembled; what assembles must disassemble and
// assemble again to the same file) and as an ".sdt" file (what
// disassembles must assemble back to its first "length" bytes).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/script/scr_asm.h"

namespace {

void CheckRoundTrip(const std::vector<uint8_t>& file) {
  std::string text, error;
  if (!SCR_Disassemble(file.data(), file.size(), &text, &error)) abort();
  std::vector<uint8_t> again;
  if (!SCR_Assemble(text.c_str(), "dis", &again, &error)) abort();
  if (again != file) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string source(reinterpret_cast<const char*>(data), size);
  source = source.c_str();  // the text ends at its first NUL
  std::vector<uint8_t> file;
  std::string error;
  if (SCR_Assemble(source.c_str(), "fuzz", &file, &error)) CheckRoundTrip(file);

  std::string text;
  if (SCR_Disassemble(data, size, &text, &error)) {
    uint32_t length = (uint32_t)data[4] | (uint32_t)data[5] << 8 | (uint32_t)data[6] << 16 | (uint32_t)data[7] << 24;
    std::vector<uint8_t> again;
    if (!SCR_Assemble(text.c_str(), "dis", &again, &error)) abort();
    if (again.size() != length || memcmp(again.data(), data, length) != 0) abort();
  }
  return 0;
}
