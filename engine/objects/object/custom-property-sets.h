// The named custom property sets of an object: a list whose first node is the
// current set, each set an array from property names to values. The empty
// name marks the unnamed set.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

// Record tag of a set record that follows an object in a stack file.
constexpr uint8_t kTQCustomPropertySetRecordTag = 24;

struct TQCustomPropertySet
{
    TQCustomPropertySet *next = nullptr;
    TQNameRef name = nullptr;
    // Mutable once made; none until the first store or load.
    TQArrayRef array = nullptr;

    TQCustomPropertySet() = default;
    TQCustomPropertySet(const TQCustomPropertySet &) = delete;
    TQCustomPropertySet &operator=(const TQCustomPropertySet &) = delete;
    ~TQCustomPropertySet();

    // The set retains the name; null when memory runs out.
    static TQCustomPropertySet *create(TQNameRef name);
    // The set takes over the caller's reference to the name (also when the
    // set cannot be made: the name is released then).
    static TQCustomPropertySet *createTakingName(TQNameRef name);
    // The name shared, the array a mutable copy; not linked.
    static TQCustomPropertySet *createCopy(const TQCustomPropertySet &source);

    // Keys compare exactly only under the context's caseSensitive option.
    bool fetch(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value);
    bool store(TQExecContext &ctxt, TQNameRef key, TQValueRef value);
    // The keys, one a line.
    bool listKeys(TQStringRef &r_text);
    // Keeps the values of the listed keys (caselessly), gives new keys the
    // empty string and drops the rest.
    bool setKeys(TQStringRef text);
    bool clear();
    bool copyArray(TQArrayRef &r_array);
    bool setArray(TQArrayRef array);
    // Makes the array when there is none.
    bool ensureArray();
};

// True when some set holds a value that is an array (old files keep those in
// the extended block).
bool TQCustomPropertySetsNeedExtendedBlock(const TQObject *object);
// The bytes of the extended block's section, without its closing index.
uint32_t TQCustomPropertySetsMeasureExtended(const TQObject *object);
