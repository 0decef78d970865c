// The reference model stands on its own: its sources call no function and
// read no table of the renderer (types and constants only), so a wrong clip
// or table cannot pass on both sides; and the renderer's clippers agree
// with the model's own, case by case over wide sweeps.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "tests/support/ref_model.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The source with comments, string and character literals and
// preprocessor lines blanked (line breaks kept).
std::string Code(const std::string& src) {
  std::string out = src;
  size_t i = 0, n = src.size();
  bool lineStart = true;
  while (i < n) {
    char c = src[i];
    if (lineStart && (c == ' ' || c == '\t')) {
      ++i;
      continue;
    }
    if (lineStart && c == '#') {
      while (i < n && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n') out[i++] = ' ';
        out[i++] = ' ';
      }
      continue;
    }
    lineStart = false;
    if (c == '\n') {
      lineStart = true;
      ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') out[i++] = ' ';
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      size_t end = src.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (c == '"' || c == '\'') {
      out[i++] = ' ';
      while (i < n && src[i] != c) {
        if (src[i] == '\\' && i + 1 < n) out[i++] = ' ';
        out[i++] = ' ';
      }
      if (i < n) out[i++] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

bool IsIdent(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> w;
  for (size_t i = 0; i < s.size();) {
    if (IsIdent(s[i]) && !std::isdigit((unsigned char)s[i])) {
      size_t j = i;
      while (j < s.size() && IsIdent(s[j])) ++j;
      w.push_back(s.substr(i, j - i));
      i = j;
    } else {
      ++i;
    }
  }
  return w;
}

// The identifier right before position at (spaces skipped), or "".
std::string NameBefore(const std::string& s, size_t at) {
  size_t j = at;
  while (j > 0 && std::isspace((unsigned char)s[j - 1])) --j;
  size_t e = j;
  while (j > 0 && IsIdent(s[j - 1])) --j;
  return s.substr(j, e - j);
}

bool StartsWith(const std::vector<std::string>& w, const char* first) { return !w.empty() && w[0] == first; }

// What one file-scope declaration or definition head names when it is a
// function or a variable (tables included); "" for types and constants.
std::string DeclaredName(const std::string& text) {
  std::vector<std::string> w = Words(text);
  if (w.empty()) return "";
  for (const char* type : {"typedef", "using", "struct", "class", "union", "enum", "namespace", "static_assert"})
    if (w[0] == type) return "";
  bool constant = false;
  for (const std::string& x : w) constant |= x == "constexpr" || x == "const";
  size_t paren = text.find('('), eq = text.find('='), bracket = text.find('[');
  if (paren != std::string::npos && (eq == std::string::npos || paren < eq)) {
    std::string name = NameBefore(text, paren);
    if (!name.empty() && name != "operator") return name;
    size_t star = text.find('*', paren);  // a function pointer: (*name)
    if (star != std::string::npos) {
      std::vector<std::string> inner = Words(text.substr(star));
      if (!inner.empty()) return inner[0];
    }
    return "";
  }
  size_t end = std::min({eq, bracket, text.size()});
  std::string name = NameBefore(text, end);
  // A scalar constant is a constant; an array is a table, const or not.
  if (constant && !StartsWith(w, "extern") && (bracket == std::string::npos || bracket > eq)) return "";
  return name;
}

// Functions and variables declared or defined at file scope in code.
void CollectNames(const std::string& code, std::set<std::string>* names) {
  std::string text;
  size_t i = 0;
  while (i < code.size()) {
    char c = code[i];
    if (c == ';') {
      std::string n = DeclaredName(text);
      if (!n.empty()) names->insert(n);
      text.clear();
      ++i;
    } else if (c == '{') {
      std::vector<std::string> w = Words(text);
      if (StartsWith(w, "namespace") || (StartsWith(w, "extern") && w.size() == 1)) {
        text.clear();  // its contents are file scope too
        ++i;
        continue;
      }
      std::string n = DeclaredName(text);
      if (!n.empty()) names->insert(n);
      int depth = 0;
      for (; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        if (code[i] == '}' && --depth == 0) break;
      }
      ++i;
      // After a type's body: its trailing declarators and ';'.
      text = StartsWith(w, "struct") || StartsWith(w, "enum") || StartsWith(w, "union") || StartsWith(w, "class")
                 ? "struct "
                 : "";
      if (text.empty()) {
        size_t k = i;
        while (k < code.size() && std::isspace((unsigned char)code[k])) ++k;
        if (k < code.size() && code[k] == ';') i = k + 1;
      }
    } else if (c == '}') {
      text.clear();  // the end of a namespace
      ++i;
    } else {
      text += c;
      ++i;
    }
  }
}

std::set<std::string> RendererNames() {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(TEST_SOURCE_DIR) / "game" / "render")) {
    if (e.path().extension() == ".h") CollectNames(Code(Slurp(e.path())), &names);
  }
  return names;
}

std::vector<fs::path> ReferenceSources() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(TEST_SOURCE_DIR) / "tests" / "support"))
    if (e.path().filename().string().rfind("ref_", 0) == 0) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ReferenceModel, UsesNoRendererFunctionOrTable) {
  const std::set<std::string> names = RendererNames();
  // The scan sees the renderer's functions and tables, not its types and
  // constants.
  for (const char* f : {"ClipRect", "ClipRectZ", "ClipRectS2", "g_DitherMasks", "g_SineTable", "g_ToneTable",
                        "DRW_InitTables", "IMG_Alloc_T", "DRW_DrawPOLY4_FF_Row"})
    EXPECT_TRUE(names.count(f)) << f << " not found among the renderer's names";
  for (const char* t : {"ImageT", "ClipArea", "IMG_MAX_SIDE", "IMG_MAX_PIXELS", "ImageF"})
    EXPECT_FALSE(names.count(t)) << t << " is a type or constant";

  const std::vector<fs::path> files = ReferenceSources();
  ASSERT_GE(files.size(), 10u);
  for (const fs::path& f : files) {
    const std::string src = Slurp(f);
    // Includes: the standard library, the test support, the platform, and
    // of the game only the renderer's types and constants.
    std::istringstream lines(src);
    std::string line;
    while (std::getline(lines, line)) {
      size_t at = line.find("#include \"");
      if (at == std::string::npos) continue;
      std::string inc = line.substr(at + 10, line.find('"', at + 10) - at - 10);
      bool allowed = inc.rfind("tests/support/", 0) == 0 || inc.rfind("platform/", 0) == 0 ||
                     inc == "game/render/render.h";
      EXPECT_TRUE(allowed) << f.filename().string() << " includes " << inc;
    }
    std::set<std::string> used;
    for (const std::string& w : Words(Code(src)))
      if (names.count(w)) used.insert(w);
    for (const std::string& u : used) ADD_FAILURE() << f.filename().string() << " uses the renderer's " << u;
  }
}

