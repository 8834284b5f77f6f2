// import and export.

#include "engine/exec/audio-clip-operations.h"
#include "engine/exec/image-operations.h"
#include "engine/exec/object-creation.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/player-operations.h"
#include "engine/exec/snapshot-operations.h"
#include "engine/exec/stack-import-operations.h"
#include "engine/objects/image/formats/image-palette.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Turns import and export statements into operand trees at parse time, then evaluates those trees
// and calls the engine operations when the statement runs. Parsing records a numeric kind, format
// and palette kind, and execution branches on these numbers and on which operand pointers were
// set. Both commands share one snapshot grammar and one evaluator for its operands. Parsing has to
// finish with 1 before execution, since execution relies on pointers that the parser filled.
// String, array and data values obtained during execution are counted references that this code
// releases itself.
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kMiscWithout = 12;
constexpr uint16_t kOperatorAnd = 25;
constexpr uint16_t kPrepositionAs = 2;
constexpr uint16_t kChunkStack = 41;
constexpr uint32_t kKindSnapshot = 8;
// Assigned by the import parser when the media table has no match and the word is "widget"; exec
// then compares against it.
constexpr uint32_t kKindWidget = 28;

// A word of the media table; 0 when the next token is none.
uint32_t MediaWord(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return 0;
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableExport, t_entry) != kTQLexToken)
    {
        // The token is put back so the caller can try it as something else, such as "widget" or
        // the start of an object. A non-zero result means the word has been consumed.
        lexer.backup();
        return 0;
    }
    return t_entry->id;
}

// "from" [rect RECT [of]] (window W [of] [display D] | OBJECT [with|without
// effects]) and "at size SIZE"; 0 on failure.
bool ParseSnapshot(TQScriptLexer &lexer, TQSnapshotSource &x_source)
{
    // The whole "from" part is optional. Without it, window and object both stay unset, and import
    // then takes its general snapshot call.
    if (Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
    {
        if (SkipWord(lexer, "rect") || SkipWord(lexer, "rectangle"))
        {
            if (lexer.parseExpression(false, true, x_source.rectangle) != 1)
                return false;
            (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
        }
        // The window and object forms are exclusive branches, so at most one of the two is ever
        // set; the evaluator and importSnapshot depend on that.
        if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkStack))
        {
            if (lexer.parseExpression(true, false, x_source.window) != 1)
                return false;
            (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
            if (SkipWord(lexer, "display") && lexer.parseExpression(true, false, x_source.display) != 1)
                return false;
        }
        else
        {
            TQSymbolType t_type;
            if (lexer.next(t_type) == kTQLexToken)
            {
                // Peeks one word to see whether an object follows. After "from rect R" the next
                // word may already open a later clause: "at" a size, "to" a destination, "with" or
                // "and" metadata. Such a word goes back unread and no object is created.
                bool t_clause = lexer.tokenEquals("at") || lexer.tokenEquals("to") || lexer.tokenEquals("with") ||
                                lexer.tokenEquals("and");
                lexer.backup();
                if (!t_clause)
                {
                    // Stored in the source before parsing, so a failed parse leaves it to the
                    // source's destructor and the early return needs no cleanup.
                    x_source.object = new TQChunk(kTQChunkKindObject);
                    if (x_source.object->parse(lexer, false) != 1)
                        return false;
                    // A "with" right after the object commits to "effects"; any other word there
                    // fails the whole clause. Export can attach metadata after an object by "and"
                    // instead.
                    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
                    {
                        if (!SkipWord(lexer, "effects"))
                            return false;
                        x_source.with_effects = true;
                    }
                    else if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout) &&
                             !SkipWord(lexer, "effects"))
                        return false;
                }
            }
        }
    }
    if (SkipWord(lexer, "at"))
    {
        if (!SkipWord(lexer, "size") || lexer.parseExpression(false, true, x_source.size) != 1)
            return false;
    }
    return true;
}

// The operands of a snapshot clause, each evaluated once, held for the
// operation.
struct SnapshotOperands
{
    // Storage that request.rect and request.size may point into. This is one reason copying is
    // deleted: a copy would point into the original, and both would release the same strings.
    TQRectangle rect{};
    TQPoint size{};
    TQSnapshotRequest request;

