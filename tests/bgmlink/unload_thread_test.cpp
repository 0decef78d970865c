// A library's exit routine runs inside dlclose, under the loader's lock,
// and the music library's waits there for its threads: a thread of the
// platform started just before must still run to its end.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include "platform/plt_thread.h"

namespace {

uint32_t g_unloadWait = 0;
bool g_unloadCalled = false;

uint32_t Proc(void*) { return 0; }

}  // namespace

extern "C" __attribute__((visibility("default"))) void BgmTest_AtModuleUnload() {
  g_unloadCalled = true;
  PltThread t = PLT_CreateThread(Proc, nullptr);
  g_unloadWait = t ? PLT_WaitThread(t, 3000) : PLT_WAIT_FAILED;
  if (t) PLT_CloseThread(t);
}

namespace {

TEST(LibraryUnload, AThreadStartedWhileALibraryUnloadsRunsToItsEnd) {
  void* h = dlopen(TEST_BINARY_DIR "/bgmtest_at_unload.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  ASSERT_EQ(dlclose(h), 0);
  ASSERT_TRUE(g_unloadCalled);
  EXPECT_EQ(g_unloadWait, (uint32_t)PLT_WAIT_OBJECT_0);
}

}  // namespace
