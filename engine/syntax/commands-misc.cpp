// load, unload, launch, post, record, rename, replace, define, undefine,
// undo and redo.

#include "engine/exec/files.h"
#include "engine/exec/group-operations.h"
#include "engine/exec/network.h"
#include "engine/exec/object-text.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/recording.h"
#include "engine/exec/text-chunks.h"
#include "engine/objects/object/object.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

namespace
{

constexpr uint16_t kRepeatWith = 7;
constexpr uint8_t kFlagExtension = 1;
constexpr uint8_t kFlagResource = 2;
constexpr uint8_t kFlagData = 4;

bool Skip(TQScriptLexer &lexer, uint32_t table, TQTokenType type, uint16_t id)
{
    return lexer.skipKeyword(table, type, id) == kTQLexToken;
}

uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}

bool SkipWord(TQScriptLexer &lexer, const char *word)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (lexer.tokenEquals(word))
        return true;
    lexer.backup();
    return false;
}

bool Expression(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    return lexer.parseExpression(false, true, r_expression) == 1;
}

bool EvalString(TQExecContext &ctxt, TQExpression *expression, uint16_t error)
{
    TQStringRef t_value;
    if (!ctxt.evalAsString(expression, error, t_value))
        return false;
    TQValueRelease(t_value);
    return true;
}

}  // namespace

// ---- load and unload ----

TQLoadCommand::~TQLoadCommand()
{
    delete m_source;
    delete m_extra;
}

uint32_t TQLoadCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (m_unload)
    {
        if (SkipWord(lexer, "extension"))
            m_flags |= kFlagExtension;
        else
            (void)SkipWord(lexer, "url");
        return Expression(lexer, m_source) ? 1 : Fail(lexer, 433);
    }
    if (SkipWord(lexer, "extension"))
    {
        m_flags |= kFlagExtension;
        if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
            return Fail(lexer, 561);
        if (SkipWord(lexer, "data"))
            m_flags |= kFlagData;
        else if (!SkipWord(lexer, "file"))
            return Fail(lexer, 560);
        if (!Expression(lexer, m_source))
            return Fail(lexer, 556);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (!SkipWord(lexer, "resource"))
                return Fail(lexer, 557);
            if (!SkipWord(lexer, "path"))
                return Fail(lexer, 558);
            if (!Expression(lexer, m_extra))
                return Fail(lexer, 559);
            m_flags |= kFlagResource;
        }
        return 1;
    }
    (void)SkipWord(lexer, "url");
    if (!Expression(lexer, m_source))
        return Fail(lexer, 216);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)SkipWord(lexer, "message");
        if (!Expression(lexer, m_extra))
            return Fail(lexer, 217);
    }
    return 1;
}

void TQLoadCommand::exec(TQExecContext &ctxt)
{
    if (m_unload)
    {
        if ((m_flags & kFlagExtension) != 0)
        {
            if (EvalString(ctxt, m_source, 288))
                TQExtensionUnload(ctxt, 288);
            return;
        }
        TQStringRef t_url;
        if (!ctxt.evalAsString(m_source, 288, t_url))
            return;
        TQExecUnloadUrl(ctxt, t_url);
        TQValueRelease(t_url);
        return;
    }
    if ((m_flags & kFlagExtension) != 0)
    {
        if (m_extra != nullptr && !EvalString(ctxt, m_extra, 868))
            return;
        if ((m_flags & kFlagData) != 0)
        {
            TQDataRef t_data;
            if (!ctxt.evalAsData(m_source, 867, t_data))
                return;
            TQValueRelease(t_data);
            TQExtensionLoadFromData(ctxt, 867);
            return;
        }
        if (EvalString(ctxt, m_source, 867))
            TQExtensionLoadFromFile(ctxt, 867);
        return;
    }
    TQNameRef t_message = nullptr;
    if (!ctxt.evalAsOptionalName(m_extra, 289, t_message))
        return;
    TQStringRef t_url;
    if (ctxt.evalAsString(m_source, 288, t_url))
    {
        TQExecLoadUrl(ctxt, t_url, t_message);
        TQValueRelease(t_url);
    }
    if (t_message != nullptr)
        TQValueRelease(t_message);
}