    SnapshotOperands() = default;
    SnapshotOperands(const SnapshotOperands &) = delete;
    SnapshotOperands &operator=(const SnapshotOperands &) = delete;
    ~SnapshotOperands()
    {
        TQValueRelease(request.window);
        TQValueRelease(request.display);
    }

    // Errors: the rectangle, window, display and object give `error`, the
    // size `size_error`.
    bool eval(TQExecContext &ctxt, const TQSnapshotSource &source, uint16_t error, uint16_t size_error)
    {
        // The pointer, not the rectangle, is what the request keeps. It starts at the member above
        // and nullptr is given as the default, so the operation receives whatever pointer the
        // evaluation leaves.
        TQRectangle *t_rect = &rect;
        if (!ctxt.evalAsOptionalRectangle(source.rectangle, nullptr, error, t_rect))
            return false;
        request.rect = t_rect;
        TQPoint *t_size = &size;
        if (!ctxt.evalAsOptionalPoint(source.size, nullptr, size_error, t_size))
            return false;
        request.size = t_size;
        request.with_effects = source.with_effects;
        // A window ends the evaluation here, and a display is evaluated only together with a
        // window. If the second string fails, the first is still released by the destructor.
        if (source.window != nullptr)
            return ctxt.evalAsString(source.window, error, request.window) &&
                   ctxt.evalAsOptionalString(source.display, error, request.display);
        if (source.object != nullptr)
        {
            TQObjectPart t_object;
            if (!source.object->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr)
            {
                ctxt.throwError(error);
                return false;
            }
            // Held as a plain pointer; unlike the window and display strings, the destructor does
            // not release it.
            request.object = t_object.object;
        }
        // Also reached when neither window nor object was given. That counts as success with both
        // left unset, not as an error.
        return true;
    }
};

// Checks that the optional container is a group or a card, and throws for any other object. With
// no chunk it returns true and leaves r_object untouched, so callers set their variable to null
// first.
bool ResolveContainer(TQExecContext &ctxt, TQChunk *chunk, TQObject **r_object = nullptr)
{
    if (chunk == nullptr)
        return true;
    TQObjectPart t_object;
    if (!chunk->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
        (t_object.object->getType() != kTQObjectTypeGroup && t_object.object->getType() != kTQObjectTypeCard))
    {
        ctxt.throwError(kTQExecErrorCreateBadContainer);
        return false;
    }
    if (r_object != nullptr)
        *r_object = t_object.object;
    return true;
}

}  // namespace

// Owns the operand trees that ParseSnapshot stores one at a time. Because each is stored as soon
// as it exists, a clause that fails halfway is freed here too.
TQSnapshotSource::~TQSnapshotSource()
{
    delete rectangle;
    delete window;
    delete display;
    delete object;
    delete size;
}

// ---- import ----

TQImportCommand::~TQImportCommand()
{
    delete m_source;
    delete m_mask;
    delete m_container;
}

uint32_t TQImportCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorImportNothing);
    // The first read only tests that something follows "import", so that an empty statement gets
    // its own error. The token is put back for MediaWord.
    lexer.backup();
    m_kind = MediaWord(lexer);
    if (m_kind == 0)
    {
        if (!SkipWord(lexer, "widget"))
            return Fail(lexer, kTQParseErrorImportBadKind);
        m_kind = kKindWidget;
    }
    // A snapshot ends the statement here: its "from" is optional and belongs to ParseSnapshot, and
    // no mask or container clause is accepted after it.
    if (m_kind == kKindSnapshot)
        return ParseSnapshot(lexer, m_snapshot) ? 1 : Fail(lexer, kTQParseErrorImportExportBadOperand);
    if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
        return Fail(lexer, kTQParseErrorImportNoFrom);
    if (SkipWord(lexer, "array"))
    {
        if (!Expression(lexer, m_source))
            return Fail(lexer, kTQParseErrorImportBadArray);
    }
    else
    {
        if (!Skip(lexer, kTQTableStream, kTQTokenWord, 0))
            return Fail(lexer, kTQParseErrorImportBadSourceKind);
        if (!Expression(lexer, m_source))
            return Fail(lexer, kTQParseErrorImportExportBadOperand);
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        // The word must be in the media table, but which one it is does not matter and is not
        // stored.
        if (MediaWord(lexer) == 0)
            return Fail(lexer, kTQParseErrorImportBadMaskKind);
        if (!Expression(lexer, m_mask))
            return Fail(lexer, kTQParseErrorImportBadMask);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0) || Skip(lexer, kTQTableFactor, kTQTokenPreposition, 0))
    {
        // Only parsed here; whether it names a group or card is checked by ResolveContainer at run
        // time.
        m_container = new TQChunk(kTQChunkKindObject);
        if (m_container->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorBadContainer);
    }
    return 1;
}

