// Expressions and "reg" substitution, as the dispatcher evaluates a value
// argument written as text.
#include <gtest/gtest.h>
#include <climits>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"

namespace {

struct ExprCase {
  const char* text;
  int32_t expected;
};

const ExprCase kCases[] = {
    {"1+2*3", 7},        {"10-4-3", 3},        {"7/2", 3},          {"-7%3", -1},         {"--5", 5},
    {"-0x10", -16},      {"0x1f", 31},         {"0x1F", 31},        {"[1+2]*3", 9},       {"[[1+1]*2]+1", 5},
    {"3-[0-2]", 5},      {"12 + 3", 12},       {"", 0},             {"5+", 5},            {"8/0", 0},
    {"8%0", 0},          {"2147483647+1", INT_MIN},                 {"-2147483648/-1", INT_MIN},
    {"-2147483648%-1", 0},                     {"65536*65536", 0},  {"[3", 3},            {"2*[3", 6},
    {"1]+5", 1},         {"(1+2)", 0},         {"x+1", 0},
    // reg0 = 0, reg3 = 21, reg5 = -5, reg12 = 4, reg49 = 100
    {"reg3*2", 42},      {"reg12x", 4},        {"regx+1", 0},       {"reg5*reg5", 25},    {"reg3-reg5", 26},
    {"reg03", 21},       {"reg49+1", 101},     {"reg60+1", 1},      {"reg123", 43},       {"[reg12+1]*reg12", 20},
    {"0-reg5", 5},
};

class Expression : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Expression, Value) {
  static ScriptContext context;
  context.regs[3] = 21;
  context.regs[5] = -5;
  context.regs[12] = 4;
  context.regs[49] = 100;
  g_CurScript = &context;
  EXPECT_EQ(SCR_EvalExprArg(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, Expression, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ExpressionText, LongSubstitutionStaysInItsBuffer) {
  static ScriptContext context;
  context.regs[1] = -2000000000;
  g_CurScript = &context;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "reg1+";  // grows past 255 characters
  text += "1";
  int32_t v = SCR_EvalExprArg(text.c_str());
  (void)v;  // the value of the cut text is not specified; it must not overrun
  // Unclosed brackets as deep as an argument text can hold.
  EXPECT_EQ(SCR_EvalBracketExpr((std::string(254, '[') + "7").c_str()), 7);
  SCR_EvalBracketExpr(std::string(5000, '[').c_str());  // deeper: bounded, no overrun
}

}  // namespace
