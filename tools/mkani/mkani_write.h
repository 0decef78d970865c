// ".ani" writer for fixtures and the demo game, from a readable
// description, with the broken variants the loader must refuse or survive.
// Header-only so that the tests and the mkani tool share it.
//
// Description, one statement a line ("#" starts a comment):
//   magic XXXX                   the first four bytes (default MINA)
//   rate N                       script ticks per second (default 60)
//   state [ticks T] [pc P] [time X] [depth D] [counters C0 C1 ...]
//                                the initial run state (default all 0)
//   picture NAME                 one picture name, in order
//   sequence [off] [tone R G B] [blend MODE AMOUNT] [flags F] [scale P]
//            [parts N]           a frame; "parts" forces its part count
//   part PIC SX SY W H [at DX DY] [key K] [tone R G B] [blend MODE AMOUNT]
//        [flags F] [scale P] [off]
//                                a part of the last frame
//   show SEQ TICKS [EVENT]       script words; the closing end word is
//   loop N                       added after the last one
//   next
//   end
//   word OP A B C                any script word
// Broken variants:
//   no-closing-end               the last word given stands where the
//                                closing end word belongs
//   count sequences|script|pictures N   the header's count in place of the real one
//   truncate BYTES               cut the file
//   unterminated-name            the last picture name loses its NUL
// Numbers are decimal, or hexadecimal with 0x.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

struct MkAniPart {
  bool enabled = true;
  int r = 128, g = 128, b = 128;
  int picture = 0;
  int mode = 0, amount = 0;
  uint32_t flags = 0;
  bool scaleOn = false;
  int scale = 100;
  int32_t key = -1;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  int dx = 0, dy = 0;
};

struct MkAniSequence {
  bool enabled = true;
  int r = 128, g = 128, b = 128;
  int mode = 0, amount = 0;
  uint32_t flags = 0;
  bool scaleOn = false;
  int scale = 100;
  std::vector<MkAniPart> parts;
  int64_t forcePartCount = -1;
};

struct MkAniOp {
  uint8_t op, a, b, c;
};

struct MkAni {
  std::string magic = "MINA";
  int rate = 60;
  int loopDepth = 0;
  uint8_t counters[16] = {};
  int32_t ticks = 0, pc = 0, time = 0;
  std::vector<MkAniSequence> sequences;
  std::vector<MkAniOp> script;  // without the closing end word
  std::vector<std::string> pictures;
  // Broken variants.
  bool closingEnd = true;
  int64_t forceS = -1, forceL = -1, forceN = -1;
  int64_t truncateTo = -1;
  bool unterminatedName = false;
};

inline void mkani_Put(std::vector<uint8_t>& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) f.push_back((uint8_t)(v >> (8 * i)));
}

inline std::vector<uint8_t> MKANI_Write(const MkAni& a) {
  std::vector<uint8_t> f;
  for (int i = 0; i < 4; i++) f.push_back(i < (int)a.magic.size() ? (uint8_t)a.magic[i] : 0);
  mkani_Put(f, 0, 4);
  // The slot header: in use, rate, loop depth, 16 counters, reserved.
  f.push_back(0);
  f.push_back((uint8_t)a.rate);
  f.push_back((uint8_t)a.loopDepth);
  for (int i = 0; i < 16; i++) f.push_back(a.counters[i]);
  f.push_back(0);
  mkani_Put(f, (uint32_t)a.ticks, 4);
  mkani_Put(f, (uint32_t)a.pc, 4);
  mkani_Put(f, (uint32_t)a.time, 4);
  const size_t words = a.script.size() + (a.closingEnd ? 1 : 0);
  const uint32_t L = (uint32_t)(words ? words - 1 : 0);
  mkani_Put(f, (uint32_t)(a.forceS >= 0 ? a.forceS : (int64_t)a.sequences.size()), 4);
  mkani_Put(f, (uint32_t)(a.forceL >= 0 ? a.forceL : (int64_t)L), 4);
  mkani_Put(f, (uint32_t)(a.forceN >= 0 ? a.forceN : (int64_t)a.pictures.size()), 4);
  for (const MkAniSequence& s : a.sequences) {
    f.push_back(s.enabled ? 1 : 0);
    f.push_back((uint8_t)s.r);
    f.push_back((uint8_t)s.g);
    f.push_back((uint8_t)s.b);
    mkani_Put(f, (uint32_t)s.mode, 2);
    mkani_Put(f, (uint32_t)s.amount, 2);
    mkani_Put(f, s.flags, 4);
    f.push_back(s.scaleOn ? 1 : 0);
    f.push_back(0);
    mkani_Put(f, (uint32_t)s.scale, 2);
    mkani_Put(f, 0, 4);
    mkani_Put(f, (uint32_t)(s.forcePartCount >= 0 ? s.forcePartCount : (int64_t)s.parts.size()), 4);
    for (const MkAniPart& p : s.parts) {
      f.push_back(p.enabled ? 1 : 0);
      f.push_back((uint8_t)p.r);
      f.push_back((uint8_t)p.g);
      f.push_back((uint8_t)p.b);
      f.push_back((uint8_t)p.picture);
      f.push_back(0);
      mkani_Put(f, (uint32_t)p.mode, 2);
      mkani_Put(f, (uint32_t)p.amount, 2);
      mkani_Put(f, 0, 2);
      mkani_Put(f, p.flags, 4);
      f.push_back(p.scaleOn ? 1 : 0);
      f.push_back(0);
      mkani_Put(f, (uint32_t)p.scale, 2);
      mkani_Put(f, (uint32_t)p.key, 4);
      for (int v : {p.sx, p.sy, p.sw, p.sh, p.dx, p.dy}) mkani_Put(f, (uint32_t)v, 2);
      mkani_Put(f, 0, 4);
    }
  }
  for (const MkAniOp& w : a.script) {
    f.push_back(w.op);
    f.push_back(w.a);
    f.push_back(w.b);
    f.push_back(w.c);
  }
  if (a.closingEnd) mkani_Put(f, 0, 4);
  for (size_t i = 0; i < a.pictures.size(); i++) {
    f.insert(f.end(), a.pictures[i].begin(), a.pictures[i].end());
    if (!(a.unterminatedName && i + 1 == a.pictures.size())) f.push_back(0);
  }
  if (a.truncateTo >= 0 && (size_t)a.truncateTo < f.size()) f.resize((size_t)a.truncateTo);
  return f;
}

