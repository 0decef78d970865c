// Processor probe on the real machine.
#include "platform/plt_cpu.h"
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

// Reads CPUID leaf 1 into regs in EAX, EBX, ECX, EDX order; non-x86 builds give zeros.
void PLT_CpuId1(uint32_t regs[4]) {
  regs[0] = regs[1] = regs[2] = regs[3] = 0;
#if defined(__i386__) || defined(__x86_64__)
  unsigned a, b, c, d;
  // Yields 0 when the processor lacks leaf 1, so the zeros stay.
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
  }
#endif
}
