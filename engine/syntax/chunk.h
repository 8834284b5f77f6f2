// Chunk expressions: 'word 2 of line 3 of x', 'button 2 of card 3 of stack
// "Main"', 'char 1 to 5 of field 1'. A chunk node names an object, a piece of
// text within a source, or both; it is read, changed (put into, before or
// after; deleted) and counted here.
#pragma once

#include "engine/exec/text-chunks.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/expression.h"
#include "foundation/editable-text.h"
#include "foundation/properlist.h"

#include <cstdint>

class TQObject;
class TQVariable;
struct TQTextCursor;
struct TQObjectTextRange;

// Source kinds.
constexpr uint32_t kTQChunkKindObject = 0;
constexpr uint32_t kTQChunkKindDestination = 1;
constexpr uint32_t kTQChunkKindVariable = 2;
constexpr uint32_t kTQChunkKindExpression = 3;
constexpr uint32_t kTQChunkKindMe = 4;
constexpr uint32_t kTQChunkKindMenuObject = 5;
constexpr uint32_t kTQChunkKindTarget = 6;
// Templates: 7 button ... 18 stack, in the order of their function ids.
constexpr uint32_t kTQChunkKindTemplateCard = 8;
constexpr uint32_t kTQChunkKindTemplateGroup = 10;
constexpr uint32_t kTQChunkKindTemplateStack = 18;
constexpr uint32_t kTQChunkKindSelectedObject = 20;
constexpr uint32_t kTQChunkKindTemplateButton = 7;
constexpr uint32_t kTQChunkKindTemplateField = 9;
constexpr uint32_t kTQChunkKindTemplateImage = 11;
constexpr uint32_t kTQChunkKindTemplateGraphic = 12;
constexpr uint32_t kTQChunkKindTemplateEPS = 13;
constexpr uint32_t kTQChunkKindTemplateScrollbar = 14;
constexpr uint32_t kTQChunkKindTemplateAudioClip = 15;
constexpr uint32_t kTQChunkKindTemplateVideoClip = 16;
constexpr uint32_t kTQChunkKindTemplatePlayer = 17;
constexpr uint32_t kTQChunkKindTopStack = 22;
constexpr uint32_t kTQChunkKindClickStack = 23;
constexpr uint32_t kTQChunkKindMouseStack = 24;
constexpr uint32_t kTQChunkKindFunction = 25;
constexpr uint32_t kTQChunkKindOwner = 26;
constexpr uint32_t kTQChunkKindThisMe = 27;

// Part modes: none given, the selector words 9-25, and these.
constexpr uint32_t kTQChunkModeNone = 0;
constexpr uint32_t kTQChunkModeId = 27;
constexpr uint32_t kTQChunkModeExpression = 28;
constexpr uint32_t kTQChunkModeRange = 29;

// Put prepositions: the put modes of object.h.
constexpr uint32_t kTQPrepositionAfter = kTQPutModeAfter;
constexpr uint32_t kTQPrepositionBefore = kTQPutModeBefore;
constexpr uint32_t kTQPrepositionInto = kTQPutModeInto;

// The eleven text chunk types, in the order they apply (line ... byte).
constexpr uint32_t kTQChunkTextTypeCount = 11;

class TQChunkPart
{
public:
    TQChunkPart() = default;
    TQChunkPart(const TQChunkPart &) = delete;
    TQChunkPart &operator=(const TQChunkPart &) = delete;
    ~TQChunkPart();

    uint32_t mode = kTQChunkModeNone;
    uint32_t type = 0;
    // 45 or 46 for 'background button 1' and 'card field 1'.
    uint32_t layer = 0;
    TQExpression *start = nullptr;
    TQExpression *end = nullptr;
    TQChunkPart *next = nullptr;
};

class TQChunk;

// The text parts one evaluation applies: the node's own, with those of an
// object reference read from text merged in. The node itself never changes,
// so a loop or a second call sees its own parts again.
struct TQChunkTextParts
{
    TQChunkTextParts() = default;
    TQChunkTextParts(const TQChunkTextParts &) = delete;
    TQChunkTextParts &operator=(const TQChunkTextParts &) = delete;
    ~TQChunkTextParts();

    bool any() const;
    // Line 61 ... byte 71.
    const TQChunkPart *get(uint32_t type) const { return parts[type - 61]; }

    const TQChunkPart *parts[kTQChunkTextTypeCount] = {};
    // Set when a reference read from text gave parts.
    bool taken_over = false;
    // The chunk read from that text, whose parts are lent; owned.
    TQChunk *reference = nullptr;
};

// A marked chunk of a variable, ready for a put.
struct TQChunkContainerReference
{
    TQVariableReference *container = nullptr;
    uint32_t chunk_type = 0;
    TQTextMark mark;
};

class TQChunk : public TQExpression
{
public:
    explicit TQChunk(uint32_t kind);
    ~TQChunk() override;

    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    TQVariableReference *getRootVariable() override;