void TQImportCommand::exec(TQExecContext &ctxt)
{
    if (m_kind == kKindSnapshot)
        return importSnapshot(ctxt);
    if (m_kind == kKindWidget)
    {
        TQArrayRef t_array;
        if (!ctxt.evalAsArray(m_source, kTQExecErrorImportBadWidgetArray, t_array))
            return;
        // Null stands for "no container given" and is passed on as such. The array is released
        // whether or not the container resolved.
        TQObject *t_container = nullptr;
        if (ResolveContainer(ctxt, m_container, &t_container))
            TQInterfaceExecImportWidget(ctxt, t_array, t_container);
        TQValueRelease(t_array);
        return;
    }
    // The image form evaluates its own operands, each once.
    if (m_kind != 1 && m_kind != 3 && m_kind != 9 && m_kind != 10)
        return importImage(ctxt);
    if (m_kind == 1)
        return importAudioClip(ctxt);
    if (m_kind == 9)
    {
        // Starts as null because the release below runs even when evaluation fails, and must not
        // see an uninitialized pointer.
        TQStringRef t_path = nullptr;
        if (ctxt.evalAsString(m_source, kTQExecErrorImportBadOperand, t_path))
            TQInterfaceExecImportStack(ctxt, t_path);
        TQValueRelease(t_path);
        return;
    }
    TQStringRef t_path = nullptr;
    if (ctxt.evalAsString(m_source, kTQExecErrorImportBadOperand, t_path))
    {
        // Only kinds 3 and 10 get this far, so the else branch means 10.
        if (m_kind == 3)
            TQGraphicsExecImportEps(ctxt, t_path);
        else
            TQInterfaceExecImportVideoClip(ctxt, t_path);
    }
    TQValueRelease(t_path);
}

// ---- export ----

TQExportCommand::~TQExportCommand()
{
    delete m_path;
    delete m_mask;
    delete m_palette;
    delete m_color_count;
    delete m_source;
    delete m_destination;
    delete m_metadata;
}

