// The expression parser's node list: postfix, in evaluation order.
#pragma once
#include <cstdint>

struct ExprNode {
  int isOperator;  // 1: value holds the operator character
  int32_t value;
  ExprNode* next;
};

ExprNode* SCR_NewExprNode(int isOperator, int32_t value);
ExprNode* SCR_AppendExprNode(ExprNode* list, ExprNode* tail);
void SCR_FreeExprNodes(ExprNode* list);
// Each reads from the shared position of the evaluation in progress.
ExprNode* SCR_ParseSum();
ExprNode* SCR_ParseProduct();
ExprNode* SCR_ParseFactor();
