// One frame of a reading scene: a background, the message window fully
// open with its buttons, a full four-line message stopped at its page
// mark and the sparkle, beside the same frame without the message's text
// (text object 4 hidden) in the same run. After the run a table gives the
// figures as ratios to the frame without the text.
#include "bench/bench_ratio.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

constexpr int kW = 640, kH = 480;

// The fonts made at build time beside this program, or made-up glyphs.
void LoadFonts() {
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, (size_t)n) : std::string(".");
  dir = dir.substr(0, dir.rfind('/')) + "/fnt";
  for (int i = 0; i < MSG_FONT_SIZES; ++i) {
    int size = g_FontSizeTable[i];
    uint32_t want = MSG_FontFileSize(size);
    uint8_t* data = static_cast<uint8_t*>(calloc(1, want));
    char name[64];
    snprintf(name, sizeof name, "/font%02d.fd0", size);
    FILE* f = fopen((dir + name).c_str(), "rb");
    if (!f || fread(data, 1, want, f) != want)
      for (uint32_t k = 0; k < want; ++k) data[k] = (uint8_t)(k * 37 + (k >> 5));
    if (f) fclose(f);
    g_FontGlyphs[i] = data;
    g_FontBytes[i] = want;
  }
}

// An 8-bit picture of the window's kind: indices from the place, index 0
// (transparent in the alpha plane) on a sparse grid.
std::vector<uint8_t> Indexed(int w, int h, bool withAlpha) {
  MkBmpPicture p;
  p.bits = 8;
  p.width = w;
  p.height = h;
  p.table.resize(256 * 4);
  for (int i = 0; i < 256; ++i) {
    p.table[i * 4 + 0] = (uint8_t)(i * 3);
    p.table[i * 4 + 1] = (uint8_t)(255 - i);
    p.table[i * 4 + 2] = (uint8_t)(i * 7);
  }
  p.pixels.resize((size_t)w * h);
  if (withAlpha) {
    p.reserved1 = 1;
    p.alpha.resize((size_t)w * h);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t index = (x % 9 < 2 && y % 7 < 2) ? 0 : (uint8_t)(1 + (x / 4 + y / 3) % 200);
      p.pixels[(size_t)y * w + x] = index;
      if (withAlpha) p.alpha[(size_t)y * w + x] = index == 0 ? 0 : (uint8_t)(128 + (x + y) % 128);
    }
  return MKBMP_Write(p);
}

// The window's pictures in a fresh working folder, the background, the
// window opened at once and the message shown to its page mark, then the
// steps that bring the sparkle in. Returns false when the scene is not there.
char s_Dir[] = "/tmp/bench_adv_message_XXXXXX";

void RemoveFolder() {
  for (const char* name : {"grp/p0000.bmp", "grp/p0003.bmp", "grp"}) remove((std::string(s_Dir) + "/" + name).c_str());
  rmdir(s_Dir);
}

bool BuildScene() {
  static bool built = false, ok = false;
  if (built) return ok;
  built = true;
  if (!mkdtemp(s_Dir) || chdir(s_Dir) != 0) return false;
  atexit(RemoveFolder);
  if (mkdir("grp", 0755) != 0) return false;
  if (!MKBMP_Save("grp/p0000.bmp", Indexed(640, 224, true)) || !MKBMP_Save("grp/p0003.bmp", Indexed(720, 24, false)))
    return false;
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  LoadFonts();
  g_Settings.wait = 1;
  g_Settings.level = 1;
  g_Settings.win_eff = 1;
  g_Settings.win_bld = 1;
  g_Settings.msg_wait = 0;

  DSP_CreateSlot(0, IMG_FMT_F, kW, kH);
  for (size_t i = 0; i < (size_t)kW * kH * 3; i++) g_BitmapSlots[0].image24.pixels[i] = (uint8_t)(i * 7);
  DSP_SetBmpSprite(0, 0, 0, 1, -1);

  AVG_ResetMessageLayer();
  AVG_OpenMsgWindow(1);
  std::string line = PLT_Cp932FromUtf8("雪の降る夜、彼女は静かに窓の外を見つめていた。森の奥から");
  std::string text = line + "\\n" + line + "\\n" + line + "\\n" + line + "\\k" + PLT_Cp932FromUtf8("つづき");
  AVG_ShowMessage(0, text.c_str(), 0, 0, -1, -1);
  for (int i = 0; i < 10; ++i) AVG_UpdateMessageLayer();
  ok = DSP_IsSlotUsed(AVG_SLOT_WINDOW) && g_Msg.state == AVG_MSG_PAGE && DSP_IsSpriteUsed(AVG_SPR_CURSOR1) &&
       g_TextObjects[4].visible;
  return ok;
}

void Frame(benchmark::State& state, bool withText) {
  if (!BuildScene()) {
    state.SkipWithError("the scene was not built");
    return;
  }
  DSP_ShowText(4, withText ? 1 : 0);
  std::vector<uint8_t> px((size_t)kW * kH * 3);
  ImageF screen = {px.data(), kW, kH};
  for (auto _ : state) {
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
  DSP_ShowText(4, 1);
}

void BM_FrameWithoutText(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_FrameWithoutText);

void BM_FrameWithMessage(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_FrameWithMessage);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x frame without text", {{"", "BM_FrameWithoutText"}});
}
