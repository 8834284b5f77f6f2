// Operand nodes made by the expression parser itself: literal values.
#pragma once

#include "engine/script/expression.h"

// A constant value: quoted text, a number (its text, with the number cached),
// a built-in or declared constant, or a word standing for itself.
class TQLiteral : public TQExpression
{
public:
    // Retains the value.
    explicit TQLiteral(TQValueRef value);
    ~TQLiteral() override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    bool getConstantNumber(double &r_real) const override;
    TQValueRef getValue() const { return m_value; }

private:
    TQValueRef m_value;
    // The text's number when the parser gave it one: what reading the text
    // as a number answers, without evaluating the node.
    double m_number = 0;
    bool m_has_number = false;
};

// Null when out of memory.
TQLiteral *TQLiteralCreate(TQValueRef value);
