/* A module that calls its host back while it is being unloaded: the call
   runs inside dlclose, which holds the loader's lock. */
extern void BgmTest_AtModuleUnload(void) __attribute__((weak));

__attribute__((destructor)) static void at_unload(void) {
  if (BgmTest_AtModuleUnload) BgmTest_AtModuleUnload();
}
