// The object half of chunk resolution: the sources a chunk can start from
// (the default stack, the mouse stack, the selected field ...), stacks by name
// or id, and the clip, background and card steps below a stack. Each step
// writes the object found or records its execution error and leaves the
// result empty.
#pragma once

#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;

constexpr uint16_t kTQExecErrorNoSuchBackground = 87;
constexpr uint16_t kTQExecErrorNoSuchCard = 88;
constexpr uint16_t kTQExecErrorNoSuchControl = 89;
constexpr uint16_t kTQExecErrorNoSuchStack = 91;
constexpr uint16_t kTQExecErrorNoSourceObject = 92;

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

// Whether the text holds a stack (a stack file or a script-only stack).
bool TQInterfaceIsStackText(TQStringRef text);