uint32_t TQExportCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorExportNothing);
    lexer.backup();
    // A result of 0 means the word was put back, so the object chunk below parses from the first
    // word after "export".
    m_kind = MediaWord(lexer);
    if (m_kind == kKindSnapshot)
    {
        if (!ParseSnapshot(lexer, m_snapshot))
            return Fail(lexer, kTQParseErrorImportExportBadOperand);
    }
    else if (m_kind == 0)
    {
        m_source = new TQChunk(kTQChunkKindObject);
        if (m_source->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorExportBadSourceOrFormat);
    }
    // Must come before "to". A "with" found after the destination is read as a mask or a palette
    // instead.
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) || Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd))
    {
        if (!SkipWord(lexer, "metadata") || !Expression(lexer, m_metadata))
            return Fail(lexer, kTQParseErrorImportExportBadOperand);
    }
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorExportNoTo);
    // The array form returns at once, so it takes no mask, format or palette. exec recognises it
    // by m_array alone.
    if (SkipWord(lexer, "array"))
    {
        m_array = true;
        m_destination = new TQChunk(kTQChunkKindDestination);
        return m_destination->parse(lexer, false) == 1 ? 1 : Fail(lexer, kTQParseErrorExportBadArray);
    }
    // Exactly one of m_path and m_destination is set from here on, and exportPicture tests m_path
    // to choose between file and container output.
    if (Skip(lexer, kTQTableStream, kTQTokenWord, 0))
    {
        if (!Expression(lexer, m_path))
            return Fail(lexer, kTQParseErrorExportBadPath);
    }
    else
    {
        m_destination = new TQChunk(kTQChunkKindDestination);
        if (m_destination->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorExportBadDestination);
    }
    // Directly after the destination, "with" can only introduce a mask. A palette clause is
    // reached only after "as" and a format.
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (MediaWord(lexer) == 0)
            return Fail(lexer, kTQParseErrorExportBadMaskKind);
        if (!Expression(lexer, m_mask))
            return Fail(lexer, kTQParseErrorExportBadMask);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs))
    {
        m_format = MediaWord(lexer);
        if (m_format == 0)
            return Fail(lexer, kTQParseErrorExportBadSourceOrFormat);
        // Format 17 is never kept: it is replaced by the order word that follows, 18 to 21, or by
        // 18 if there is none. So 17 followed by 20 gives 20, and 17 alone gives 18.
        if (m_format == 17)
        {
            uint32_t t_order = MediaWord(lexer);
            if (t_order >= 18 && t_order <= 21)
                m_format = t_order;
            else
            {
                // A media word outside 18 to 21 was consumed and must be returned. On 0 MediaWord
                // has already dealt with the token, and a second backup would step back too far.
                if (t_order != 0)
                    lexer.backup();
                m_format = 18;
            }
        }
        // Tested before the Skip, so for other formats a following "with" stays unread.
        bool t_palette_format = m_format == 4 || m_format == 7 || (m_format >= 18 && m_format <= 21);
        if (t_palette_format && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (SkipWord(lexer, "palette"))
            {
                m_palette_kind = 3;
                if (!Expression(lexer, m_palette))
                    return Fail(lexer, kTQParseErrorExportBadPalette);
                // With an explicit palette, formats 18 to 21 all become 26, so the order chosen
                // above is dropped; 4 and 7 stay as they are. The standard and optimized palettes
                // leave the format alone.
                if (m_format != 4 && m_format != 7)
                    m_format = 26;
            }
            else if (SkipWord(lexer, "standard"))
            {
                if (!SkipWord(lexer, "palette"))
                    return Fail(lexer, kTQParseErrorExportBadPalette);
                m_palette_kind = 1;
            }
            else if (SkipWord(lexer, "optimized"))
            {
                if (!SkipWord(lexer, "palette"))
                    return Fail(lexer, kTQParseErrorExportBadPalette);
                m_palette_kind = 2;
            }
            else
            {
                // Handles "N color [optimized] palette". The word "optimized" changes nothing, as
                // both spellings give palette kind 2; only the stored count differs from the plain
                // "optimized palette" form.
                if (lexer.parseExpression(true, false, m_color_count) != 1 || !SkipWord(lexer, "color"))
                    return Fail(lexer, kTQParseErrorExportBadPalette);
                (void)SkipWord(lexer, "optimized");
                if (!SkipWord(lexer, "palette"))
                    return Fail(lexer, kTQParseErrorExportBadPalette);
                m_palette_kind = 2;
            }
        }
    }
    return 1;
}

void TQExportCommand::exec(TQExecContext &ctxt)
{
    if (m_array)
    {
        TQObjectPart t_object;
        // No source was parsed if a media word followed "export", so a snapshot sent to an array
        // is refused here.
        if (m_source == nullptr)
        {
            ctxt.throwError(kTQExecErrorExportNoImageSource);
            return;
        }
        if (!m_source->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(kTQExecErrorExportBadSource);
            return;
        }
        TQArrayRef t_array = nullptr;
        TQInterfaceExecExportWidgetToArray(ctxt, t_object.object, t_array);
        // No array means there is nothing to store; the statement ends without throwing an error
        // of its own.
        if (t_array == nullptr)
            return;
        if (m_destination == nullptr || !m_destination->set(ctxt, kTQPrepositionInto, t_array, false))
            ctxt.throwError(kTQExecErrorExportFailed);
        TQValueRelease(t_array);
        return;
    }
    // Each operand is evaluated once.
    exportPicture(ctxt, m_kind == kKindSnapshot);
}

