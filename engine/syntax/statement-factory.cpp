#include "engine/syntax/statement-factory.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/control.h"

#include "engine/script/lexer.h"
#include "engine/syntax/visual-effect.h"

TQStatementCreator g_statement_creators[kTQStatementIdLast + 1] = {};

namespace
{

struct FamilyEntry
{
    uint16_t id;
    TQStatementFamilyValue value;
};

constexpr uint16_t kPropertyDisabled = 261;
constexpr uint16_t kPropertyHilite = 470;
// The start form "using" selects.
constexpr int32_t kStartUsing = 8;

const FamilyEntry kFamilies[] = {
    {9, {kTQStatementFamilyCallSend, 0, 0}},
    {110, {kTQStatementFamilyCallSend, 0, 1}},
    {15, {kTQStatementFamilyCombineSplit, 0, 1}},
    {115, {kTQStatementFamilyCombineSplit, 0, 2}},
    {19, {kTQStatementFamilyCopyCut, 0, 0}},
    {22, {kTQStatementFamilyCopyCut, 0, 1}},
    {23, {kTQStatementFamilyDo, 0, 1}},
    {31, {kTQStatementFamilyDo, 0, 0}},
    {24, {kTQStatementFamilyEncrypt, 0, 1}},
    {38, {kTQStatementFamilyEncrypt, 0, 0}},
    {25, {kTQStatementFamilyDefine, 0, 1}},
    {126, {kTQStatementFamilyDefine, 0, 0}},
    {28, {kTQStatementFamilyObjectFlag, kPropertyDisabled, 1}},
    {37, {kTQStatementFamilyObjectFlag, kPropertyDisabled, 0}},
    {51, {kTQStatementFamilyObjectFlag, kPropertyHilite, 1}},
    {129, {kTQStatementFamilyObjectFlag, kPropertyHilite, 0}},
    {122, {kTQStatementFamilyWindowMode, 0, kTQWindowModeToplevel}},
    {67, {kTQStatementFamilyWindowMode, 0, kTQWindowModeModeless}},
    {73, {kTQStatementFamilyWindowMode, 0, kTQWindowModePalette}},
    {66, {kTQStatementFamilyWindowMode, 0, kTQWindowModeModal}},
    {112, {kTQStatementFamilyWindowMode, 0, kTQWindowModeSheet}},
    {83, {kTQStatementFamilyWindowMode, 0, kTQWindowModePulldown}},
    {79, {kTQStatementFamilyWindowMode, 0, kTQWindowModePopup}},
    {72, {kTQStatementFamilyWindowMode, 0, kTQWindowModeOption}},
    {34, {kTQStatementFamilyWindowMode, 0, kTQWindowModeDrawer}},
    {130, {kTQStatementFamilySetOperation, 0, 1}},
    {57, {kTQStatementFamilySetOperation, 0, 3}},
    {27, {kTQStatementFamilySetOperation, 0, 5}},
    {119, {kTQStatementFamilySetOperation, 0, 6}},
    {54, {kTQStatementFamilyInclude, 0, 0}},
    {98, {kTQStatementFamilyInclude, 0, 1}},
    {116, {kTQStatementFamilyStart, 0, 0}},
    {60, {kTQStatementFamilyStart, 0, kStartUsing}},
    {65, {kTQStatementFamilyMark, 0, 1}},
    {133, {kTQStatementFamilyMark, 0, 0}},
    {77, {kTQStatementFamilyPlay, 0, 0}},
    {81, {kTQStatementFamilyPlay, 0, 1}},
    {61, {kTQStatementFamilyLocal, 0, 0}},
    {17, {kTQStatementFamilyLocal, 0, 1}},
};

// Ids that no keyword gives.
bool HasNoClass(uint16_t id)
{
    return id == 0 || id == 35 || id == 91 || id == 103 || id == 123 || id > kTQStatementIdLast;
}

}  // namespace

TQStatementFamilyValue TQStatementGetFamilyValue(uint16_t id)
{
    for (const FamilyEntry &t_entry : kFamilies)
        if (t_entry.id == id)
            return t_entry.value;
    return {kTQStatementFamilyNone, 0, 0};
}

TQPendingStatement::TQPendingStatement(uint16_t id) : m_id(id), m_family(TQStatementGetFamilyValue(id)) {}

uint32_t TQPendingStatement::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 0;
}

uint32_t TQPendingStatement::countStatements()
{
    return m_id == kTQStatementReturn ? 0 : 1;
}

TQStatement *TQStatementCreate(uint16_t id)
{
    if (HasNoClass(id))
    {
        if (TQStatement *t_extra = TQModeExtraCommand(id))
            return t_extra;
        return new TQStatement;
    }
    if (g_statement_creators[id] != nullptr)
        return g_statement_creators[id](id);
    if (id == kTQStatementVisual)
        return new TQVisualEffectStatement;
    if (TQStatement *t_control = TQControlStatementCreate(id))
        return t_control;
    if (TQStatement *t_command = TQCommandStatementCreate(id))
        return t_command;
    return new TQPendingStatement(id);
}
