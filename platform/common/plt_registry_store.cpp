// The settings store in memory, and its text form.
#include "platform/plt_registry.h"
#include <cstdio>
#include <cstring>

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
static inline unsigned char plt_Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c; }

bool PLT_RegNameEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (plt_Fold((unsigned char)a[i]) != plt_Fold((unsigned char)b[i])) return false;
  return true;
}

// Gives a path one spelling: either slash becomes a backslash, runs shrink to one, and those at
// the ends go. /Soft//App/ becomes Soft\App. Letter case is kept, and null gives an empty path.
std::string PLT_RegNormaliseKey(const char* key) {
  std::string out;
  if (!key) return out;
  for (const char* p = key; *p; ++p) {
    if (*p == '\\' || *p == '/') {
      if (!out.empty() && out.back() != '\\') out += '\\';
    } else {
      out += *p;
    }
  }
  // One removal is enough, since the loop leaves no two separators in a row.
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Normalises the argument but not the stored paths, so keys must be normalised before they are
// added. The result points into store->keys and is invalid once a key is added.
PltRegKey* PLT_RegFindKey(PltRegStore* store, const char* key) {
  std::string k = PLT_RegNormaliseKey(key);
  for (PltRegKey& e : store->keys)
    if (PLT_RegNameEqual(e.path, k)) return &e;
  return nullptr;
}

static PltRegValue* plt_FindValue(PltRegKey* key, const char* name) {
  // A null name means the value with the empty name.
  std::string n = name ? name : "";
  for (PltRegValue& v : key->values)
    if (PLT_RegNameEqual(v.name, n)) return &v;
  return nullptr;
}

int32_t PLT_RegStoreQuery(PltRegStore* store, const char* key, const char* name, uint32_t* type, void* data,
                          uint32_t* size) {
  PltRegKey* k = PLT_RegFindKey(store, key);
  if (!k) return PLT_REG_ERR_NOT_FOUND;
  PltRegValue* v = plt_FindValue(k, name);
  if (!v) return PLT_REG_ERR_NOT_FOUND;
  // Set before the size checks, so the caller learns the type even when the data does not fit.
  if (type) *type = v->type;
  uint32_t length = (uint32_t)v->data.size();
  // Without a size there is no telling how much data can hold, so a buffer is refused; with both
  // null the call just tests that the value exists.
  if (!size) return data ? PLT_REG_ERR_INVALID : PLT_REG_OK;
  // A null buffer asks for the length alone.
  if (!data) {
    *size = length;
    return PLT_REG_OK;
  }
  // Nothing is copied in part. For a 4-byte value and a 2-byte buffer, size becomes 4 and the
  // caller can retry with enough room.
  if (*size < length) {
    *size = length;
    return PLT_REG_ERR_MORE_DATA;
  }
  // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
  if (length) memcpy(data, v->data.data(), length);
  *size = length;
  return PLT_REG_OK;
}

int32_t PLT_RegStoreSet(PltRegStore* store, const char* key, const char* name, uint32_t type, const void* data,
                        uint32_t size) {
  // The arguments are checked before the store is touched, so a refused call adds no key.
  if (size && !data) return PLT_REG_ERR_INVALID;
  std::string k = PLT_RegNormaliseKey(key);
  // A key path is one line of the text form.
  if (k.empty() || k.find_first_of("\r\n") != std::string::npos) return PLT_REG_ERR_INVALID;
  PltRegKey* e = PLT_RegFindKey(store, k.c_str());
  if (!e) {
    store->keys.push_back(PltRegKey{k, {}});
    // Taken after the push_back, which may move the keys; the value pointer below follows the same
    // rule.
    e = &store->keys.back();
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  PltRegValue* v = plt_FindValue(e, name);
  if (!v) {
    e->values.push_back(PltRegValue{name ? name : "", type, {}});
    v = &e->values.back();
  }
  // An existing value takes on the new type as well as the new bytes.
  v->type = type;
  v->data.assign(bytes, bytes + size);
  return PLT_REG_OK;
}

// Removes the value alone: a key that loses its last value stays and is still found by
// PLT_RegFindKey.
int32_t PLT_RegStoreDelete(PltRegStore* store, const char* key, const char* name) {
  PltRegKey* k = PLT_RegFindKey(store, key);
  if (!k) return PLT_REG_ERR_NOT_FOUND;
  std::string n = name ? name : "";
  for (size_t i = 0; i < k->values.size(); ++i) {
    if (PLT_RegNameEqual(k->values[i].name, n)) {
      k->values.erase(k->values.begin() + (long)i);
      return PLT_REG_OK;
    }
  }
  return PLT_REG_ERR_NOT_FOUND;
}

// ---- text form -------------------------------------------------------------

static std::string plt_Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // PLT_RegParse works line by line, so a line feed in the text is written as a backslash and an
    // n.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

static void plt_AppendHex(std::string* out, const std::vector<uint8_t>& data) {
  char buf[8];
  for (size_t i = 0; i < data.size(); ++i) {
    // After 16 bytes the list goes on in a new line. The comma and backslash at the end are the
    // mark by which PLT_RegParse joins the lines again, so the two must change together.
    if (i && i % 16 == 0) *out += ",\\\n  ";
    else if (i) *out += ',';
    snprintf(buf, sizeof buf, "%02x", data[i]);
    *out += buf;
  }
}

std::string PLT_RegFormat(const PltRegStore& store) {
  std::string out =
      "; Settings store of the current user: one block per key, one value per line.\n"
      "; Types: dword:<8 hex digits>, qword:<16 hex digits>, hex:<bytes>, \"text\",\n"
      "; hex(<type>):<bytes>. Edit it while no program that uses it runs.\n";
  char buf[64];
  for (const PltRegKey& k : store.keys) {
    out += "\n[" + k.path + "]\n";
    for (const PltRegValue& v : k.values) {
      out += plt_Quote(v.name) + "=";
      const std::vector<uint8_t>& d = v.data;
      // The number forms need the exact length. A dword value of 3 bytes falls through to the form
      // with the type in brackets, which keeps its bytes as they are.
      if (v.type == PLT_REG_DWORD && d.size() == 4) {
        // The lowest byte is stored first: 78 56 34 12 prints as 12345678. The top byte is widened
        // before the shift, as it could otherwise run into the sign bit of an int.
        snprintf(buf, sizeof buf, "dword:%08x", (unsigned)(d[0] | d[1] << 8 | d[2] << 16 | (uint32_t)d[3] << 24));
        out += buf;
      } else if (v.type == PLT_REG_QWORD && d.size() == 8) {
        uint64_t q = 0;
        for (int i = 7; i >= 0; --i) q = (q << 8) | d[(size_t)i];
        snprintf(buf, sizeof buf, "qword:%016llx", (unsigned long long)q);
        out += buf;
      } else if (v.type == PLT_REG_SZ && !d.empty() && d.back() == 0 &&
                 memchr(d.data(), 0, d.size() - 1) == nullptr) {
        // Quoted text stands for bytes with a single zero at the very end, which is left off here
        // and put back by PLT_RegParse. Text without that zero, or with another inside, is written
        // as bytes.
        out += plt_Quote(std::string(d.begin(), d.end() - 1));
      } else if (v.type == PLT_REG_BINARY) {
        out += "hex:";
        plt_AppendHex(&out, d);
      } else {
        // The type is written in hexadecimal and read back the same way, so type 16 appears as
        // hex(10).
        snprintf(buf, sizeof buf, "hex(%x):", (unsigned)v.type);
        out += buf;
        plt_AppendHex(&out, d);
      }
      out += "\n";
    }
  }
  return out;
}

// Reads a quoted string starting at *at and moves *at past the closing quote. On failure *at is
// unchanged, but out may hold a part of the text.
static bool plt_ParseQuoted(const std::string& s, size_t* at, std::string* out) {
  size_t i = *at;
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  out->clear();
  while (i < s.size() && s[i] != '"') {
    if (s[i] == '\\') {
      // Undoes plt_Quote: n after a backslash is a line feed, and another character stands for
      // itself. A backslash at the end of the line is an error.
      if (++i >= s.size()) return false;
      *out += s[i] == 'n' ? '\n' : s[i];
    } else {
      *out += s[i];
    }
    ++i;
  }
  if (i >= s.size()) return false;
  *at = i + 1;
  return true;
}

static int plt_HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts fewer digits than the limit, so 1f reads as 31. The callers' limits of 8 and 16 keep the
// value within 32 and 64 bits.
static bool plt_ParseNumber(const std::string& s, int maxDigits, uint64_t* out) {
  if (s.empty() || (int)s.size() > maxDigits) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = plt_HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | (uint64_t)d;
  }
  *out = v;
  return true;
}

static bool plt_ParseBytes(const std::string& s, std::vector<uint8_t>* out) {
  out->clear();
  size_t i = 0;
  auto skipSpace = [&]() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipSpace();
  // No bytes at all is a valid, empty value.
  if (i == s.size()) return true;
  for (;;) {
    skipSpace();
    int hi = i < s.size() ? plt_HexDigit(s[i]) : -1;
    int lo = i + 1 < s.size() ? plt_HexDigit(s[i + 1]) : -1;
    if (hi < 0 || lo < 0) return false;
    out->push_back((uint8_t)(hi << 4 | lo));
    i += 2;
    skipSpace();
    if (i == s.size()) return true;
    // Past a comma the loop demands another byte, so a list that ends in a comma is refused. "0a,
    // ff" gives 10 and 255.
    if (s[i] != ',') return false;
    ++i;
  }
}

// Carriage returns go too, so files with CR LF line ends parse alike.
static std::string plt_Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

bool PLT_RegParse(const std::string& text, PltRegStore* store, int* errorLine) {
  store->keys.clear();
  std::string key;
  size_t pos = 0;
  int lineNo = 0;
  // Empties the store, so a failed parse does not leave half of the keys behind.
  auto fail = [&](int at) {
    if (errorLine) *errorLine = at;
    store->keys.clear();
    return false;
  };
  while (pos < text.size()) {
    // One logical line: a byte list may go on over several lines, each but
    // the last ending in ",\".
    std::string line;
    // Errors in a value spread over several lines are reported at the line where it starts.
    int first = lineNo + 1;
    for (;;) {
      size_t nl = text.find('\n', pos);
      std::string part = plt_Trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
      pos = nl == std::string::npos ? text.size() : nl + 1;
      ++lineNo;
      // On the last line of the file there is nothing to join, so the backslash stays and the byte
      // list is then refused.
      if (part.size() >= 2 && part.compare(part.size() - 2, 2, ",\\") == 0 && pos < text.size()) {
        // Drops the backslash but keeps the comma: "01,\" followed by "02" becomes "01,02".
        part.pop_back();
        line += part;
        continue;
      }
      line += part;
      break;
    }
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return fail(first);
      key = PLT_RegNormaliseKey(line.substr(1, line.size() - 2).c_str());
      if (key.empty()) return fail(first);
      // A header that repeats a key, even in other letter case, continues the earlier block
      // instead of adding a second one.
      if (!PLT_RegFindKey(store, key.c_str())) store->keys.push_back(PltRegKey{key, {}});
      continue;
    }
    // A value line needs a quoted name and a key header somewhere above it.
    if (line[0] != '"' || key.empty()) return fail(first);
    size_t at = 0;
    std::string name;
    if (!plt_ParseQuoted(line, &at, &name)) return fail(first);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size() || line[at] != '=') return fail(first);
    ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string rest = line.substr(at);
    uint32_t type;
    std::vector<uint8_t> data;
    uint64_t number;
    if (rest.compare(0, 6, "dword:") == 0) {
      if (!plt_ParseNumber(rest.substr(6), 8, &number)) return fail(first);
      type = PLT_REG_DWORD;
      // Splits the number lowest byte first, the order in which PLT_RegFormat puts it together.
      for (int i = 0; i < 4; ++i) data.push_back((uint8_t)(number >> (8 * i)));
    } else if (rest.compare(0, 6, "qword:") == 0) {
      if (!plt_ParseNumber(rest.substr(6), 16, &number)) return fail(first);
      type = PLT_REG_QWORD;
      for (int i = 0; i < 8; ++i) data.push_back((uint8_t)(number >> (8 * i)));
    } else if (rest.compare(0, 4, "hex:") == 0) {
      if (!plt_ParseBytes(rest.substr(4), &data)) return fail(first);
      type = PLT_REG_BINARY;
    } else if (rest.compare(0, 4, "hex(") == 0) {
      size_t close = rest.find("):");
      if (close == std::string::npos || !plt_ParseNumber(rest.substr(4, close - 4), 8, &number))
        return fail(first);
      if (!plt_ParseBytes(rest.substr(close + 2), &data)) return fail(first);
      type = (uint32_t)number;
    } else if (!rest.empty() && rest[0] == '"') {
      size_t q = 0;
      std::string value;
      // Only blanks may follow the closing quote.
      if (!plt_ParseQuoted(rest, &q, &value) || plt_Trim(rest.substr(q)) != "") return fail(first);
      type = PLT_REG_SZ;
      data.assign(value.begin(), value.end());
      // Puts back the ending zero that the quoted form leaves out.
      data.push_back(0);
    } else {
      return fail(first);
    }
    // Goes through the normal set, so if a name occurs twice under a key the later line wins, type
    // included.
    PLT_RegStoreSet(store, key.c_str(), name.c_str(), type, data.data(), (uint32_t)data.size());
  }
  return true;
}
