/* A system library that exports only DrvClose. */
long DrvClose(void* driver, long a, long b) { return 43; }
