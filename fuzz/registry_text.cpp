// Fuzz target over the text form of the settings store: any text either
// fails to parse or parses into a store whose formatted text parses back
// into the same store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "platform/plt_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  PltRegStore store;
  int line = 0;
  if (!PLT_RegParse(text, &store, &line)) return 0;
  std::string once = PLT_RegFormat(store);
  PltRegStore again;
  if (!PLT_RegParse(once, &again, &line)) abort();
  if (PLT_RegFormat(again) != once) abort();
  return 0;
}
