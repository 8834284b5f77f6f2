// The steps that resolve an object reference one level at a time: cards of
// a stack, groups and controls of a card or group, the menu bar, and the
// contexts a card level starts from. Each takes the object reached so far
// with its part id (the card a shared control is seen through, or 0) and
// yields the next one, or records its error and leaves the result alone.
#pragma once

#include "engine/objects/object/chunk-objects.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// ---- cards (the object so far is a stack) ----
void TQReferenceCurrentCard(TQExecContext &ctxt, TQObject *object, uint32_t part_id, TQObjectPart &r_result);
void TQReferenceCardById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked, uint32_t id,
                         TQObjectPart &r_result);
// "window" (exactly) names the current card.
void TQReferenceCardByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked, TQStringRef name,
                           TQObjectPart &r_result);
// Kind 9 is the card one step back in the recent cards.
void TQReferenceCardOfBackgroundByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked,
                                          uint32_t kind, TQObjectPart &r_result);
void TQReferenceCardOfBackgroundById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked,
                                     uint32_t id, TQObjectPart &r_result);
void TQReferenceCardOfBackgroundByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked,
                                       TQStringRef name, TQObjectPart &r_result);

// ---- groups (87) ----
void TQReferenceGroupOfCardByOrdinal(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                     uint32_t kind, TQObjectPart &r_result);
void TQReferenceGroupOfCardById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                uint32_t id, TQObjectPart &r_result);
void TQReferenceGroupOfCardByName(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                  TQStringRef name, TQObjectPart &r_result);
void TQReferenceGroupOfCardOrStackById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                       uint32_t id, TQObjectPart &r_result);
void TQReferenceGroupOfGroupByOrdinal(TQExecContext &ctxt, TQObject *group, uint32_t part_id, uint32_t kind,
                                      TQObjectPart &r_result);
void TQReferenceGroupOfGroupById(TQExecContext &ctxt, TQObject *group, uint32_t part_id, uint32_t id,
                                 TQObjectPart &r_result);
void TQReferenceGroupOfGroupByName(TQExecContext &ctxt, TQObject *group, uint32_t part_id, TQStringRef name,
                                   TQObjectPart &r_result);
// The current menu-bar group: the default stack's, else the global one.
void TQReferenceMenubar(TQExecContext &ctxt, TQObjectPart &r_result);

// ---- controls of any type (89) ----
void TQReferenceControlOfCardByOrdinal(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                       uint32_t part_type, uint32_t kind, TQObjectPart &r_result);
void TQReferenceControlOfCardById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                  uint32_t part_type, uint32_t id, TQObjectPart &r_result);
void TQReferenceControlOfCardOrStackById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                         uint32_t part_type, uint32_t id, TQObjectPart &r_result);
void TQReferenceControlOfCardByName(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                    uint32_t part_type, TQStringRef name, TQObjectPart &r_result);
void TQReferenceControlOfGroupByOrdinal(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                        uint32_t kind, TQObjectPart &r_result);
void TQReferenceControlOfGroupById(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                   uint32_t id, TQObjectPart &r_result);
void TQReferenceControlOfGroupByName(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                     TQStringRef name, TQObjectPart &r_result);

// ---- contexts ----
// A stack yields itself, anything else its stack; null when there is none.
void TQReferenceStackOfObject(TQObject *object, uint32_t part_id, TQObjectPart &r_result);
// A group yields its stack with the group as background filter; a card its
// stack with part id 0; anything else itself.
void TQReferenceCardContext(TQObject *object, uint32_t part_id, TQObjectPart &r_result);

// ---- text of an object, for a chunk of it ----
struct TQReferenceTextMark
{
    TQStringRef text = nullptr;  // owned
    uindex_t start = 0;
    uindex_t finish = 0;
    bool changed = false;
};
// The "text" of buttons, fields, images and clips; 94 for anything else.
void TQReferenceMarkObjectText(TQExecContext &ctxt, TQObject *object, uint32_t part_id, TQReferenceTextMark &r_mark);

// An image (type 54) by id or name relative to an object: the stacks of
// the object's owners' behaviours, then its own stack. "it" becomes the
// image's long id, or empty when none is found.
void TQReferenceResolveImageById(TQExecContext &ctxt, TQObject *object, uint32_t id);
void TQReferenceResolveImageByName(TQExecContext &ctxt, TQObject *object, TQStringRef name);