    // The object the chunk names (null: none, or an error was recorded). With
    // the allowance a variable or expression source is read as an object
    // reference; its text parts go into x_parts when given.
    void getObject(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance, TQChunkTextParts *x_parts = nullptr);
    bool getObjectChecked(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance);
    bool getObjectAndPartId(TQExecContext &ctxt, TQObject *&r_object, uint32_t &r_part_id, bool allowance);
    // An object whose property is asked: kTQExecErrorChunkNoObject when none,
    // kTQExecErrorChunkNamesText when the chunk
    // names text, both at the chunk's own position.
    bool getObjectForProperty(TQExecContext &ctxt, TQObjectPart &r_object);

    uint32_t getTextChunkType() const;
    bool isTextChunk() const;
    bool hasTextParts() const { return has_text_parts; }
    bool isLineChunk() const;
    bool isPlainContainer() const;
    // The variable a chunk naming a whole plain variable names, else null.
    TQVariable *wholeVariable(TQExecContext &ctxt);
    bool isContainerTextChunk() const;

    // Narrowing the mark (which holds the whole value) by the text parts;
    // the cursor as markTextForChange takes it.
    bool markText(TQExecContext &ctxt, const TQChunkTextParts &parts, TQTextMark &x_mark,
                  const TQTextCursor *cursor = nullptr, TQTextCursor *r_cursor = nullptr);
    // For a change: extend makes missing lines and items; whole takes the
    // innermost chunk's delimiter with it.
    // With r_cursor, an outermost line or item part walks on from the cursor
    // (when given: it lies on the mark's text) and r_cursor tells where the
    // chunk found starts; its text stays null when that is not known.
    void markTextForChange(TQExecContext &ctxt, const TQChunkTextParts &parts, bool extend, bool whole,
                           TQTextMark &x_mark, const TQTextCursor *cursor = nullptr,
                           TQTextCursor *r_cursor = nullptr);
    bool markContainerChunk(TQExecContext &ctxt, bool whole, bool extend, TQChunkContainerReference &r_reference);

    // The range of the text of a field the chunk names, marked on a copy of
    // the field's text (which the mark holds until cleared); false when the
    // chunk names no field or the marks fail (an error recorded).
    bool evalFieldTextRange(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &r_mark);
    // The range of an object's text the chunk names for deleting; other
    // objects than fields and buttons give a range without text. False when
    // the chunk names no object or the marks fail (an error recorded).
    bool evalObjectTextRange(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &r_mark);

    // A property of the chunk's text range (a field's, or a button's), or
    // of its object when it names no text (chunk-properties.cpp).
    bool getTextProperty(TQExecContext &ctxt, uint32_t property_id, TQNameRef key, bool effective,
                         TQExecValue &r_value);
    bool setTextProperty(TQExecContext &ctxt, uint32_t property_id, TQNameRef key, bool effective,
                         TQExecValue &x_value);

    // Puts the value into (7), before (4) or after (1) the chunk.
    bool set(TQExecContext &ctxt, uint32_t preposition, TQValueRef value, bool binary);
    // A chunk of the text of a plain variable whose chunks are being walked
    // (it has a cursor), read without a copy of the text; false, nothing
    // evaluated, for any other chunk.
    bool readVariableText(TQExecContext &ctxt, const TQChunkTextParts &parts, TQExecValue &r_value, bool &r_ok);
    // A put into a chunk of a plain variable's text, made in place; false,
    // nothing done, when the text must be copied (other holders, padding,
    // bytes, an element of an array).
    bool putIntoVariableText(TQExecContext &ctxt, uint32_t preposition, TQValueRef value, bool &r_ok);
    // The same for a variable whose text is (or becomes) editable: its
    // outermost line or item part found through the text's delimiter
    // offsets, the parts inside it marked on a copy of that chunk alone.
    // False, nothing evaluated, for other chunks or texts.
    bool putIntoEditableText(TQExecContext &ctxt, TQVariable *variable, uint32_t preposition, TQValueRef value,
                             bool &r_ok);
    bool readEditableText(TQExecContext &ctxt, TQVariable *variable, const TQChunkTextParts &parts,
                          TQExecValue &r_value, bool &r_ok);
    // Chunks first to last (from 1, in order) of the outer type in an
    // editable text, then the parts inside them: r_range of the text, or
    // x_mark when they were marked on a copy of the outer chunk. A change
    // pads as a put does: r_missing outer delimiters, r_items_missing of
    // r_item_unit, go before what is put.
    bool locateInEditableText(TQExecContext &ctxt, TQEditableTextRef text, unichar_t unit, int32_t first,
                              int32_t last, bool for_change, TQRange &r_range, uindex_t &r_missing,
                              uindex_t &r_items_missing, unichar_t &r_item_unit, TQTextMark &x_mark);
    // The text parts as an editable text takes them (see editable_shape);
    // false when it cannot.
    bool editableShape(uint32_t &r_outer_type, const TQChunkPart *&r_item, bool &r_other_inner);
    bool setFromExecValue(TQExecContext &ctxt, uint32_t preposition, TQExecValue &x_value, bool binary);
    // What "delete" does to a chunk of a variable: it goes with its delimiter.
    bool deleteText(TQExecContext &ctxt);
    // The keys the element parts name, outermost first: an array gives its
    // elements as further keys.
    bool evalElementPath(TQExecContext &ctxt, TQProperListRef &r_path);
    // The number of chunks of a type (61-72, or an object type) in the chunk;
    // controls on a card count within the layer (45, 46, or 0 for both).
    bool count(TQExecContext &ctxt, uint32_t chunk_type, uindex_t &r_count, uint32_t layer = 0);

