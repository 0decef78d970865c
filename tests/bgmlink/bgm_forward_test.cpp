// Forwarding to the system library: every forwarder hands its arguments,
// its stack and its result through untouched when its slot is filled, and
// gives its row's fixed value when it is empty; the binding fills names
// that stand for one function from each other; the shared object exports
// exactly its names.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <map>
#include <set>
#include <sstream>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mmio.h"
#include "bgmlink/bgm_time.h"
#include "tests/bgmlink/bgm_fixture.h"

#if defined(__x86_64__)
extern "C" {
// Written by the assembly below, which refers to these names directly; C linkage keeps them
// unmangled.
uint64_t bgmt_EntrySp = 0;
uint64_t bgmt_Args[7];
// Stores what arrived for the test to compare. The result differs in each byte, so a forwarder
// that cut it to 32 bits would be noticed.
uint64_t bgmt_Record(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t e, uint64_t f, uint64_t g) {
  const uint64_t v[7] = {a, b, c, d, e, f, g};
  for (int i = 0; i < 7; ++i) bgmt_Args[i] = v[i];
  return 0x8877665544332211ull;
}
// Defined in the assembly. It jumps to bgmt_Record instead of calling it, so the stack stays as it
// was on entry and the seventh argument, the one passed in memory, is found at its usual place.
uint64_t bgmt_RecordEntry(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
// Moves the target out of the way, fills the result register with 0x5A bytes and calls. The 8
// bytes taken from the stack first keep it aligned to 16 at the call.
uint64_t bgmt_CallPresetResult(void (*fn)());
}
// The recording fake notes the stack pointer it is entered with, then
// goes on as a plain function. The caller of a forwarder with an empty
// slot presets the result register, so a forwarder that leaves it alone
// shows that.
__asm__(
    ".text\n\t.globl bgmt_RecordEntry\n"
    "bgmt_RecordEntry:\n\t"
    "movq %rsp, bgmt_EntrySp(%rip)\n\t"
    "jmp bgmt_Record\n\t"
    ".globl bgmt_CallPresetResult\n"
    "bgmt_CallPresetResult:\n\t"
    "subq $8, %rsp\n\t"
    "movq %rdi, %r11\n\t"
    "movabsq $0x5A5A5A5A5A5A5A5A, %rax\n\t"
    "call *%r11\n\t"
    "addq $8, %rsp\n\t"
    "ret\n");
#endif

namespace {

typedef uint64_t (*Fn7)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
// Each value fills the upper half and carries its position in the lowest byte, so swapped and
// shortened arguments both show.
const uint64_t kArg[7] = {0x1111111111111101ull, 0x2222222222222202ull, 0x3333333333333303ull, 0x4444444444444404ull,
                          0x5555555555555505ull, 0x6666666666666606ull, 0x7777777777777707ull};

// Kept out of line so that the direct and the forwarded call are made from the same code with the
// same frame. Only then can their entry stack pointers be compared.
__attribute__((noinline)) uint64_t Call7(Fn7 f) { return f(kArg[0], kArg[1], kArg[2], kArg[3], kArg[4], kArg[5], kArg[6]); }

// Gives null for a name that is not in the list. CallEmpty uses the result unchecked, so its names
// have to be listed.
const BgmEntry* Entry(const char* name) {
  for (int i = 0; i < kBgmEntryCount; ++i)
    if (!strcmp(kBgmEntries[i].name, name)) return &kBgmEntries[i];
  return nullptr;
}

#if defined(__x86_64__)
uint64_t CallEmpty(const char* name) { return bgmt_CallPresetResult(Entry(name)->forwarder); }
#endif

TEST(BgmForward, TheListHasEveryEntryPointOnce) {
  EXPECT_EQ(kBgmEntryCount, 216);
  std::set<std::string> names;
  int served = 0, solo = 0;
  for (int i = 0; i < kBgmEntryCount; ++i) {
    // The insertion reports false for a name already seen, which catches duplicates.
    EXPECT_TRUE(names.insert(kBgmEntries[i].name).second) << kBgmEntries[i].name;
    // Seven is what Call7 passes and the recorder stores; a longer signature would need both
    // extended.
    EXPECT_LE(kBgmEntries[i].arguments, 7) << kBgmEntries[i].name;
    served += kBgmEntries[i].kind == kBgmImplemented;
    solo += kBgmEntries[i].kind == kBgmSolo;
  }
  EXPECT_EQ(served, 13);
  EXPECT_EQ(solo, 9);
}

#if defined(__x86_64__)
TEST(BgmForward, FilledSlotsPassArgumentsStackAndResultThrough) {
  BGM_ClearSlots();
  uint64_t directSp = 0;
  for (int i = 0; i < kBgmEntryCount; ++i) {
    const BgmEntry& e = kBgmEntries[i];
    SCOPED_TRACE(e.name);
    bgmt_EntrySp = 0;
    // The direct call measures the stack pointer that the forwarded one has to reproduce. An extra
    // frame in the forwarder would lower it and shift the seventh argument.
    EXPECT_EQ(Call7(&bgmt_RecordEntry), 0x8877665544332211ull);
    directSp = bgmt_EntrySp;
    *e.slot = (void*)&bgmt_RecordEntry;
    // Wipes what the direct call recorded; otherwise a forwarder that never reached the target
    // could pass on old values.
    memset(bgmt_Args, 0, sizeof bgmt_Args);
    bgmt_EntrySp = 0;
    EXPECT_EQ(Call7((Fn7)e.forwarder), 0x8877665544332211ull);
    // The system function sees the stack of a direct call: the arguments
    // on it (the seventh) and the caller's return address.
    EXPECT_EQ(bgmt_EntrySp, directSp);
    for (int a = 0; a < 7; ++a) EXPECT_EQ(bgmt_Args[a], kArg[a]) << "argument " << a + 1;
    *e.slot = nullptr;
  }
}

TEST(BgmForward, EmptySlotsGiveTheirRowsValue) {
  BGM_ClearSlots();
  const uint64_t kKept = 0x5A5A5A5A5A5A5A5Aull;
  for (int i = 0; i < kBgmEntryCount; ++i) {
    const BgmEntry& e = kBgmEntries[i];
    const uint64_t want[4] = {0, 1, ~0ull, kKept};
    // The row's empty field is the index into want: 0 gives 0, 1 gives 1, 2 gives all bits set,
    // and 3 means that the result register is left alone, so the preset comes back.
    EXPECT_EQ(bgmt_CallPresetResult(e.forwarder), want[e.empty]) << e.name;
  }
  struct Row {
    const char* name;
    uint64_t value;
  } rows[] = {
      {"timeGetTime", 0},         {"waveOutGetNumDevs", 0},    {"waveOutOpen", 1},
      {"mmioRead", ~0ull},        {"CloseDriver", ~0ull},      {"WinmmLogon", kKept},
      {"mmioOpenA", 0},           {"mmioOpenW", 0},            {"mixerGetNumDevs", 0},
      {"mixerOpen", 1},           {"mmioSeek", ~0ull},         {"mciSendCommandA", 1},
      {"mciGetDeviceIDA", 0},     {"auxGetNumDevs", 0},        {"auxSetVolume", 1},
  };
  for (const Row& r : rows) EXPECT_EQ(CallEmpty(r.name), r.value) << r.name;
  // The served names' forwarders are the internal ones.
  EXPECT_EQ((void*)Entry("mciSendCommandA")->forwarder, (void*)&sys_mciSendCommandA);
  // The same rule seen through typed calls: the empty slot gives 1 as an error code and 0 as a
  // device id.
  EXPECT_EQ(sys_mciSendCommandA(1, MCI_OPEN, 0, 0), 1u);
  EXPECT_EQ(sys_mciGetDeviceIDA("cdaudio"), 0u);
}
#endif

// ---- binding --------------------------------------------------------------------

void* Module(const char* name) {
  std::string p = std::string(TEST_BINARY_DIR) + "/bgmtest_" + name + ".so";
  // RTLD_LOCAL keeps the module's names out of global lookup, so they cannot satisfy references
  // from elsewhere. A failed load is only recorded here, so callers that need the handle assert it
  // themselves.
  void* m = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(m, nullptr) << dlerror();
  return m;
}

TEST(BgmBinding, ALibraryExportingNothingLeavesEverySlotEmpty) {
  void* m = Module("empty");
  ASSERT_NE(m, nullptr);
  // The slots first get an arbitrary address. Empty ones afterwards then prove that the binding
  // cleared them and did not just skip names it could not find.
  for (int i = 0; i < kBgmEntryCount; ++i) *kBgmEntries[i].slot = (void*)&Module;
  EXPECT_EQ(NsGetAddress(m), 1);
  for (int i = 0; i < kBgmEntryCount; ++i) EXPECT_EQ(*kBgmEntries[i].slot, nullptr) << kBgmEntries[i].name;
  // Calls through the public names now end in the fixed values: 0, a null handle and -1.
  EXPECT_EQ(timeGetTime(), 0u);
  char name[] = "x.wav";
  EXPECT_EQ(mmioOpenA(name, nullptr, 0), nullptr);
  EXPECT_EQ(mmioRead(nullptr, name, 1), -1);
}

TEST(BgmBinding, NamesForOneFunctionFillEachOther) {
  struct Row {
    const char* module;
    const char* exported;
    std::vector<const char*> filled;  // slots that take its address
    std::vector<const char*> empty;   // slots that stay empty
  } rows[] = {
      {"only_playsound", "PlaySound", {"PlaySound", "PlaySoundA", "NT4PlaySound"}, {"PlaySoundW", "sndPlaySoundA", "sndPlaySoundW"}},
      {"only_nt4playsound", "NT4PlaySound", {"NT4PlaySound", "PlaySound", "PlaySoundA"}, {"PlaySoundW", "sndPlaySoundA"}},
      {"only_drvclose", "DrvClose", {"DrvClose", "CloseDriver"}, {"PlaySound", "OpenDriver", "DrvOpen", "SendDriverMessage"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.module);
    void* m = Module(r.module);
    ASSERT_NE(m, nullptr);
    void* fn = dlsym(m, r.exported);
    ASSERT_NE(fn, nullptr);
    // Binding again replaces the former row's slots. PlaySound is filled by the first two modules
    // and has to be empty after the third.
    NsGetAddress(m);
    // The ANSI names share an address; the wide name stays empty, as its text argument has another
    // form.
    for (const char* n : r.filled) EXPECT_EQ(*BGM_Slot(n), fn) << n;
    for (const char* n : r.empty) EXPECT_EQ(*BGM_Slot(n), nullptr) << n;
  }
  // The other driver pairs, both ways.
  void* m = Module("only_drvclose");
  NsGetAddress(m);
  EXPECT_EQ(*BGM_Slot("SendDriverMessage"), nullptr);
}

// ---- the shared object's export table ------------------------------------------------

std::map<std::string, std::string> DefinedSymbols(const std::string& file) {
  std::map<std::string, std::string> out;
  std::istringstream in(BgmTest_Output("nm -D --defined-only '" + file + "'"));
  std::string addr, type, name;
  while (in >> addr >> type >> name) out[name] = addr;
  return out;
}

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l))
    if (!l.empty()) out.insert(l);
  return out;
}