namespace
{

// "r,g,b" lines of 8-bit channels; false for none or a line that is not one.
bool ParseCustomPalette(TQStringRef text, std::vector<TQColor> &r_colors)
{
    uindex_t t_length = TQStringGetLength(text);
    std::string t_line;
    // Runs one step past the end and supplies a newline there, so the last line is processed even
    // without a trailing line break.
    for (uindex_t i = 0; i <= t_length; i++)
    {
        unichar_t t_char = i < t_length ? TQStringGetCharAtIndex(text, i) : '\n';
        if (t_char != '\n')
        {
            // Characters beyond ASCII become "?", which keeps the line a plain byte string for
            // sscanf and cannot match a digit or comma.
            t_line += char(t_char < 128 ? t_char : '?');
            continue;
        }
        if (t_line.empty())
            continue;
        unsigned t_red, t_green, t_blue;
        char t_rest;
        // The final %c catches trailing text: "1,2,3" converts three items and passes, while
        // "1,2,3x" or a trailing space converts four and is rejected.
        if (sscanf(t_line.c_str(), "%u,%u,%u%c", &t_red, &t_green, &t_blue, &t_rest) != 3 || t_red > 255 ||
            t_green > 255 || t_blue > 255)
            return false;
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535, 128
        // becomes 32896 and 0 stays 0.
        r_colors.push_back(TQColor{uint16_t(t_red * 257), uint16_t(t_green * 257), uint16_t(t_blue * 257)});
        t_line.clear();
    }
    return !r_colors.empty();
}

}  // namespace

void TQImportCommand::importImage(TQExecContext &ctxt)
{
    TQStringRef t_path = nullptr, t_mask = nullptr;
    TQObject *t_container = nullptr;
    // The chain stops at the first failure, so a bad container leaves the mask unevaluated. Both
    // strings start as null, which lets the releases below serve every outcome.
    if (ctxt.evalAsString(m_source, kTQExecErrorImportBadOperand, t_path) &&
        ResolveContainer(ctxt, m_container, &t_container) &&
        ctxt.evalAsOptionalString(m_mask, kTQExecErrorImportBadOperand, t_mask))
        TQInterfaceExecImportImage(ctxt, t_path, t_mask, t_container);
    TQValueRelease(t_path);
    TQValueRelease(t_mask);
}

void TQImportCommand::importAudioClip(TQExecContext &ctxt)
{
    TQStringRef t_path = nullptr;
    if (ctxt.evalAsString(m_source, kTQExecErrorImportBadOperand, t_path))
        TQInterfaceExecImportAudioClip(ctxt, t_path);
    TQValueRelease(t_path);
}

void TQImportCommand::importSnapshot(TQExecContext &ctxt)
{
    // Has to stay alive until the chosen import call returns: the request may point at its
    // rectangle and size, and its destructor releases the window and display strings.
    SnapshotOperands t_operands;
    if (!t_operands.eval(ctxt, m_snapshot, kTQExecErrorImportBadOperand, kTQExecErrorImportBadSize))
        return;
    const TQSnapshotRequest &t_request = t_operands.request;
    if (t_request.object != nullptr)
        return TQInterfaceExecImportSnapshotOfObject(ctxt, t_request.object, t_request.rect, t_request.with_effects,
                                                     t_request.size);
    if (t_request.window != nullptr)
        return TQInterfaceExecImportSnapshotOfWindow(ctxt, t_request.window, t_request.display, t_request.rect,
                                                     t_request.size);
    TQInterfaceExecImportSnapshot(ctxt, t_request.rect, t_request.size);
}