    void initTextParts(TQChunkTextParts &r_parts) const;
    // The text of a field, button or clip is marked; deleting takes each
    // chunk's delimiter with it instead of padding missing lines.
    bool rangeOfObjectText(TQExecContext &ctxt, const TQChunkTextParts &parts, const TQObjectPart &object,
                           TQObjectTextRange &r_range, TQTextMark &r_mark, bool deleting = false);
    // Whole lines of a field, a line number or range the only text part:
    // the field finds them among its paragraphs without a copy of its text
    // (the range's text stays null then). False, nothing evaluated, for any
    // other chunk; else whether the range was found in r_ok.
    bool rangeOfFieldLines(TQExecContext &ctxt, const TQChunkTextParts &parts, const TQObjectPart &object,
                           TQObjectTextRange &r_range, TQTextMark &r_mark, bool &r_ok);
    // Whole lines of a field read: the line part is taken (the value is the
    // lines) and the field gives them from its paragraphs when it can.
    // False, nothing evaluated, for any other chunk; else whether the read
    // succeeded in r_ok.
    bool readFieldLines(TQExecContext &ctxt, TQChunkTextParts &x_parts, const TQObjectPart &object,
                        TQExecValue &r_value, bool &r_ok);
    // The line part of a chunk of whole lines of a field, under the return
    // line delimiter, by number; null for any other.
    const TQChunkPart *fieldLinesPart(TQExecContext &ctxt, const TQChunkTextParts &parts,
                                      const TQObjectPart &object) const;
    // The mark narrowed to chunks first to last of the type, as a read does.
    bool narrowMark(TQExecContext &ctxt, uint32_t type, int32_t first, int32_t last, TQTextMark &x_mark);
    // The range from a mark on the field's text; kTQExecErrorChunkMarkFailed
    // when marking failed.
    bool finishFieldMark(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &x_mark);

    TQChunkPart *url = nullptr;
    TQChunkPart *stacks = nullptr;
    TQChunkPart *background = nullptr;
    TQChunkPart *card = nullptr;
    TQChunkPart *groups = nullptr;
    TQChunkPart *controls = nullptr;
    TQChunkPart *elements = nullptr;
    TQChunkPart *text_parts[kTQChunkTextTypeCount] = {};
    // Set with the first text part: the question is asked of every put and property.
    bool has_text_parts = false;
    // How a put into an editable text takes the text parts, worked out on
    // the first: 0 not yet, 1 it cannot, 2 it can.
    uint8_t editable_shape = 0;
    uint8_t editable_outer_type = 0;
    bool editable_other_inner = false;
    const TQChunkPart *editable_item = nullptr;
    TQExpression *source = nullptr;
    TQVariableReference *container = nullptr;
    TQObjectHandle *me_object = nullptr;
    uint32_t kind;
    uint32_t function_id = 0;
    // Bit 0: "marked" was written.
    uint8_t flags = 0;
    TQChunk *next = nullptr;

private:
    // The object the chunk's text parts lie in, with those parts; false with
    // an error recorded when it names none.
    bool getTextObject(TQExecContext &ctxt, TQChunkTextParts &r_parts, TQObjectPart &r_object);
    bool hasObjectParts() const;
    bool parseSource(TQScriptLexer &lexer, bool after_the = false);
    void resolveChain(TQExecContext &ctxt, TQObjectPart &x_object);
    void resolveCardAndControls(TQExecContext &ctxt, TQObjectPart &x_object);
    void resolveSpecial(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance);
    void resolveReference(TQExecContext &ctxt, TQObjectPart &r_object, TQChunkTextParts *x_parts);
    bool evalSource(TQExecContext &ctxt, TQChunkTextParts &x_parts, TQExecValue &r_value);
    bool partNumbers(TQExecContext &ctxt, const TQChunkPart &part, const TQTextMark &mark, int32_t &r_first,
                     int32_t &r_last, bool &r_empty);
};

// Destroys every chunk of a list joined through next; the head becomes null.
void TQChunkListDelete(TQChunk *&x_head);
