// load, unload, launch, post, record, rename, replace, define, undefine,
// undo and redo.

#include "engine/objects/widget/widget-events.h"
#include "engine/objects/widget/widget.h"
#include "engine/exec/files.h"
#include "engine/exec/group-operations.h"
#include "engine/exec/network.h"
#include "engine/exec/object-text.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/recording.h"
#include "engine/exec/text-chunks.h"
#include "engine/objects/object/object.h"
#include "engine/script/exec-context.h"
#include "engine/script/extension-hooks.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

namespace
{

constexpr uint16_t kRepeatWith = 7;
constexpr uint8_t kFlagExtension = 1;
constexpr uint8_t kFlagResource = 2;
constexpr uint8_t kFlagData = 4;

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
        return Expression(lexer, m_source) ? 1 : Fail(lexer, kTQParseErrorUnloadBadSource);
    }
    if (SkipWord(lexer, "extension"))
    {
        m_flags |= kFlagExtension;
        if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
            return Fail(lexer, kTQParseErrorLoadExtensionNoFrom);
        if (SkipWord(lexer, "data"))
            m_flags |= kFlagData;
        else if (!SkipWord(lexer, "file"))
            return Fail(lexer, kTQParseErrorLoadExtensionNoFile);
        if (!Expression(lexer, m_source))
            return Fail(lexer, kTQParseErrorLoadExtensionBadSource);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (!SkipWord(lexer, "resource"))
                return Fail(lexer, kTQParseErrorLoadExtensionNoResource);
            if (!SkipWord(lexer, "path"))
                return Fail(lexer, kTQParseErrorLoadExtensionNoPath);
            if (!Expression(lexer, m_extra))
                return Fail(lexer, kTQParseErrorLoadExtensionBadResourcePath);
            m_flags |= kFlagResource;
        }
        return 1;
    }
    (void)SkipWord(lexer, "url");
    if (!Expression(lexer, m_source))
        return Fail(lexer, kTQParseErrorLoadBadUrl);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)SkipWord(lexer, "message");
        if (!Expression(lexer, m_extra))
            return Fail(lexer, kTQParseErrorLoadBadMessage);
    }
    return 1;
}

void TQLoadCommand::exec(TQExecContext &ctxt)
{
    if (m_unload)
    {
        if ((m_flags & kFlagExtension) != 0)
        {
            TQStringRef t_name;
            if (!ctxt.evalAsString(m_source, kTQExecErrorLoadBadUrl, t_name))
                return;
            const TQExtensionHooks *t_hooks = TQExecGetExtensionHooks();
            if (t_hooks != nullptr)
                t_hooks->unload(ctxt, t_name);
            else
                ctxt.throwError(kTQExecErrorLoadBadUrl);
            TQValueRelease(t_name);
            return;
        }
        TQStringRef t_url;
        if (!ctxt.evalAsString(m_source, kTQExecErrorLoadBadUrl, t_url))
            return;
        TQExecUnloadUrl(ctxt, t_url);
        TQValueRelease(t_url);
        return;
    }
    if ((m_flags & kFlagExtension) != 0)
        return loadExtension(ctxt);
    TQNameRef t_message = nullptr;
    if (!ctxt.evalAsOptionalName(m_extra, kTQExecErrorLoadBadMessage, t_message))
        return;
    TQStringRef t_url;
    if (ctxt.evalAsString(m_source, kTQExecErrorLoadBadUrl, t_url))
    {
        TQExecLoadUrl(ctxt, t_url, t_message);
        TQValueRelease(t_url);
    }
    if (t_message != nullptr)
        TQValueRelease(t_message);
}

void TQLoadCommand::loadExtension(TQExecContext &ctxt)
{
    TQStringRef t_resource = nullptr;
    if (m_extra != nullptr && !ctxt.evalAsString(m_extra, kTQExecErrorLoadExtensionBadResourcePath, t_resource))
        return;
    const TQExtensionHooks *t_hooks = TQExecGetExtensionHooks();
    if ((m_flags & kFlagData) != 0)
    {
        TQDataRef t_data;
        if (ctxt.evalAsData(m_source, kTQExecErrorLoadBadExtension, t_data))
        {
            if (t_hooks != nullptr)
                t_hooks->loadFromData(ctxt, t_data, t_resource);
            else
                ctxt.throwError(kTQExecErrorLoadBadExtension);
            TQValueRelease(t_data);
        }
    }
    else
    {
        TQStringRef t_path;
        if (ctxt.evalAsString(m_source, kTQExecErrorLoadBadExtension, t_path))
        {
            if (t_hooks != nullptr)
                t_hooks->loadFromFile(ctxt, t_path, t_resource);
            else
                ctxt.throwError(kTQExecErrorLoadBadExtension);
            TQValueRelease(t_path);
        }
    }
    if (t_resource != nullptr)
        TQValueRelease(t_resource);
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
        return Expression(lexer, m_document) ? 1 : Fail(lexer, kTQParseErrorLaunchBadOperand);
    if (SkipWord(lexer, "url"))
    {
        m_url = 1;
        if (!Expression(lexer, m_document))
            return Fail(lexer, kTQParseErrorLaunchBadOperand);
        if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        {
            m_widget = new TQChunk(kTQChunkKindObject);
            if (m_widget->parse(lexer, false) != 1)
                return Fail(lexer, kTQParseErrorLaunchBadWidget);
        }
        return 1;
    }
    if (!Expression(lexer, m_application))
        return Fail(lexer, kTQParseErrorLaunchBadOperand);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        m_document = m_application;
        m_application = nullptr;
        if (!Expression(lexer, m_application))
            return Fail(lexer, kTQParseErrorLaunchBadOperand);
    }
    return 1;
}