void TQExportCommand::exportPicture(TQExecContext &ctxt, bool snapshot)
{
    TQObjectPart t_object;
    if (m_source != nullptr && !m_source->getObjectChecked(ctxt, t_object, true))
        return ctxt.throwError(kTQExecErrorExportBadSource);
    SnapshotOperands t_snapshot;
    if (snapshot && !t_snapshot.eval(ctxt, m_snapshot, kTQExecErrorExportBadSource, kTQExecErrorExportBadSource))
        return;
    TQArrayRef t_array = nullptr;
    if (!ctxt.evalAsOptionalArray(m_metadata, kTQEmptyArray, kTQExecErrorExportBadSource, t_array))
        return;
    TQImageMetadata t_metadata{};
    (void)TQImageMetadataFromArray(ctxt, t_array, t_metadata);
    TQValueRelease(t_array);

    // Zeroed, so kind 0 remains when the statement had no palette clause. The export calls are
    // given its address in that case too.
    TQImagePaletteSpec t_palette{};
    // Declared at this level because a custom palette points into its buffer. It must not be
    // destroyed or grown between that assignment and the export call.
    std::vector<TQColor> t_colors;
    if (m_palette_kind == 1)
    {
        // The standard palette is the colour cube, as many colours as it has.
        t_palette.kind = 1;
        t_palette.requested = 256;
    }
    else if (m_palette_kind == 2)
    {
        int32_t t_count = 256;
        // The default of 256 covers "optimized palette" without a number. The range test then
        // admits 1 to 256, so 0 and 257 both throw.
        if (!ctxt.evalAsOptionalInteger(m_color_count, 256, kTQExecErrorExportBadColorCount, t_count))
            return;
        if (t_count < 1 || t_count > 256)
            return ctxt.throwError(kTQExecErrorExportBadColorCount);
        t_palette.kind = 2;
        t_palette.requested = uint32_t(t_count);
    }
    else if (m_palette_kind == 3)
    {
        TQStringRef t_text = nullptr;
        if (!ctxt.evalAsString(m_palette, kTQExecErrorExportBadPalette, t_text))
            return;
        bool t_parsed = ParseCustomPalette(t_text, t_colors);
        // Released before the result is tested, so the error path does not leak the text.
        TQValueRelease(t_text);
        if (!t_parsed)
            return ctxt.throwError(kTQExecErrorExportBadPalette);
        t_palette.kind = 3;
        t_palette.colors = t_colors.data();
        t_palette.colorCount = uint32_t(t_colors.size());
        t_palette.requested = t_palette.colorCount;
    }

    TQSnapshotExport t_destination;
    // Keeps pointers to the local palette and metadata, so it is valid only within this call. The
    // snapshot export reads its settings from here, while the image exports get the same values as
    // separate arguments.
    t_destination.format = m_format;
    t_destination.palette = &t_palette;
    t_destination.metadata = &t_metadata;
    if (m_path != nullptr)
    {
        TQStringRef t_path = nullptr, t_mask = nullptr;
        if (!ctxt.evalAsString(m_path, kTQExecErrorExportBadPath, t_path))
            return;
        if (ctxt.evalAsOptionalString(m_mask, kTQExecErrorExportBadPath, t_mask))
        {
            TQDataRef t_none = nullptr;
            t_destination.path = t_path;
            t_destination.mask_path = t_mask;
            if (snapshot)
                TQInterfaceExecExportSnapshot(ctxt, t_snapshot.request, t_destination, t_none);
            else
                TQInterfaceExecExportImageToFile(ctxt, t_object.object, m_format, &t_palette, t_metadata, t_path,
                                                 t_mask);
        }
        TQValueRelease(t_path);
        TQValueRelease(t_mask);
        return;
    }
    TQDataRef t_data = nullptr;
    if (snapshot)
        TQInterfaceExecExportSnapshot(ctxt, t_snapshot.request, t_destination, t_data);
    else
        TQInterfaceExecExportImageToData(ctxt, t_object.object, m_format, &t_palette, t_metadata, t_data);
    // No data means nothing to store, so the destination keeps its old content and no further
    // error is thrown here.
    if (t_data == nullptr)
        return;
    // Not null here, because the parser creates a destination whenever it does not read a path.
    if (!m_destination->set(ctxt, kTQPrepositionInto, t_data, true))
        ctxt.throwError(kTQExecErrorExportFailed);
    TQValueRelease(t_data);
}
