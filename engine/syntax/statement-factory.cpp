/*
 * Makes the statement object for a statement id by asking several sources in a fixed order: an
 * installed creator, then the visual effect, control and command classes, and at last a pending
 * statement. Ids without a keyword leave this path early. A constant table ties keywords of one
 * family to the value that tells them apart, and a pending statement copies its row when it is
 * built. The creator table is shared, writable state, so its content at the time of the call
 * decides the class returned.
 */
#include "engine/syntax/statement-factory.h"

#include "engine/objects/messages/mode-hooks.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/control.h"

#include "engine/script/lexer.h"
#include "engine/syntax/visual-effect.h"

// Zeroed before any code of the program runs, so an empty slot reads as null and creation goes on
// to the built-in classes.
TQStatementCreator g_statement_creators[kTQStatementIdLast + 1] = {};

namespace
{

struct FamilyEntry
{
    uint16_t id;
    TQStatementFamilyValue value;
};

// The start form "using" selects.
constexpr int32_t kStartUsing = 8;

// Searched from the top by id, so the order of the rows has no meaning as long as an id appears
// once. Disable and enable show the pattern: same family, same property, and only the value 1 or 0
// differs.
const FamilyEntry kFamilies[] = {
    {kTQStatementCall, {kTQStatementFamilyCallSend, 0, 0}},
    {kTQStatementSend, {kTQStatementFamilyCallSend, 0, 1}},
    {kTQStatementCombine, {kTQStatementFamilyCombineSplit, 0, 1}},
    {kTQStatementSplit, {kTQStatementFamilyCombineSplit, 0, 2}},
    {kTQStatementCopy, {kTQStatementFamilyCopyCut, 0, 0}},
    {kTQStatementCut, {kTQStatementFamilyCopyCut, 0, 1}},
    {kTQStatementDebugDo, {kTQStatementFamilyDo, 0, 1}},
    {kTQStatementDo, {kTQStatementFamilyDo, 0, 0}},
    {kTQStatementDecrypt, {kTQStatementFamilyEncrypt, 0, 1}},
    {kTQStatementEncrypt, {kTQStatementFamilyEncrypt, 0, 0}},
    {kTQStatementDefine, {kTQStatementFamilyDefine, 0, 1}},
    {kTQStatementUndefine, {kTQStatementFamilyDefine, 0, 0}},
    {kTQStatementDisable, {kTQStatementFamilyObjectFlag, kTQPropertyDisabled, 1}},
    {kTQStatementEnable, {kTQStatementFamilyObjectFlag, kTQPropertyDisabled, 0}},
    {kTQStatementHilite, {kTQStatementFamilyObjectFlag, kTQPropertyHilite, 1}},
    {kTQStatementUnhilite, {kTQStatementFamilyObjectFlag, kTQPropertyHilite, 0}},
    {kTQStatementToplevel, {kTQStatementFamilyWindowMode, 0, kTQWindowModeToplevel}},
    {kTQStatementModeless, {kTQStatementFamilyWindowMode, 0, kTQWindowModeModeless}},
    {kTQStatementPalette, {kTQStatementFamilyWindowMode, 0, kTQWindowModePalette}},
    {kTQStatementModal, {kTQStatementFamilyWindowMode, 0, kTQWindowModeModal}},
    {kTQStatementSheet, {kTQStatementFamilyWindowMode, 0, kTQWindowModeSheet}},
    {kTQStatementPulldown, {kTQStatementFamilyWindowMode, 0, kTQWindowModePulldown}},
    {kTQStatementPopup, {kTQStatementFamilyWindowMode, 0, kTQWindowModePopup}},
    {kTQStatementOption, {kTQStatementFamilyWindowMode, 0, kTQWindowModeOption}},
    {kTQStatementDrawer, {kTQStatementFamilyWindowMode, 0, kTQWindowModeDrawer}},
    {kTQStatementUnion, {kTQStatementFamilySetOperation, 0, 1}},
    {kTQStatementIntersect, {kTQStatementFamilySetOperation, 0, 3}},
    {kTQStatementDifference, {kTQStatementFamilySetOperation, 0, 5}},
    {kTQStatementSymmetric, {kTQStatementFamilySetOperation, 0, 6}},
    {kTQStatementInclude, {kTQStatementFamilyInclude, 0, 0}},
    {kTQStatementRequire, {kTQStatementFamilyInclude, 0, 1}},
    {kTQStatementStart, {kTQStatementFamilyStart, 0, 0}},
    {kTQStatementLibrary, {kTQStatementFamilyStart, 0, kStartUsing}},
    {kTQStatementMark, {kTQStatementFamilyMark, 0, 1}},
    {kTQStatementUnmark, {kTQStatementFamilyMark, 0, 0}},
    {kTQStatementPlay, {kTQStatementFamilyPlay, 0, 0}},
    {kTQStatementPrepare, {kTQStatementFamilyPlay, 0, 1}},
    {kTQStatementLocal, {kTQStatementFamilyLocal, 0, 0}},
    {kTQStatementConstant, {kTQStatementFamilyLocal, 0, 1}},
};

}  // namespace

TQStatementFamilyValue TQStatementGetFamilyValue(uint16_t id)
{
    for (const FamilyEntry &t_entry : kFamilies)
        if (t_entry.id == id)
            return t_entry.value;
    // Callers must test the family and not the value: copy also has property 0 and value 0, but
    // its family is kTQStatementFamilyCopyCut.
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
    // A pending return adds nothing to the count; every other pending id adds one.
    return m_id == kTQStatementReturn ? 0 : 1;
}

TQStatement *TQStatementCreate(uint16_t id)
{
    // This test has to come before the lookup below: g_statement_creators ends at
    // kTQStatementIdLast, so an id must lie in that range before it serves as an index.
    if (!TQStatementIdHasKeyword(id))
    {
        if (TQStatement *t_extra = TQModeExtraCommand(id))
            return t_extra;
        return new TQStatement;
    }
    // An installed creator wins over the built-in classes, and its result goes back as it is,
    // without trying the later sources.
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
