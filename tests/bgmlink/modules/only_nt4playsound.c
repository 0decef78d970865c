/* A system library that exports only NT4PlaySound. */
int NT4PlaySound(const char* sound, unsigned flags) { return 42; }
