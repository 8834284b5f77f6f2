// The property expression: 'the <property>' read by eval and written by
// assign. Global properties go through the global property table; object
// forms wait for chunk expressions and fail to parse (290).
#pragma once

#include "engine/script/expression.h"
#include "foundation/value.h"

#include <cstdint>

class TQVariableReference;

// Parse errors.
constexpr uint16_t kTQParseErrorPropertyFunction = 144;
constexpr uint16_t kTQParseErrorPropertyWord = 145;
constexpr uint16_t kTQParseErrorPropertyMissingWord = 146;
constexpr uint16_t kTQParseErrorPropertyTool = 125;
constexpr uint16_t kTQParseErrorPropertyObject = 290;
constexpr uint16_t kTQParseErrorPropertyNoObject = 294;
constexpr uint16_t kTQParseErrorPropertyNothing = 295;
constexpr uint16_t kTQParseErrorPropertyNotAProperty = 296;
constexpr uint16_t kTQParseErrorPropertyVariable = 297;
constexpr uint16_t kTQParseErrorPropertyKey = 442;
constexpr uint16_t kTQParseErrorPropertyKeyEnd = 443;

// Execution errors.
constexpr uint16_t kTQExecErrorPropertyKey = 422;
constexpr uint16_t kTQExecErrorPropertyNotSet = 448;
constexpr uint16_t kTQExecErrorPropertyNotRead = 456;

// Property ids with a meaning of their own.
constexpr uint32_t kTQPropertyCustom = 361;
constexpr uint32_t kTQPropertyDynamic = 362;

class TQProperty : public TQExpression
{
public:
    TQProperty() = default;
    ~TQProperty() override;

    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    // Consumes the value.
    void assign(TQExecContext &ctxt, TQExecValue &x_value);

    uint32_t getPropertyId() const { return m_property; }
    bool isEffective() const { return m_effective; }
    bool hasVariable() const { return m_variable != nullptr; }

private:
    // What follows the property word.
    uint32_t parseRest(TQScriptLexer &lexer, bool the_form, TQNameRef word);
    // The key as a name: null without a key; false (422 recorded) when it
    // does not evaluate.
    bool evalKey(TQExecContext &ctxt, TQNameRef &r_key);

    uint32_t m_property = 0;
    TQVariableReference *m_variable = nullptr;
    TQExpression *m_key = nullptr;
    bool m_effective = false;
};

// The factory the expression parser asks for property words.
TQExpression *TQPropertyCreate();
