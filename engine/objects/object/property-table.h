// Property tables of the object classes and reading and writing a property
// by id, plain or keyed, with custom properties offered to getProp and
// setProp handlers first. The entry record and the typed fetch and store
// are in property-types.h.
#pragma once

#include "engine/objects/object/property-types.h"

#include <cstdint>

class TQObject;

// The first entry of the table, then of its parents, that matches the id,
// the effective form (entries without an effective pair match both) and the
// keyed form; chunk entries are never found. Null when none matches.
const TQPropertyInfo *TQPropertyTableFind(const TQPropertyTable *table, uint32_t property_id, bool effective,
                                          bool is_array);

// The chunk entry of a text range: at the line level (2) first when asked,
// else the character level (1), then the other. Null when neither exists.
const TQPropertyInfo *TQPropertyTableFindChunkProperty(const TQPropertyTable *table, uint32_t property_id,
                                                       bool effective, bool is_array, bool lines);

// The object's class chain, then its secondary table.
const TQPropertyInfo *TQObjectFindProperty(TQObject *object, uint32_t property_id, bool effective,
                                           bool is_array);

// Empty and parentless: the hook a secondary lookup consults.
extern const TQPropertyTable kTQSharedPropertyTable;
// The base class table, whose entries are in object-properties.cpp.
extern const TQPropertyTable kTQObjectPropertyTable;

// ---- accessor thunks: one per shape, unpacking the target ----
//
// An entry's getter and setter have the fetch and store shapes of
// property-types.h; these forward to a class accessor of the plain
// (object, context, value), per-part (object, context, part id, value) or
// keyed (object, context, index, value) shape.

template <typename Class, typename T, void (Class::*Get)(TQExecContext &, T &)>
void TQPropertyThunkGet(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    (static_cast<Class *>(target.object)->*Get)(ctxt, *static_cast<T *>(r_native));
}

template <typename Class, typename T, void (Class::*Set)(TQExecContext &, const T &)>
void TQPropertyThunkSet(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (static_cast<Class *>(target.object)->*Set)(ctxt, *static_cast<const T *>(native));
}

template <typename Class, typename T, void (Class::*Get)(TQExecContext &, uint32_t, T &)>
void TQPropertyThunkGetPart(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    (static_cast<Class *>(target.object)->*Get)(ctxt, target.part_id, *static_cast<T *>(r_native));
}

template <typename Class, typename T, void (Class::*Set)(TQExecContext &, uint32_t, const T &)>
void TQPropertyThunkSetPart(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (static_cast<Class *>(target.object)->*Set)(ctxt, target.part_id, *static_cast<const T *>(native));
}

template <typename Class, typename T, void (Class::*Get)(TQExecContext &, TQNameRef, T &)>
void TQPropertyThunkGetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    (static_cast<Class *>(target.object)->*Get)(ctxt, target.index, *static_cast<T *>(r_native));
}

template <typename Class, typename T, void (Class::*Set)(TQExecContext &, TQNameRef, const T &)>
void TQPropertyThunkSetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (static_cast<Class *>(target.object)->*Set)(ctxt, target.index, *static_cast<const T *>(native));
}

// Optional values: null is "no value".
template <typename Class, typename T, void (Class::*Get)(TQExecContext &, T *&)>
void TQPropertyThunkGetOptional(TQExecContext &ctxt, const TQPropertyTarget &target, void *&x_native)
{
    T *t_value = static_cast<T *>(x_native);
    (static_cast<Class *>(target.object)->*Get)(ctxt, t_value);
    x_native = t_value;
}

template <typename Class, typename T, void (Class::*Set)(TQExecContext &, const T *)>
void TQPropertyThunkSetOptional(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (static_cast<Class *>(target.object)->*Set)(ctxt, static_cast<const T *>(native));
}

// Virtual property setters of the base: the context and the value; the
// visibility and enabling setters also take the part id.
template <typename T, void (TQObject::*Set)(TQExecContext &, const T &)>
void TQPropertyThunkVirtualSet(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (target.object->*Set)(ctxt, *static_cast<const T *>(native));
}

template <typename T, void (TQObject::*Set)(TQExecContext &, uint32_t, const T &)>
void TQPropertyThunkVirtualSetPart(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (target.object->*Set)(ctxt, target.part_id, *static_cast<const T *>(native));
}

// Theme query answers.
constexpr uint32_t kTQThemeStateDisabled = 0x1;
constexpr uint32_t kTQThemeStateHover = 0x4;
constexpr uint32_t kTQThemeStatePressed = 0x8;
constexpr uint32_t kTQThemeStateHilited = 0x100;
constexpr uint32_t kTQThemeStateFocused = 0x200;
constexpr uint32_t kTQThemeStateLegacy = 0x80000000u;

// Themes of an object and its owners; 0 inherits.
constexpr uint32_t kTQThemeNative = 1;
constexpr uint32_t kTQThemeLegacy = 2;

// What the theme state asks of the stack and card layers. They install
// their own; until then no object has a card, no stack is under the
// pointer and none has the focus. A null seam restores those answers.
struct TQPropertyThemeSeam
{
    // The card the object shows on (the current one), or null.
    TQObject *(*card_of)(TQObject *object);
    // The stack under the pointer, or null.
    TQObject *(*mouse_stack)();
    TQObject *(*current_card)(TQObject *stack);
    void (*mouse_position)(int16_t &r_x, int16_t &r_y);
    // The card's mouse-focused control, or null.
    TQObject *(*mouse_focus)(TQObject *card);
    bool (*stack_has_focus)(TQObject *stack);
};

void TQPropertyThemeSetSeam(const TQPropertyThemeSeam *seam);
[[nodiscard]] bool TQPropertyThemeSeamIsInstalled();
const TQPropertyThemeSeam &TQPropertyThemeGetSeam();
