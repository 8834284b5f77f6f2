// The statement factory: a statement object for every statement id of the
// command keyword table, and the families whose keywords differ only in a
// value fixed at creation.
#pragma once

#include "engine/script/statement.h"

#include <cstdint>

// Families and the value each keyword fixes.
enum TQStatementFamily : uint8_t
{
    kTQStatementFamilyNone = 0,
    kTQStatementFamilyCallSend,        // value: the send flag
    kTQStatementFamilyCombineSplit,    // value: 1 combine, 2 split
    kTQStatementFamilyCopyCut,         // value: whether it cuts
    kTQStatementFamilyDo,              // value: the debug form
    kTQStatementFamilyEncrypt,         // value: the decrypt flag
    kTQStatementFamilyDefine,          // value: 1 define, 0 undefine
    kTQStatementFamilyObjectFlag,      // property and value
    kTQStatementFamilyWindowMode,      // value: the mode
    kTQStatementFamilySetOperation,    // value: the operation
    kTQStatementFamilyInclude,         // value: the require flag
    kTQStatementFamilyStart,           // value: the start form (0: read by the parse)
    kTQStatementFamilyMark,            // value: the mark flag
    kTQStatementFamilyPlay,            // value: the prepare flag
    kTQStatementFamilyLocal,           // value: the constant flag
};

struct TQStatementFamilyValue
{
    TQStatementFamily family;
    uint16_t property;
    int32_t value;
};

// The family of a statement id and the value its keyword fixes; family none
// for an id outside every family.
TQStatementFamilyValue TQStatementGetFamilyValue(uint16_t id);

// The class of a statement id until the command it names is built: it
// keeps the id and its family value, and its parse fails, so a line that uses
// it is a parse error.
class TQPendingStatement : public TQStatement
{
public:
    explicit TQPendingStatement(uint16_t id);
    uint32_t parse(TQScriptLexer &lexer) override;
    uint32_t countStatements() override;
    uint16_t getId() const { return m_id; }
    const TQStatementFamilyValue &getFamilyValue() const { return m_family; }

private:
    uint16_t m_id;
    TQStatementFamilyValue m_family;
};

// Command classes install their creators here as they are built, by
// statement id; an id without one gets a pending statement.
using TQStatementCreator = TQStatement *(*)(uint16_t id);
extern TQStatementCreator g_statement_creators[kTQStatementIdLast + 1];

// A new statement of the id's class, position 0 and no next; never null
// (allocation is not expected to fail).
TQStatement *TQStatementCreate(uint16_t id);
