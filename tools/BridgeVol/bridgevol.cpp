// BridgeVol: the companion volume tool of the music library. It edits the
// music preferences in the user's settings store (the file shared with the
// game and the library) and, started by the library, prints what the
// library tells it until no program that uses the library runs.
//
//   BridgeVol key PATH
//   BridgeVol list
//   BridgeVol set (--global | --app PATH) [--volume 0-127] [--mute 0|1]
//                 [--buffer-mode 0-3] [--engine-mode 0-3]
//   BridgeVol --spawned
//
// Exit status: 0 done, 1 the store could not be written, 2 a bad command
// line (nothing is written then).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "bgmlink/pref_loader.h"
#include "platform/plt_instance.h"
#include "platform/plt_process.h"
#include "platform/plt_registry.h"

namespace {

using namespace PreferenceLoader;

// Returns the exit status for a bad command line, so that callers can report and leave in one
// return statement.
int Usage(const char* what) {
  fprintf(stderr, "BridgeVol: %s\n", what);
  fprintf(stderr,
          "usage: BridgeVol key PATH | list | set (--global | --app PATH) [--volume 0-127] [--mute 0|1]\n"
          "       [--buffer-mode 0-3] [--engine-mode 0-3] | --spawned\n");
  return 2;
}

// A whole decimal number in 0..max.
bool Number(const char* s, uint32_t max, uint32_t* out) {
  // Nine digits at most keep the sum below 2^32, so the loop can't overflow before the range
  // check. Signs, blanks and an empty string are refused too.
  if (!s || !*s || strlen(s) > 9) return false;
  uint32_t v = 0;
  for (const char* p = s; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (uint32_t)(*p - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

std::string Store() { return PLT_RegDefaultStorePath(); }

// Reads one DWORD straight from the store file. On a failed query, another type or another size it
// returns false and leaves *v alone, so the caller picks the default.
bool FileDword(const std::string& key, const char* name, uint32_t* v) {
  uint32_t type = 0, size = 4;
  uint8_t b[4];
  if (PLT_RegFileQuery(Store(), key.c_str(), name, &type, b, &size) != PLT_REG_OK || type != PLT_REG_DWORD ||
      size != 4)
    return false;
  *v = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  return true;
}

// The store as it stands (empty when it cannot be read).
PltRegStore ReadStore() {
  PltRegStore store;
  FILE* f = fopen(Store().c_str(), "rb");
  if (!f) return store;
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  int line = 0;
  // A failed parse may have added keys already; clearing them keeps callers from acting on half a
  // store.
  if (!PLT_RegParse(text, &store, &line)) store.keys.clear();
  return store;
}

// The result points into the key, so it is valid only while the store that holds the key lives
// unchanged.
const PltRegValue* Value(const PltRegKey& k, const char* name) {
  for (const PltRegValue& v : k.values)
    if (PLT_RegNameEqual(v.name, name)) return &v;
  return nullptr;
}

uint64_t Little(const std::vector<uint8_t>& d) {
  uint64_t v = 0;
  // The last byte is the highest, so the loop runs backwards: 64 00 00 00 gives 0x64 = 100.
  // Callers check for 4 or 8 bytes first, since more than 8 would push the top ones out.
  for (size_t i = d.size(); i-- > 0;) v = (v << 8) | d[i];
  return v;
}

// The program keys under the root: (name, key).
std::vector<const PltRegKey*> ProgramKeys(const PltRegStore& store) {
  // The pointers refer to the caller's store, which must outlive the list.
  std::vector<const PltRegKey*> out;
  const std::string prefix = std::string(kRootKey) + "\\";
  for (const PltRegKey& k : store.keys) {
    if (k.path.size() <= prefix.size() || !PLT_RegNameEqual(k.path.substr(0, prefix.size()), prefix)) continue;
    const std::string rest = k.path.substr(prefix.size());
    // Only direct children count as programs: a deeper path is skipped, and so is the key with the
    // shared settings.
    if (rest.find('\\') != std::string::npos || PLT_RegNameEqual(rest, "Global")) continue;
    out.push_back(&k);
  }
  return out;
}

// Gives 0 when the value is missing or malformed; callers take 0 as no process and don't ask
// whether it is alive.
uint32_t ProcessIdOf(const PltRegKey& k) {
  const PltRegValue* v = Value(k, "ProcessID");
  return v && v->type == PLT_REG_DWORD && v->data.size() == 4 ? (uint32_t)Little(v->data) : 0;
}

void PrintWord(uint32_t w) {
  // Bits 0-6 hold the volume, bit 7 the mute, bits 8-9 the buffer mode and bits 10-11 the engine
  // mode. 0x4E4 prints volume 100, mute 1, buffer mode 0 and engine mode 1.
  printf("Override=0x%08X volume=%u mute=%u buffer-mode=%u engine-mode=%u", w, w & 0x7F, (w >> 7) & 1, (w >> 8) & 3,
         (w >> 10) & 3);
}

uint32_t WordOf(const PltRegKey* k) {
  const PltRegValue* v = k ? Value(*k, "Override") : nullptr;
  // Without a usable word the default is 100: volume 100, not muted, both modes 0. Set starts from
  // the same default, so the two must stay equal.
  return v && v->type == PLT_REG_DWORD && v->data.size() == 4 ? (uint32_t)Little(v->data) : 100;
}

int List() {
  PltRegStore store = ReadStore();
  // The global line is printed even for an empty store, then with the default word.
  printf("Global ");
  PrintWord(WordOf(PLT_RegFindKey(&store, kGlobalKey)));
  printf("\n");
  for (const PltRegKey* k : ProgramKeys(store)) {
    printf("%s ", k->path.substr(strlen(kRootKey) + 1).c_str());
    PrintWord(WordOf(k));
    const PltRegValue* path = Value(*k, "");
    std::string p = path && (path->type == PLT_REG_SZ || path->type == PLT_REG_EXPAND_SZ)
                        ? std::string(path->data.begin(), path->data.end())
                        : std::string();
    if (!p.empty() && p.back() == '\0') p.pop_back();
    const uint32_t pid = ProcessIdOf(*k);
    printf(" path=%s ProcessID=%u (%s)", p.c_str(), pid, pid && PLT_IsProcessAlive(pid) ? "alive" : "not running");
    const PltRegValue* seen = Value(*k, "LastSeen");
    if (seen && seen->type == PLT_REG_QWORD && seen->data.size() == 8) {
      const uint64_t ft = Little(seen->data);
      // The stamp counts 100-ns ticks from 1601; the subtraction moves it to 1970 and the division
      // makes seconds. 116444736010000000 gives 1.
      const time_t t = (time_t)((ft - 116444736000000000ull) / 10000000u);
      struct tm tmv;
      char when[32] = "?";
      // A stamp before 1970 would wrap in the unsigned subtraction above, so it is not formatted
      // and prints as "?".
      if (ft >= 116444736000000000ull && gmtime_r(&t, &tmv)) strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tmv);
      printf(" LastSeen=%s", when);
    } else {
      printf(" LastSeen=none");
    }
    printf("\n");
  }
  return 0;
}

int Set(int argc, char** argv) {
  std::string key;
  // -1 marks an option that was not given, whose bits stay as stored. If an option is repeated,
  // the last value wins.
  int volume = -1, mute = -1, buffer = -1, engine = -1;
  for (int i = 2; i < argc; ++i) {
    const std::string opt = argv[i];
    auto value = [&](uint32_t max, int* out) {
      uint32_t v;
      // The index moves on only after the value has passed, and the target is written only then.
      if (i + 1 >= argc || !Number(argv[i + 1], max, &v)) return false;
      *out = (int)v;
      ++i;
      return true;
    };
    if (opt == "--global") {
      // A non-empty key shows that a target was already chosen, so this also refuses --global
      // together with --app.
      if (!key.empty()) return Usage("--global: the key is given twice");
      key = kGlobalKey;
    } else if (opt == "--app") {
      if (!key.empty()) return Usage("--app: the key is given twice");
      if (i + 1 >= argc || !*argv[i + 1]) return Usage("--app needs a program path");
      // The name comes from the same function as the output of the key command, so both commands
      // agree on a program's key.
      key = std::string(kRootKey) + "\\" + KeyNameForPath(argv[++i]);
    } else if (opt == "--volume") {
      if (!value(127, &volume)) return Usage("--volume needs a value from 0 to 127");
    } else if (opt == "--mute") {
      if (!value(1, &mute)) return Usage("--mute needs 0 or 1");
    } else if (opt == "--buffer-mode") {
      if (!value(3, &buffer)) return Usage("--buffer-mode needs a value from 0 to 3");
    } else if (opt == "--engine-mode") {
      if (!value(3, &engine)) return Usage("--engine-mode needs a value from 0 to 3");
    } else {
      return Usage(("unknown option " + opt).c_str());
    }
  }
  // The store is first touched below this check, so a bad command line changes nothing.
  if (key.empty()) return Usage("set needs --global or --app PATH");
  uint32_t w;
  if (!FileDword(key, "Override", &w)) w = 100;
  // Each step clears and refills only its own bits; the others, including those above bit 11,
  // survive. From 0x64, mute 1 gives 0xE4, and buffer mode 2 then gives 0x2E4.
  if (volume >= 0) w = (w & ~0x7Fu) | (uint32_t)volume;
  if (mute >= 0) w = (w & ~0x80u) | ((uint32_t)mute << 7);
  if (buffer >= 0) w = (w & ~0x300u) | ((uint32_t)buffer << 8);
  if (engine >= 0) w = (w & ~0xC00u) | ((uint32_t)engine << 10);
  // Low byte first, the order in which FileDword puts the word together again.
  uint8_t b[4] = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)(w >> 16), (uint8_t)(w >> 24)};
  if (PLT_RegFileSet(Store(), key.c_str(), "Override", PLT_REG_DWORD, b, 4) != PLT_REG_OK) {
    fprintf(stderr, "BridgeVol: %s cannot be written\n", Store().c_str());
    return 1;
  }
  return 0;
}

bool AnyProgramRuns() {
  // The store is read afresh on each call, so programs recorded since the last check are seen. An
  // unreadable store counts as no program running.
  PltRegStore store = ReadStore();
  for (const PltRegKey* k : ProgramKeys(store)) {
    const uint32_t pid = ProcessIdOf(*k);
    if (pid && PLT_IsProcessAlive(pid)) return true;
  }
  return false;
}

int Spawned() {
  // The lock is taken before the window is made, so a second copy leaves without opening one.
  // Every later exit must release it.
  PltInstanceLock* mutex = PLT_AcquireInstanceLock(kCompanionMutex);
  if (!mutex) return 0;  // another copy runs
  PltPeerWindow window = PLT_CreatePeerWindow(kCompanionClass);
  if (!window) {
    PLT_ReleaseInstanceLock(mutex);
    fprintf(stderr, "BridgeVol: the message window cannot be opened\n");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  // The first check comes a second or more after the start, not at once. The steady clock keeps
  // changes of the system time from disturbing the interval.
  auto lastCheck = Clock::now();
  for (;;) {
    PltPeerMessage m;
    if (PLT_ReceivePeerMessage(window, &m, 1000)) {
      if (m.message == kCompanionMsgHostStarted || m.message == kCompanionMsgHostChanged) {
        printf("0x%04X %llu\n", m.message, (unsigned long long)m.wParam);
        // Output to a pipe or file is normally buffered in full; the flush lets a reader see each
        // line at once.
        fflush(stdout);
      }
    }
    // Tested after every receive, with or without a message, so steady traffic can't put off the
    // check that ends the loop.
    if (Clock::now() - lastCheck >= std::chrono::seconds(1)) {
      lastCheck = Clock::now();
      if (!AnyProgramRuns()) break;
    }
  }
  // The window goes before the lock, so a copy that gets the lock next does not meet this one's
  // window.
  PLT_DestroyPeerWindow(window);
  PLT_ReleaseInstanceLock(mutex);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("a command is needed");
  const std::string cmd = argv[1];
  if (cmd == "key") {
    if (argc != 3) return Usage("key needs one program path");
    printf("%s\n", KeyNameForPath(argv[2]).c_str());
    return 0;
  }
  if (cmd == "list") return argc == 2 ? List() : Usage("list takes no arguments");
  // Set gets the whole command line and checks its own arguments, unlike the other commands, whose
  // argument count is checked here.
  if (cmd == "set") return Set(argc, argv);
  if (cmd == "--spawned") return argc == 2 ? Spawned() : Usage("--spawned takes no arguments");
  return Usage(("unknown command " + cmd).c_str());
}
