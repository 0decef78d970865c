/* A system library that exports only PlaySound. */
int PlaySound(const char* sound, void* module, unsigned flags) { return 41; }