// ---- launch ----

TQLaunchCommand::~TQLaunchCommand()
{
    delete m_document;
    delete m_application;
    delete m_widget;
}

uint32_t TQLaunchCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (SkipWord(lexer, "document"))
        return Expression(lexer, m_document) ? 1 : Fail(lexer, 212);
    if (SkipWord(lexer, "url"))
    {
        m_url = 1;
        if (!Expression(lexer, m_document))
            return Fail(lexer, 212);
        if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        {
            m_widget = new TQChunk(kTQChunkKindObject);
            if (m_widget->parse(lexer, false) != 1)
                return Fail(lexer, 568);
        }
        return 1;
    }
    if (!Expression(lexer, m_application))
        return Fail(lexer, 212);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        m_document = m_application;
        m_application = nullptr;
        if (!Expression(lexer, m_application))
            return Fail(lexer, 212);
    }
    return 1;
}

void TQLaunchCommand::exec(TQExecContext &ctxt)
{
    TQNameRef t_program = nullptr;
    TQStringRef t_document = nullptr;
    bool t_ok = ctxt.evalAsOptionalName(m_application, 280, t_program) &&
                ctxt.evalAsOptionalString(m_document, 280, t_document);
    if (t_ok)
        launch(ctxt, t_program, t_document);
    if (t_program != nullptr)
        TQValueRelease(t_program);
    if (t_document != nullptr)
        TQValueRelease(t_document);
}

void TQLaunchCommand::launch(TQExecContext &ctxt, TQNameRef program, TQStringRef document)
{
    if (program != nullptr)
        return TQFilesExecLaunchApplication(ctxt, TQNameGetString(program), document);
    if (document == nullptr)
        return;
    if (m_url != 0 && m_widget != nullptr)
    {
        TQObjectPart t_object;
        if (!m_widget->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != 59)
        {
            ctxt.throwError(880);
            return;
        }
        return TQWidgetExecLaunchUrl(ctxt, 880);
    }
    m_url != 0 ? TQFilesExecLaunchUrl(ctxt, document) : TQFilesExecLaunchDocument(ctxt, document);
}

// ---- post, record, rename ----

TQPostCommand::~TQPostCommand()
{
    delete m_data;
    delete m_url;
}

uint32_t TQPostCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_data))
        return Fail(lexer, 282);
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, 283);
    (void)SkipWord(lexer, "url");
    return Expression(lexer, m_url) ? 1 : Fail(lexer, 284);
}

void TQPostCommand::exec(TQExecContext &ctxt)
{
    TQValueRef t_data;
    if (!ctxt.evalAsValue(m_data, 399, t_data))
        return;
    TQStringRef t_url;
    if (ctxt.evalAsString(m_url, 398, t_url))
    {
        TQExecPostToUrl(ctxt, t_data, t_url);
        TQValueRelease(t_url);
    }
    TQValueRelease(t_data);
}

TQRecordCommand::~TQRecordCommand()
{
    delete m_path;
}

uint32_t TQRecordCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (SkipWord(lexer, "pause"))
    {
        m_pause = 1;
        return 1;
    }
    if (SkipWord(lexer, "resume"))
        return 1;
    (void)SkipWord(lexer, "sound");
    (void)SkipWord(lexer, "file");
    return Expression(lexer, m_path) ? 1 : Fail(lexer, 314);
}

void TQRecordCommand::exec(TQExecContext &ctxt)
{
    if (m_path != nullptr)
    {
        TQStringRef t_path;
        if (!ctxt.evalAsString(m_path, 480, t_path))
            return;
        TQMultimediaExecRecordSound(ctxt, t_path);
        TQValueRelease(t_path);
        return;
    }
    m_pause != 0 ? TQMultimediaExecRecordPause(ctxt) : TQMultimediaExecRecordResume(ctxt);
}

