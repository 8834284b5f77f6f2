// Sorting text items and key/value pairs: one key per item made before the
// sort (a key expression runs once per item), then a stable merge sort in
// either direction; the sort command's container and field forms.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQObject;
class TQStack;

constexpr uint32_t kTQSortTypeText = 7;
constexpr uint32_t kTQSortTypeBinary = 8;
constexpr uint32_t kTQSortTypeNumeric = 9;
constexpr uint32_t kTQSortTypeInternational = 10;
constexpr uint32_t kTQSortTypeDateTime = 11;
constexpr uint32_t kTQSortAscending = 12;
constexpr uint32_t kTQSortDescending = 13;
constexpr uint32_t kTQSortChunkItems = 64;

// The key numeric and dateTime sorts give what does not convert.
constexpr double kTQSortKeyLowest = -1.7976931348623157e308;

// A key and the item it orders: key is a string (text), data (binary,
// international) or none (numeric and dateTime use number). The pair owns
// its key; the item is the caller's.
struct TQSortValue
{
    TQValueRef key;
    double number;
    void *item;
};

// A new array of count retained items in sorted order (release with
// TQStringPiecesRelease). Nothing is made for a count of 0. False when memory
// runs out (the items are then unsorted, the output untouched).
[[nodiscard]] bool TQStringsSortItems(TQExecContext &ctxt, uint32_t direction, uint32_t type, TQStringRef *items,
                                      uindex_t count, TQExpression *key, TQStringRef *&r_items, uindex_t &r_count);

// The key of one item (the item itself, or the key expression with each set
// to it) into pairs[x_index], whose item becomes the given one; the index
// advances. Card and field sorts build their pairs with it.
void TQExecContextEvalSortKey(TQExecContext &ctxt, TQSortValue *pairs, uindex_t &x_index, uint32_t type,
                              TQValueRef item, void *item_tag, TQExpression *key);
// Stable; fewer than two pairs stay as they are. False when memory runs out.
[[nodiscard]] bool TQSortValueList(TQSortValue *pairs, uindex_t count, uint32_t direction, uint32_t type,
                                   uint32_t options);
// Releases the keys of count pairs.
void TQSortValueListClear(TQSortValue *pairs, uindex_t count);

// ---- the sort command's text operations ----

// The lines (or items for chunk type 64) of the text sorted; a trailing line
// end stays at the end. Empty text gives empty text; an empty delimiter gives
// nothing (false).
[[nodiscard]] bool TQExecSortTextChunks(TQExecContext &ctxt, TQStringRef text, uint32_t chunk_type,
                                        uint32_t direction, uint32_t type, TQExpression *key, TQStringRef &r_text);
// Sorts the text in place; kTQExecErrorSortCannotSort and the value unchanged
// when it cannot.
void TQInterfaceExecSortContainer(TQExecContext &ctxt, TQStringRef &x_text, uint32_t chunk_type, bool ascending,
                                  uint32_t type, TQExpression *key);
// 551 while fields and card order cannot sort themselves.
void TQInterfaceExecSortField(TQExecContext &ctxt, TQObject *field, uint32_t part, uint32_t chunk_type, bool ascending,
                              uint32_t type, TQExpression *key);
void TQInterfaceExecSortCardsOfStack(TQExecContext &ctxt, TQStack *stack, bool ascending, uint32_t type,
                                     TQExpression *key, bool marked_only);
