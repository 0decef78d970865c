/* A system library that exports none of the multimedia names. */
static int nothing(void) { return 0; }
int (*const bgmtest_keep)(void) = nothing;
