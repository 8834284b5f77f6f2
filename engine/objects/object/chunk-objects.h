// The object half of chunk resolution: the sources a chunk can start from
// (the default stack, the mouse stack, the selected field ...), stacks by name
// or id, and the clip, background and card steps below a stack. Each step
// writes the object found or records its execution error and leaves the
// result empty.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQControl;
class TQObject;
class TQStack;

// A resolved object and the id of the card a shared control is meant for (0).
struct TQObjectPart
{
    TQObject *object = nullptr;
    uint32_t part_id = 0;
};

// Object sources: 92 when there is none (or it was deleted), else the object
// with part id 0.
void TQChunkGetSelectedObject(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetTopStack(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetClickStack(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetMouseStack(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetClickField(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetFoundField(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetSelectedField(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetSelectedImage(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetMouseControl(TQExecContext &ctxt, TQObjectPart &r_object);
// The stack under the pointer while it is still there, and the control
// under the pointer on its current card; null when there is none.
TQStack *TQGetLiveMouseStack();
TQControl *TQGetMouseControl();
void TQChunkGetFocusedObject(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetHelpStack(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetFirstStack(TQExecContext &ctxt, TQObjectPart &r_object);

// Stacks: 91 when none is found; the part id given stays in the result.
void TQChunkGetDefaultStack(TQExecContext &ctxt, TQObjectPart &r_object);
void TQChunkGetStackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                           TQObjectPart &r_object);
void TQChunkGetStackById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id, TQObjectPart &r_object);
void TQChunkGetSubstackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                              TQObjectPart &r_object);
void TQChunkGetSubstackById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                            TQObjectPart &r_object);

// Clips (89), backgrounds (87) and cards (88) of a stack; the ordinal forms
// take the chunk's selector word (8-25).
void TQChunkGetAudioClipByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                  TQObjectPart &r_object);
void TQChunkGetAudioClipById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                             TQObjectPart &r_object);
void TQChunkGetAudioClipByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                               TQObjectPart &r_object);
void TQChunkGetVideoClipByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                  TQObjectPart &r_object);
void TQChunkGetVideoClipById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                             TQObjectPart &r_object);
void TQChunkGetVideoClipByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                               TQObjectPart &r_object);
void TQChunkGetBackgroundByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                   TQObjectPart &r_object);
void TQChunkGetBackgroundById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                              TQObjectPart &r_object);
void TQChunkGetBackgroundByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                                TQObjectPart &r_object);
void TQChunkGetCardByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal, bool marked,
                             TQObjectPart &r_object);
void TQChunkGetCardById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id, bool marked,
                        TQObjectPart &r_object);
// 'this card' alone: the current card of the default stack.
void TQChunkGetThisCard(TQExecContext &ctxt, TQObjectPart &r_object);
// A number is an ordinal; "window" is the current card.
void TQChunkGetCardByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name, bool marked,
                          TQObjectPart &r_object);

// A background named before a card: its id restricts the card lookup that
// follows (the stack's background filter, cleared by the card steps) and the
// stack stays the result. Nothing is written or recorded when it is missing.
void TQChunkGetCardBackgroundByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                       TQObjectPart &x_object);
void TQChunkGetCardBackgroundById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                                  TQObjectPart &x_object);
void TQChunkGetCardBackgroundByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                                    TQObjectPart &x_object);

// The stack an object belongs to (the object itself for a stack); the part
// id stays.
void TQInterfaceFindStackOf(TQObject *object, uint32_t part_id, TQObjectPart &r_object);
// Where a card step starts from a card or group: a group gives its stack
// with the card lookup restricted to it as background; a card gives its
// stack with the part id cleared; anything else stays.
void TQInterfaceFindCardStart(TQObject *object, uint32_t part_id, TQObjectPart &r_object);

// Groups (87) and controls (89) on a card or inside a group. The layer is
// 45 background, 46 card or 0 both (cards only). By id, with stack_wide, an
// object not on the card is looked for among all objects of its stack.
// Control types are 49 (any) and 50-60; menus live in the menu bar.
void TQChunkGetGroupByOrdinal(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer,
                              uint32_t ordinal, TQObjectPart &r_object);
void TQChunkGetGroupById(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer, uint32_t id,
                         bool stack_wide, TQObjectPart &r_object);
void TQChunkGetGroupByName(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer, TQStringRef name,
                           TQObjectPart &r_object);
void TQChunkGetControlByOrdinal(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type,
                                uint32_t layer, uint32_t ordinal, TQObjectPart &r_object);
void TQChunkGetControlById(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type, uint32_t layer,
                           uint32_t id, bool stack_wide, TQObjectPart &r_object);
void TQChunkGetControlByName(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type, uint32_t layer,
                             TQStringRef name, TQObjectPart &r_object);
// The menu-bar group menus are found in: 87 when there is none.
void TQChunkGetMenuBar(TQExecContext &ctxt, TQObjectPart &r_object);
// The id of the card a control lies on (its stack's current card for a
// control the stack holds directly); 0 for anything else.
uint32_t TQChunkGetCardIdOf(TQObject *object);

// The objects of a type (41 substacks, 43/44 clips, 45 backgrounds, 46
// cards, 47 marked cards, 48 groups, 49-60 controls) in an object: a stack
// counts its cards and clips itself and the controls of its current card; a
// card its controls within the layer; a group its own controls (never
// itself).
void TQChunkCountObjects(TQExecContext &ctxt, TQObject *object, uint32_t type, uint32_t layer, uindex_t &r_count);

// Whether the text holds a stack (a stack file or a script-only stack).
bool TQInterfaceIsStackText(TQStringRef text);
