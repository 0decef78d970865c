// The slots and the forwarders of the system multimedia entry points,
// generated from the one list in bgm_exports.inc.
#include "bgmlink/bgm_forward.h"
#include <cstring>

// ---- slots: written only by the binding, read by the forwarders ----
#define BGM_ENTRY(name, arguments, empty, kind) __attribute__((visibility("hidden"))) void* _imp_##name = nullptr;
extern "C" {
#include "bgmlink/bgm_exports.inc"
}
#undef BGM_ENTRY

// ---- forwarders ----
// A filled slot: one indirect jump, no frame, no argument touched, so the
// system function returns straight to the caller. An empty slot: the row's
// value in the whole result register, or the register left alone.
#define BGM_SYMBOL_FORWARD(n) #n
#define BGM_SYMBOL_SOLO(n) #n
#define BGM_SYMBOL_IMPLEMENTED(n) "sys_" #n
#define BGM_HIDE_FORWARD(n) ""
#define BGM_HIDE_SOLO(n) ""
#define BGM_HIDE_IMPLEMENTED(n) ".hidden sys_" #n "\n\t"

#if defined(__x86_64__)
#define BGM_EMPTY_ZERO "xorl %eax, %eax\n\t"
#define BGM_EMPTY_ONE "movl $1, %eax\n\t"
#define BGM_EMPTY_MINUS1 "movq $-1, %rax\n\t"
#define BGM_EMPTY_NONE ""
#define BGM_JUMP_THROUGH(name) \
  "movq _imp_" #name "(%rip), %r11\n\t"  \
  "testq %r11, %r11\n\t"                 \
  "jz 1f\n\t"                            \
  "jmp *%r11\n"                          \
  "1:\n\t"
#define BGM_RETURN "ret\n\t"
#elif defined(__aarch64__)
#define BGM_EMPTY_ZERO "mov x0, #0\n\t"
#define BGM_EMPTY_ONE "mov x0, #1\n\t"
#define BGM_EMPTY_MINUS1 "mov x0, #-1\n\t"
#define BGM_EMPTY_NONE ""
#define BGM_JUMP_THROUGH(name)                 \
  "adrp x16, _imp_" #name "\n\t"               \
  "ldr x16, [x16, :lo12:_imp_" #name "]\n\t"   \
  "cbz x16, 1f\n\t"                            \
  "br x16\n"                                   \
  "1:\n\t"
#define BGM_RETURN "ret\n\t"
#else
#error "forwarders are written for x86-64 and AArch64"
#endif

#define BGM_ENTRY(name, arguments, empty, kind)                                                  \
  __asm__(".text\n\t"                                                                           \
          ".p2align 4\n\t"                                                                      \
          ".globl " BGM_SYMBOL_##kind(name) "\n\t" BGM_HIDE_##kind(name) ".type " BGM_SYMBOL_##kind( \
              name) ", %function\n" BGM_SYMBOL_##kind(name) ":\n\t" BGM_JUMP_THROUGH(name)           \
              BGM_EMPTY_##empty BGM_RETURN ".size " BGM_SYMBOL_##kind(name) ", .-" BGM_SYMBOL_##kind(name) "\n");
#include "bgmlink/bgm_exports.inc"
#undef BGM_ENTRY

// ---- the table of rows ----
#define BGM_ENTRY(name, arguments, empty, kind) extern "C" void bgm_fwd_##name() __asm__(BGM_SYMBOL_##kind(name));
#include "bgmlink/bgm_exports.inc"
#undef BGM_ENTRY

#define BGM_RESULT_ZERO kBgmZero
#define BGM_RESULT_ONE kBgmOne
#define BGM_RESULT_MINUS1 kBgmMinus1
#define BGM_RESULT_NONE kBgmNoResult
#define BGM_KIND_FORWARD kBgmForward
#define BGM_KIND_SOLO kBgmSolo
#define BGM_KIND_IMPLEMENTED kBgmImplemented
#define BGM_ENTRY(name, arguments, empty, kind) \
  {#name, arguments, BGM_RESULT_##empty, BGM_KIND_##kind, &_imp_##name, &bgm_fwd_##name},
const BgmEntry kBgmEntries[] = {
#include "bgmlink/bgm_exports.inc"
};
#undef BGM_ENTRY
const int kBgmEntryCount = (int)(sizeof kBgmEntries / sizeof kBgmEntries[0]);
static_assert(sizeof kBgmEntries / sizeof kBgmEntries[0] == 216, "216 system entry points");

void** BGM_Slot(const char* name) {
  for (int i = 0; i < kBgmEntryCount; ++i)
    if (!strcmp(kBgmEntries[i].name, name)) return kBgmEntries[i].slot;
  return nullptr;
}

void BGM_ClearSlots() {
  for (int i = 0; i < kBgmEntryCount; ++i) __atomic_store_n(kBgmEntries[i].slot, nullptr, __ATOMIC_RELAXED);
}
