// Objects as bytes for the clipboard, drag and drop and the copy command: a
// pickle is one or more blocks, each a stack-file header, a big-endian length
// and the object's record form (a legacy block holds the 2700, 5500 and 7000
// forms of one object one after another).
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;
class TQObject;
class TQStack;

struct TQObjectPickleContext;

// Null out of memory. A legacy context writes objects that every format
// holds as legacy blocks, so that older engines can paste them.
TQObjectPickleContext *TQObjectPickleBegin(bool legacy);
// Appends one block for the object; part is the id of the card whose
// per-card data is written, or 0. A failure is remembered for the end.
void TQObjectPickleAddObject(TQObjectPickleContext *context, TQObject *object, uint32_t part);
// The bytes as data when nothing failed (nothing added is no failure: the
// data is then empty). Frees the context in every case.
[[nodiscard]] bool TQObjectPickleEnd(TQObjectPickleContext *context, TQDataRef &r_data);
// One current block for one object.
[[nodiscard]] bool TQObjectPickleSingle(TQObject *object, uint32_t part, TQDataRef &r_data);

// The objects of the pickle as a ring in block order, or null when the data
// is empty or anything in it is malformed (then nothing read is left). The
// objects belong to no stack yet: the caller pastes them or frees them with
// TQObjectPickleFreeObjects. Per-card data is keyed to the destination's
// current card (a card keeps its own).
TQObject *TQObjectUnpickle(TQDataRef data, TQStack *destination);
// One record form (character-set flag, font table, record, a card's
// controls, end byte) at the version; null on any failure.
TQObject *TQObjectCreateFromRecord(TQFileHandle *handle, uint32_t version, TQStack *destination);
// Destroys every object of a ring that unpickling made.
void TQObjectPickleFreeObjects(TQObject *&x_ring);
