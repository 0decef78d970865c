// Processor probe: the four registers of the identification query with
// function 1 (EAX, EBX, ECX, EDX); all zero where the processor has no
// such query.
#pragma once
#include <cstdint>

void PLT_CpuId1(uint32_t regs[4]);
