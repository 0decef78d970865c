// The script assembler and disassembler: readable source (UTF-8) to ".sdt"
// bytes and back, over the engine's own command table.
//
// Source, one statement a line; ';' starts a comment:
//   block N             block N starts here        block N at V   raw entry V
//   name:               a label (jump targets)     .byte N, ...   raw bytes
//   halt  stop  pushregs  popregs  ret  resync
//   mov rA, rB   set rA, N   swap rA, rB   rand rA   inc|dec|not|neg rA
//   add|sub|mul|div|rem|and|or|xor rA, rB|N
//   if rA CMP rB|N goto T [else T]     CMP: < <= > >= == != or ccN
//   loop rA, T   goto T   call N   waitframes N   waitms N   chain "name"
//   calc rA, TOKENS     postfix: numbers, registers, + - * / %
//   CommandName arg, arg, ...          event commands 64 to 245
// Event-command arguments: value N, rN, e"expression" (or @P:N for a raw
// prefix); text "..." ("" is a quote; backslashes are kept as written);
// output register rN; bytes and 16-bit numbers N. Optional trailing
// arguments left out are written as -1 (texts as empty texts).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// 1 and the file bytes, or 0 and "name:line: message" in *error.
// With labels, also the code offset of every label.
int SCR_Assemble(const char* source, const char* fileName, std::vector<uint8_t>* out, std::string* error,
                 std::map<std::string, int32_t>* labels = nullptr);
// 1 and the source text, or 0 and a message (not a script file).
int SCR_Disassemble(const uint8_t* data, size_t size, std::string* out, std::string* error);