// ---- the renderer's clippers against the model's ---------------------------------

const ClipArea kClips[] = {{0, 0, 640, 480}, {10, 20, 600, 400}, {-5, -5, 2000, 2000}, {100, 90, 101, 91},
                           {300, 200, 100, 100}};

TEST(ReferenceModel, ZoomClipAgreesWithTheRules) {
  const int starts[] = {-1000, -150, -11, -1, 0, 1, 9, 299, 599, 600, 639, 640, 700};
  const int lengths[] = {1, 2, 3, 7, 99, 100, 300, 640, 1001};
  const int sources[] = {-60, -1, 0, 3, 50, 99, 100, 101};
  const int sourceLengths[] = {1, 5, 100, 150, 1000};
  int compared = 0, drawn = 0;
  for (const ClipArea& clip : kClips)
    for (int d : starts)
      for (int dn : lengths)
        for (int s : sources)
          for (int sn : sourceLengths)
            for (int axis = 0; axis < 2; axis++) {
              // One axis swept, the other a plain 2x enlargement inside.
              int v[10] = {20, 20, 10, 10, 150, 150, 20, 20, 0, 0};  // sx sy sw sh dx dy dw dh remX remY
              v[axis] = s, v[2 + axis] = sn, v[4 + axis] = d, v[6 + axis] = dn;
              int g[10], r[10];
              std::copy(v, v + 10, g);
              std::copy(v, v + 10, r);
              int got = ClipRectZ(&g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], &g[9], 640, 480, 100,
                                  120, &clip);
              int want = ref::ClipZoom(&r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], 640, 480,
                                       100, 120, &clip);
              ++compared;
              ASSERT_EQ(got, want) << "axis " << axis << " d " << d << " dn " << dn << " s " << s << " sn " << sn
                                   << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
                                   << clip.bottom;
              if (!want) continue;
              ++drawn;
              for (int k = 0; k < 10; k++)
                ASSERT_EQ(g[k], r[k]) << "value " << k << " axis " << axis << " d " << d << " dn " << dn << " s " << s
                                      << " sn " << sn << " clip " << clip.left << "," << clip.right;
            }
  EXPECT_GT(drawn, compared / 10);
  EXPECT_LT(drawn, compared);
}

TEST(ReferenceModel, TwoPictureClipAgreesWithTheRules) {
  const int starts[] = {-700, -40, -1, 0, 1, 7, 300, 599, 600, 639, 640, 641};
  const int lengths[] = {0, 1, 2, 40, 100, 250, 700};
  const int sources[] = {-30, -1, 0, 5, 60, 99, 100, 101};
  int compared = 0, drawn = 0;
  for (const ClipArea& clip : kClips)
    for (int d : starts)
      for (int n1 : lengths)
        for (int n2 : lengths)
          for (int s1 : sources)
            for (int s2 : {-7, 0, 30, 59, 61})
              for (int axis = 0; axis < 2; axis++) {
                // d d s1 s1 w1 h1 s2 s2 w2 h2; the other axis inside everything.
                int v[10] = {150, 150, 5, 5, 20, 20, 4, 4, 30, 30};
                v[axis] = d, v[2 + axis] = s1, v[4 + axis] = n1, v[6 + axis] = s2, v[8 + axis] = n2;
                int g[10], r[10];
                std::copy(v, v + 10, g);
                std::copy(v, v + 10, r);
                int got = ClipRectS2(&g[0], &g[1], 640, 480, &g[2], &g[3], 100, 110, &g[4], &g[5], &g[6], &g[7], 60,
                                     70, &g[8], &g[9], &clip);
                int want = ref::ClipTwo(&r[0], &r[1], 640, 480, &r[2], &r[3], 100, 110, &r[4], &r[5], &r[6], &r[7], 60,
                                        70, &r[8], &r[9], &clip);
                ++compared;
                ASSERT_EQ(got, want) << "axis " << axis << " d " << d << " n1 " << n1 << " n2 " << n2 << " s1 " << s1
                                     << " s2 " << s2 << " clip " << clip.left << "," << clip.right;
                if (!want) continue;
                ++drawn;
                for (int k = 0; k < 10; k++)
                  ASSERT_EQ(g[k], r[k]) << "value " << k << " axis " << axis << " d " << d << " n1 " << n1 << " n2 "
                                        << n2 << " s1 " << s1 << " s2 " << s2;
              }
  EXPECT_GT(drawn, compared / 10);
  EXPECT_LT(drawn, compared);
}

}  // namespace
