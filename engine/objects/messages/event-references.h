// The references queued events hold on stacks and objects: an event keeps
// the object pointer, and these answer whether that object still exists.
#pragma once

class TQObject;

void TQEventReferenceRetain(TQObject *object);
void TQEventReferenceRelease(TQObject *object);
[[nodiscard]] bool TQEventReferenceIsAlive(TQObject *object);
// Drops every reference still held.
void TQEventReferencesClear();