// Parses a description; false with a message naming the line on error.
inline bool MKANI_Parse(const std::string& text, MkAni* out, std::string* error) {
  MkAni a;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    number++;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.empty()) continue;
    size_t i = 1;
    bool bad = false;
    auto num = [&]() -> long long {
      if (i >= t.size()) {
        bad = true;
        return 0;
      }
      const std::string& s = t[i++];
      char* end = nullptr;
      long long v = strtoll(s.c_str(), &end, 0);
      if (!end || *end) bad = true;
      return v;
    };
    const std::string& k = t[0];
    if (k == "magic") {
      if (t.size() != 2) return fail("magic takes four characters");
      a.magic = t[1];
      i = 2;
    } else if (k == "rate") {
      a.rate = (int)num();
    } else if (k == "state") {
      while (i < t.size() && !bad) {
        const std::string& f = t[i++];
        if (f == "ticks") a.ticks = (int32_t)num();
        else if (f == "pc") a.pc = (int32_t)num();
        else if (f == "time") a.time = (int32_t)num();
        else if (f == "depth") a.loopDepth = (int)num();
        else if (f == "counters") {
          for (int c = 0; c < 16 && i < t.size(); c++) a.counters[c] = (uint8_t)num();
        } else return fail("unknown state field " + f);
      }
    } else if (k == "picture") {
      if (t.size() != 2) return fail("picture takes one name");
      a.pictures.push_back(t[1]);
      i = 2;
    } else if (k == "sequence") {
      MkAniSequence s;
      while (i < t.size() && !bad) {
        const std::string& f = t[i++];
        if (f == "off") s.enabled = false;
        else if (f == "tone") s.r = (int)num(), s.g = (int)num(), s.b = (int)num();
        else if (f == "blend") s.mode = (int)num(), s.amount = (int)num();
        else if (f == "flags") s.flags = (uint32_t)num();
        else if (f == "scale") s.scaleOn = true, s.scale = (int)num();
        else if (f == "parts") s.forcePartCount = num();
        else return fail("unknown sequence field " + f);
      }
      a.sequences.push_back(s);
    } else if (k == "part") {
      if (a.sequences.empty()) return fail("part before any sequence");
      MkAniPart p;
      p.picture = (int)num();
      p.sx = (int)num(), p.sy = (int)num(), p.sw = (int)num(), p.sh = (int)num();
      while (i < t.size() && !bad) {
        const std::string& f = t[i++];
        if (f == "at") p.dx = (int)num(), p.dy = (int)num();
        else if (f == "key") p.key = (int32_t)num();
        else if (f == "tone") p.r = (int)num(), p.g = (int)num(), p.b = (int)num();
        else if (f == "blend") p.mode = (int)num(), p.amount = (int)num();
        else if (f == "flags") p.flags = (uint32_t)num();
        else if (f == "scale") p.scaleOn = true, p.scale = (int)num();
        else if (f == "off") p.enabled = false;
        else return fail("unknown part field " + f);
      }
      a.sequences.back().parts.push_back(p);
    } else if (k == "show") {
      MkAniOp w{1, 0, 0, 0};
      w.a = (uint8_t)num();
      w.b = (uint8_t)num();
      if (i < t.size()) w.c = (uint8_t)num();
      a.script.push_back(w);
    } else if (k == "loop") {
      a.script.push_back(MkAniOp{2, (uint8_t)num(), 0, 0});
    } else if (k == "next") {
      a.script.push_back(MkAniOp{3, 0, 0, 0});
    } else if (k == "end") {
      a.script.push_back(MkAniOp{0, 0, 0, 0});
    } else if (k == "word") {
      MkAniOp w;
      w.op = (uint8_t)num(), w.a = (uint8_t)num(), w.b = (uint8_t)num(), w.c = (uint8_t)num();
      a.script.push_back(w);
    } else if (k == "no-closing-end") {
      a.closingEnd = false;
    } else if (k == "count") {
      if (t.size() != 3) return fail("count takes a field and a number");
      i = 2;
      const long long v = num();
      if (t[1] == "sequences") a.forceS = v;
      else if (t[1] == "script") a.forceL = v;
      else if (t[1] == "pictures") a.forceN = v;
      else return fail("unknown count " + t[1]);
    } else if (k == "truncate") {
      a.truncateTo = num();
    } else if (k == "unterminated-name") {
      a.unterminatedName = true;
    } else {
      return fail("unknown statement " + k);
    }
    if (bad) return fail("bad or missing number");
    if (i < t.size()) return fail("too many values");
  }
  *out = a;
  return true;
}
