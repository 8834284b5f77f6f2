// Named sets of an object's custom properties: a list owned by the object,
// its first node the current set. The stored forms come with stack files.
#pragma once

#include "foundation/value.h"

class TQExecContext;

struct TQCustomPropertySet
{
    TQCustomPropertySet *next = nullptr;
    // Retained; the empty name marks the unnamed set.
    TQNameRef name = nullptr;
    // Mutable; null until the first store (reads as the empty array).
    TQArrayRef array = nullptr;

    // Retains the name. Null out of memory.
    static TQCustomPropertySet *create(TQNameRef name);
    // Name shared, array copied mutably; null out of memory.
    static TQCustomPropertySet *createCopy(const TQCustomPropertySet &source);
    ~TQCustomPropertySet();

    // Keys compare as the context's caseSensitive says. Fetch answers false
    // when the key is absent; r_value is borrowed.
    bool fetch(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value);
    bool store(TQExecContext &ctxt, TQNameRef key, TQValueRef value);
    // The keys joined by line feeds.
    bool listKeys(TQStringRef &r_text);
    // Keeps the listed keys (caseless) with their values, the empty string
    // for new ones; drops the others.
    bool setKeys(TQStringRef text);
    bool clear();
    bool copyArray(TQArrayRef &r_array);
    bool setArray(TQArrayRef array);
};

// A copy of the whole list in order; out of memory it holds the sets copied
// so far.
TQCustomPropertySet *TQCustomPropertySetsCopy(const TQCustomPropertySet *list);
void TQCustomPropertySetsFree(TQCustomPropertySet *list);
