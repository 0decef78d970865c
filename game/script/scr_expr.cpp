// Expressions: integer arithmetic with + - * / %, negation, decimal and
// hexadecimal numbers and square brackets for grouping. Blanks and any
// other character end the expression; missing numbers count as 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_expr.h"
#include "game/shell/sys_util.h"

// Evaluates an integer expression held as text. SCR_EvalBracketExpr works from the inside out,
// turning each bracket into a decimal number, and hands the flat text of each level to
// SCR_EvalExpr. That sets s_ExprPos, has the parse functions build a postfix list, runs the list
// on a small stack and frees it. An inner level finishes before the outer one is parsed, so they
// can share s_ExprPos.
enum { kExprBuffer = 256, kMaxBracketDepth = 256, kValueStack = 16 };

static const char* s_ExprPos;  // the shared read position of the parser

ExprNode* SCR_NewExprNode(int isOperator, int32_t value) {
  ExprNode* node = static_cast<ExprNode*>(calloc(1, sizeof(ExprNode)));
  node->isOperator = isOperator;
  node->value = value;
  return node;
}

// tail may be a whole list, as when a sum appends a product.
ExprNode* SCR_AppendExprNode(ExprNode* list, ExprNode* tail) {
  if (!list) return tail;
  ExprNode* last = list;
  while (last->next) last = last->next;
  last->next = tail;
  return list;
}

void SCR_FreeExprNodes(ExprNode* list) {
  while (list) {
    ExprNode* next = list->next;
    free(list);
    list = next;
  }
}

static int scr_IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

ExprNode* SCR_ParseFactor() {
  uint32_t negative = 0;
  // Repeated signs cancel in pairs, which lets 1-[-5] work once it has become 1--5.
  while (*s_ExprPos == '-') {
    negative ^= 1;
    ++s_ExprPos;
  }
  uint32_t value = 0;
  if (s_ExprPos[0] == '0' && s_ExprPos[1] == 'x') {
    s_ExprPos += 2;
    char digits[9];
    int n = 0;
    while (scr_IsHex(*s_ExprPos)) {
      // Hex digits after the eighth are read but dropped: 0x123456789 gives 0x12345678.
      if (n < 8) digits[n++] = *s_ExprPos;
      ++s_ExprPos;
    }
    digits[n] = 0;
    value = (uint32_t)SYS_ParseHex(digits);
  } else {
    while (*s_ExprPos >= '0' && *s_ExprPos <= '9') value = value * 10 + (uint32_t)(*s_ExprPos++ - '0');
  }
  // Unsigned negation keeps -2147483648 exact.
  if (negative) value = 0u - value;
  return SCR_NewExprNode(0, (int32_t)value);
}

ExprNode* SCR_ParseProduct() {
  ExprNode* list = SCR_ParseFactor();
  while (*s_ExprPos == '*' || *s_ExprPos == '/' || *s_ExprPos == '%') {
    char op = *s_ExprPos++;
    // Operand first, then operator, groups from the left: 8/4/2 becomes 8 4 / 2 / and gives 1.
    list = SCR_AppendExprNode(list, SCR_ParseFactor());
    list = SCR_AppendExprNode(list, SCR_NewExprNode(1, op));
  }
  return list;
}

ExprNode* SCR_ParseSum() {
  ExprNode* list = SCR_ParseProduct();
  while (*s_ExprPos == '+' || *s_ExprPos == '-') {
    char op = *s_ExprPos++;
    list = SCR_AppendExprNode(list, SCR_ParseProduct());
    list = SCR_AppendExprNode(list, SCR_NewExprNode(1, op));
  }
  return list;
}

int32_t SCR_EvalExpr(const char* text) {
  s_ExprPos = text ? text : "";
  ExprNode* list = SCR_ParseSum();
  int32_t stack[kValueStack];
  int depth = 0;
  for (ExprNode* n = list; n; n = n->next) {
    if (!n->isOperator) {
      // Parsed lists need at most three places, as in 2+3*4, which becomes 2 3 4 * +.
      if (depth < kValueStack) stack[depth++] = n->value;
      continue;
    }
    if (depth < 2) continue;  // cannot happen for lists the parser builds
    // The right operand was pushed last, so it comes off first.
    int32_t right = stack[--depth], left = stack[--depth];
    int arith = n->value == '+' ? 0 : n->value == '-' ? 1 : n->value == '*' ? 2 : n->value == '/' ? 3 : 4;
    stack[depth++] = SCR_Arith(arith, left, right);
  }
  SCR_FreeExprNodes(list);
  return depth ? stack[0] : 0;
}

// Copies the text up to the ']' that closes this level (or the end),
// replacing each inner bracket by its value, and evaluates the copy.
static int32_t scr_EvalBracketLevel(const char** pos, int depth) {
  char buffer[kExprBuffer];
  int length = 0;
  const char* p = *pos;
  while (*p && *p != ']') {
    if (*p == '[' && depth < kMaxBracketDepth) {
      ++p;
      int32_t inner = scr_EvalBracketLevel(&p, depth + 1);
      if (*p == ']') ++p;
      char number[16];
      int n = snprintf(number, sizeof number, "%d", inner);
      for (int i = 0; i < n && length < kExprBuffer - 1; ++i) buffer[length++] = number[i];
      continue;
    }
    // Text beyond the buffer is dropped, but p still moves on to the closing bracket.
    if (length < kExprBuffer - 1) buffer[length++] = *p;
    ++p;
  }
  buffer[length] = 0;
  *pos = p;
  return SCR_EvalExpr(buffer);
}

int32_t SCR_EvalBracketExpr(const char* text) {
  const char* p = text ? text : "";
  return scr_EvalBracketLevel(&p, 0);
}