TQRenameCommand::~TQRenameCommand()
{
    delete m_old;
    delete m_new;
}

uint32_t TQRenameCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableThere, kTQTokenWord, 2);
    (void)Skip(lexer, kTQTableThere, kTQTokenWord, 1);
    if (!Expression(lexer, m_old))
        return Fail(lexer, 318);
    (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 0);
    return Expression(lexer, m_new) ? 1 : Fail(lexer, 318);
}

void TQRenameCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_old;
    if (!ctxt.evalAsString(m_old, 486, t_old))
        return;
    TQStringRef t_new;
    if (ctxt.evalAsString(m_new, 487, t_new))
    {
        TQFilesExecRename(ctxt, t_old, t_new);
        TQValueRelease(t_new);
    }
    TQValueRelease(t_old);
}

// ---- replace ----

TQReplaceCommand::~TQReplaceCommand()
{
    delete m_pattern;
    delete m_replacement;
    delete m_container;
}

uint32_t TQReplaceCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_pattern))
        return Fail(lexer, 341);
    (void)Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith);
    if (!Expression(lexer, m_replacement))
        return Fail(lexer, 341);
    (void)Skip(lexer, kTQTableFactor, kTQTokenIn, 0);
    m_container = new TQChunk(kTQChunkKindDestination);
    if (m_container->parse(lexer, false) != 1)
        return Fail(lexer, 340);
    if (SkipWord(lexer, "replacing"))
        m_mode = kReplaceReplacingStyles;
    else if (SkipWord(lexer, "preserving"))
        m_mode = kReplacePreservingStyles;
    if (m_mode != kReplaceText && !SkipWord(lexer, "styles"))
        return Fail(lexer, 570);
    return 1;
}

void TQReplaceCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_pattern;
    if (!ctxt.evalAsString(m_pattern, 498, t_pattern))
        return;
    if (TQStringIsEmpty(t_pattern))
    {
        TQValueRelease(t_pattern);
        ctxt.throwError(498);
        return;
    }
    TQStringRef t_replacement;
    if (!ctxt.evalAsString(m_replacement, 499, t_replacement))
    {
        TQValueRelease(t_pattern);
        return;
    }
    if (m_mode != kReplaceText)
    {
        TQObjectTextRange t_range;
        TQTextMark t_mark;
        if (m_container->evalFieldTextRange(ctxt, t_range, t_mark))
            TQInterfaceExecReplaceInField(ctxt, t_pattern, t_replacement, t_range, m_mode == kReplacePreservingStyles);
        else if (!ctxt.isFailed())
            ctxt.throwError(884);
        TQTextMarkClear(t_mark);
    }
    else
    {
        TQStringRef t_text;
        if (ctxt.evalAsMutableString(m_container, 500, t_text))
        {
            if (!TQStringFindAndReplace(t_text, t_pattern, t_replacement, TQChunksGetCompareOption(ctxt)))
                ctxt.status = kTQExecStatusError;
            else
                (void)m_container->set(ctxt, kTQPrepositionInto, t_text, false);
            TQValueRelease(t_text);
        }
    }
    TQValueRelease(t_pattern);
    TQValueRelease(t_replacement);
}

// ---- define, undefine, undo, redo ----

TQDefineCommand::~TQDefineCommand()
{
    delete m_target;
}

uint32_t TQDefineCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolIdentifier ||
        lexer.lookup(kTQTableFactor, t_entry) == kTQLexToken)
        return Fail(lexer, 76);
    (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
    m_target = new TQChunk(kTQChunkKindObject);
    if (m_target->parse(lexer, false) != 1)
        return Fail(lexer, 75);
    return 1;
}

void TQDefineCommand::exec(TQExecContext &) {}

uint32_t TQUndoCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 1;
}

void TQUndoCommand::exec(TQExecContext &ctxt)
{
    TQInterfaceExecUndo(ctxt);
}

uint32_t TQRedoCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 1;
}

void TQRedoCommand::exec(TQExecContext &) {}