TEST(BgmExports, ExactlyTheNamesAndTwinsAtTheirPlainNames) {
  const auto syms = DefinedSymbols(std::string(TEST_BINARY_DIR) + "/libbgmlink.so");
  std::set<std::string> exported;
  for (const auto& kv : syms) exported.insert(kv.first);
  const std::set<std::string> expected =
      Lines(BgmTest_Output("cat '" + std::string(TEST_SOURCE_DIR) + "/tests/bgmlink/bgm_export_names.txt'"));
  // Guards the comparison: an unreadable list would give an empty set, and a name listed twice
  // would lower the count.
  ASSERT_EQ(expected.size(), 426u);
  EXPECT_EQ(exported, expected);
  for (const std::string& n : expected) {
    if (n[0] != '_') continue;
    // A twin shares the address of the plain name it stands for.
    std::string plain;
    // A twin is a plain name whose first character became an underscore, so the two agree from the
    // second character on: _T4PlaySound belongs to NT4PlaySound.
    for (const std::string& p : expected)
      if (p[0] != '_' && p.substr(1) == n.substr(1)) plain = p;
    ASSERT_FALSE(plain.empty()) << n;
    EXPECT_EQ(syms.at(n), syms.at(plain)) << n;
  }
  // Unnamed2 is itself another name for NT4PlaySound, so its twin ends at the same address.
  EXPECT_EQ(syms.at("_nnamed2"), syms.at("NT4PlaySound"));
  EXPECT_EQ(syms.at("Unnamed2"), syms.at("NT4PlaySound"));
  EXPECT_EQ(syms.at("_T4PlaySound"), syms.at("NT4PlaySound"));
  EXPECT_EQ(syms.count("_ukimoriSetBgmFade"), 0u);
}

TEST(BgmExports, TheGameNeedsTheMusicLibraryNotTheSystemOne) {
  const std::string dyn = BgmTest_Output("readelf -d '" + std::string(TEST_BINARY_DIR) + "/game'");
  // The first check also proves that readelf gave output; on empty text the second one would pass
  // by itself.
  EXPECT_NE(dyn.find("[libbgmlink.so]"), std::string::npos) << dyn;
  EXPECT_EQ(dyn.find("winmm"), std::string::npos) << dyn;
}

}  // namespace