void TQLaunchCommand::exec(TQExecContext &ctxt)
{
    TQNameRef t_program = nullptr;
    TQStringRef t_document = nullptr;
    bool t_ok = ctxt.evalAsOptionalName(m_application, kTQExecErrorLaunchBadOperand, t_program) &&
                ctxt.evalAsOptionalString(m_document, kTQExecErrorLaunchBadOperand, t_document);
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
            ctxt.throwError(kTQExecErrorLaunchNotAWidget);
            return;
        }
        return TQWidgetExecLaunchUrl(ctxt, document, static_cast<TQWidget *>(t_object.object));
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
        return Fail(lexer, kTQParseErrorPostBadData);
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorPostNoTo);
    (void)SkipWord(lexer, "url");
    return Expression(lexer, m_url) ? 1 : Fail(lexer, kTQParseErrorPostBadUrl);
}

void TQPostCommand::exec(TQExecContext &ctxt)
{
    TQValueRef t_data;
    if (!ctxt.evalAsValue(m_data, kTQExecErrorPostBadData, t_data))
        return;
    TQStringRef t_url;
    if (ctxt.evalAsString(m_url, kTQExecErrorPostBadUrl, t_url))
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
    return Expression(lexer, m_path) ? 1 : Fail(lexer, kTQParseErrorRecordBadPath);
}

void TQRecordCommand::exec(TQExecContext &ctxt)
{
    if (m_path != nullptr)
    {
        TQStringRef t_path;
        if (!ctxt.evalAsString(m_path, kTQExecErrorRecordBadPath, t_path))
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
        return Fail(lexer, kTQParseErrorRenameBadPath);
    (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 0);
    return Expression(lexer, m_new) ? 1 : Fail(lexer, kTQParseErrorRenameBadPath);
}

void TQRenameCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_old;
    if (!ctxt.evalAsString(m_old, kTQExecErrorRenameBadOldPath, t_old))
        return;
    TQStringRef t_new;
    if (ctxt.evalAsString(m_new, kTQExecErrorRenameBadNewPath, t_new))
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
        return Fail(lexer, kTQParseErrorReplaceBadText);
    (void)Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith);
    if (!Expression(lexer, m_replacement))
        return Fail(lexer, kTQParseErrorReplaceBadText);
    (void)Skip(lexer, kTQTableFactor, kTQTokenIn, 0);
    m_container = new TQChunk(kTQChunkKindDestination);
    if (m_container->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorReplaceBadContainer);
    if (SkipWord(lexer, "replacing"))
        m_mode = kReplaceReplacingStyles;
    else if (SkipWord(lexer, "preserving"))
        m_mode = kReplacePreservingStyles;
    if (m_mode != kReplaceText && !SkipWord(lexer, "styles"))
        return Fail(lexer, kTQParseErrorReplaceNoStyles);
    return 1;
}

void TQReplaceCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_pattern;
    if (!ctxt.evalAsString(m_pattern, kTQExecErrorReplaceBadPattern, t_pattern))
        return;
    if (TQStringIsEmpty(t_pattern))
    {
        TQValueRelease(t_pattern);
        ctxt.throwError(kTQExecErrorReplaceBadPattern);
        return;
    }
    TQStringRef t_replacement;
    if (!ctxt.evalAsString(m_replacement, kTQExecErrorReplaceBadReplacement, t_replacement))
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
            ctxt.throwError(kTQExecErrorReplaceNotInField);
        TQTextMarkClear(t_mark);
    }
    else
    {
        TQStringRef t_text;
        if (ctxt.evalAsMutableString(m_container, kTQExecErrorReplaceBadContainer, t_text))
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
        return Fail(lexer, kTQParseErrorDefineBadName);
    (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
    m_target = new TQChunk(kTQChunkKindObject);
    if (m_target->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorDefineBadObject);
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
