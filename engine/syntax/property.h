// The property expression: 'the <property>' read by eval and written by
// assign. Global properties go through the global property table; object
// forms ('the textSize of this card', 'the cX of me') through the object's
// tables or its custom properties.
#pragma once

#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "foundation/value.h"

#include <cstdint>

class TQChunk;
struct TQPropertyInfo;
struct TQObjectPart;
class TQVariableReference;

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
    // The plural's chunk or object id in the counting form (0 otherwise).
    uint32_t getCountType() const { return m_count_type; }
    bool isEffective() const { return m_effective; }
    bool hasVariable() const { return m_variable != nullptr; }
    bool hasObject() const { return m_object != nullptr; }
    // A built-in property of an object, without a key: its setter converts
    // whatever form the value takes, so a number need not be boxed first.
    bool takesPlainNumbers() const;
    // The error the last failed parse stopped at (0 none).
    uint16_t getParseFailure() const { return m_failure; }

private:
    // What follows the property word.
    uint32_t parseRest(TQScriptLexer &lexer, bool the_form, TQNameRef word);
    // The key as a name: null without a key; false (kTQExecErrorPropertyBadKey
    // recorded) when it does not evaluate.
    bool evalKey(TQExecContext &ctxt, TQNameRef &r_key);

    // The object form: what names the object, after "of" or "the".
    uint32_t parseObject(TQScriptLexer &lexer);
    // 'number of <plural> [of <container>]': 1 or 0 as parses go, 2 when
    // no plural follows and the words are an object instead.
    uint32_t parseCount(TQScriptLexer &lexer);
    void evalCount(TQExecContext &ctxt, TQExecValue &r_value);
    void evalObject(TQExecContext &ctxt, TQExecValue &r_value);
    // A property of the text a chunk names.
    void evalTextRange(TQExecContext &ctxt, TQExecValue &r_value);
    void assignObject(TQExecContext &ctxt, TQExecValue &x_value);
    void failedWrite(TQExecContext &ctxt, bool ok);
    const TQPropertyInfo *findGlobalRow(bool keyed);
    // The object whose property is asked, as the object chunk finds it.
    bool objectOf(TQExecContext &ctxt, TQObjectPart &r_object);
    // The adjectives before a word; 1 when a formatted form was read, 2 when
    // name, id or owner follow and the group decides the rest.
    uint32_t parseAdjectives(TQScriptLexer &lexer);
    // An optional "[" key "]" (kTQParseErrorPropertyBadIndex when it is
    // malformed).
    uint32_t parseIndex(TQScriptLexer &lexer);
    void evalFormatted(TQExecContext &ctxt, TQExecValue &r_value);

    uint32_t m_property = 0;
    // The function word of a formatted form ('the long date'), 0 otherwise.
    uint32_t m_form_word = 0;
    TQVariableReference *m_variable = nullptr;
    TQChunk *m_object = nullptr;
    // A custom property's name.
    TQNameRef m_custom = nullptr;
    uint16_t m_failure = 0;
    uint32_t m_count_type = 0;
    // 45 or 46 when card or background controls are counted.
    uint32_t m_count_qualifier = 0;
    TQExpression *m_key = nullptr;
    bool m_effective = false;
    // The object is 'this card' and nothing more.
    bool m_this_card = false;
    // The global row of a property without a key, once found (the table
    // never changes).
    const TQPropertyInfo *m_global_row = nullptr;
};

// The factory the expression parser asks for property words.
TQExpression *TQPropertyCreate();

// The set command's value as the property receives it: the value the
// evaluation gave made into a value reference; false (the value gone, the
// status failed) when that fails.
bool TQEngineSetValueOf(TQExecContext &ctxt, TQExecValue &x_value);
// The set command: assigns the value (consumed) to the property;
// kTQExecErrorSetPropertyFailed when that fails.
void TQEngineExecSet(TQExecContext &ctxt, TQProperty *property, TQExecValue &x_value);
