// The demo game's manifest (demo/manifest.tsv) as the end-to-end tests read
// it, and small helpers over the built data folder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace demo {

inline const std::string& DataDir() {
  static const std::string d = std::string(TEST_BINARY_DIR) + "/demo/data";
  return d;
}

// One line: where the file lies ("grp.pak:b01000.bmp" for a pak member),
// how it is made, its format words, the feature and the run that open it.
struct Entry {
  std::string path, kind, feature, run;
  std::vector<std::string> format;
  std::string archive;  // "grp.pak" for a member, else empty
  std::string member;   // the member's name, or the file name
  std::string folder;   // the game's folder of a member ("grp", "ueb")
};

inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

inline std::vector<Entry> Manifest() {
  std::vector<Entry> out;
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/demo/manifest.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 5) {
      out.push_back(Entry{line, "broken line", "", "", {}, "", "", ""});
      continue;
    }
    Entry e;
    e.path = f[0];
    e.kind = f[1];
    e.feature = f[3];
    e.run = f[4];
    std::istringstream words(f[2]);
    for (std::string w; words >> w;) e.format.push_back(w);
    size_t colon = e.path.find(':');
    if (colon != std::string::npos) {
      e.archive = e.path.substr(0, colon);
      e.member = e.path.substr(colon + 1);
      std::string stem = e.archive.substr(e.archive.rfind('/') + 1);
      e.folder = stem.substr(0, stem.size() - 4);
    } else {
      e.member = e.path.substr(e.path.rfind('/') + 1);
    }
    out.push_back(e);
  }
  return out;
}

// The names the manifest gives files of a kind ("bmp" → "b01000.bmp", ...).
inline std::set<std::string> NamesOfKind(const std::vector<Entry>& m, const std::string& kind) {
  std::set<std::string> out;
  for (const Entry& e : m)
    if (e.kind == kind) out.insert(e.member);
  return out;
}

// What keeps the demo data from being whole on this machine: a program the
// build needs, or the IPA fonts; empty when nothing does. (The build leaves
// out the files that need what is missing and says so.)
inline std::string WhatTheBuildLacks() {
  for (const char* p : {"convert", "sox", "ffmpeg"}) {
    std::string cmd = std::string("command -v ") + p + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return p;
  }
  struct stat st;
  if (stat((std::string(TEST_BINARY_DIR) + "/fnt/font24.fd3").c_str(), &st) != 0) return "the IPA fonts";
  return "";
}

inline bool InManifest(const std::vector<Entry>& m, const std::string& path) {
  for (const Entry& e : m)
    if (e.path == path) return true;
  return false;
}

// "640x480" → 640, 480.
inline bool ParseSize(const std::string& s, int* w, int* h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  *w = atoi(s.substr(0, x).c_str());
  *h = atoi(s.substr(x + 1).c_str());
  return *w > 0 && *h > 0;
}

inline std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline uint32_t U32(const std::string& b, size_t at) {
  return (uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
         (uint32_t)(uint8_t)b[at + 3] << 24;
}
inline uint16_t U16(const std::string& b, size_t at) {
  return (uint16_t)((uint8_t)b[at] | (uint8_t)b[at + 1] << 8);
}

// The chunks of a RIFF WAVE file that the game reads.
struct Wave {
  bool ok = false;
  uint32_t riffSize = 0;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, dataSize = 0;
  uint32_t fmtSize = 0;
};

inline Wave ParseWave(const std::string& b) {
  Wave w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  w.riffSize = U32(b, 4);
  bool fmt = false, data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = U32(b, at + 4);
    std::string id = b.substr(at, 4);
    if (id == "fmt " && at + 8 + 16 <= b.size()) {
      w.fmtSize = size;
      w.tag = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.blockAlign = U16(b, at + 20);
      w.bits = U16(b, at + 22);
      fmt = true;
    } else if (id == "data") {
      w.dataSize = size;
      data = at + 8 + (size_t)size <= b.size();
    }
    at += 8 + size + (size & 1);
  }
  w.ok = fmt && data;
  return w;
}

}  // namespace demo
