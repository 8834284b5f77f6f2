// The canvas module's simplest value types: rectangles, points and colours.
// Each is an immutable custom value, interned so that equal values are
// normally one reference. Natives follow the built-in modules' conventions:
// in arguments lent, out and in-out slots filled only on success, failures
// as the pending error.
#pragma once

#include "graphics/geometry.h"

#include "foundation/properlist.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

extern TQTypeInfoRef kTQCanvasRectangleTypeInfo;
extern TQTypeInfoRef kTQCanvasPointTypeInfo;
extern TQTypeInfoRef kTQCanvasColorTypeInfo;
extern TQTypeInfoRef kTQCanvasRectangleListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasPointListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasColorListFormatErrorTypeInfo;

// The types are made on first use, so the natives work before the module's
// own initialiser exists; false with the failure pending.
[[nodiscard]] bool TQCanvasGeometryTypesEnsure();
void TQCanvasGeometryTypesFinalize();

TQTypeInfoRef TQCanvasRectangleTypeInfo();
TQTypeInfoRef TQCanvasPointTypeInfo();
TQTypeInfoRef TQCanvasColorTypeInfo();

// ---- internal constructors and accessors ----
[[nodiscard]] bool TQCanvasRectangleCreateWithRect(const TQGRectangle &rect, TQValueRef &r_rectangle);
TQGRectangle TQCanvasRectangleGetRect(TQValueRef rectangle);
// The rectangle as a new value into an out slot; when it cannot be made the
// slot stays empty and nothing is thrown, as the measuring natives answer.
void TQCanvasRectangleOutput(const TQGRectangle &rect, TQValueRef *r_rectangle);
[[nodiscard]] bool TQCanvasPointCreateWithPoint(const TQGPoint &point, TQValueRef &r_point);
TQGPoint TQCanvasPointGetPoint(TQValueRef point);
[[nodiscard]] bool TQCanvasColorCreateWithRGBA(float red, float green, float blue, float alpha, TQValueRef &r_color);
uint32_t TQCanvasColorGetARGB(TQValueRef color);

// Element index of the list as a double: a number, or a foreign value whose
// type conforms to numbers; false (nothing pending) for anything else.
[[nodiscard]] bool TQCanvasListFetchNumber(TQProperListRef list, uindex_t index, double &r_number);
// Always false: the module error of that type, with no info.
bool TQCanvasThrowError(TQTypeInfoRef error_type);

// The copy operation of every immutable canvas type: the same value.
bool TQCanvasValueCopyImmutable(TQValueRef value, bool release, TQValueRef &r_copy);
// The describe operation of the types that have no description: no text,
// and failure without an error.
bool TQCanvasValueDescribeNothing(TQValueRef value, TQStringRef &r_description);
// Hands the new value (a reference the caller gives away) to the in-out
// slot; the old one goes only when it differs, so an unchanged slot keeps
// its very reference.
void TQCanvasValueStoreInOut(TQValueRef value, TQValueRef *x_slot);
// One of the module's named error types, made when its global is still null.
struct TQCanvasErrorTypeSpec
{
    TQTypeInfoRef *global;
    const char *name;
    const char *message;
};
[[nodiscard]] bool TQCanvasErrorTypesCreate(const TQCanvasErrorTypeSpec *specs, size_t count);

// Making and replacing the module's immutable values.
// A new interned value of the type whose body is a copy of size bytes of
// body; retain, when given, takes the references the copied body holds (its
// destroy operation gives them back).
[[nodiscard]] bool TQCanvasValueCreate(TQTypeInfoRef type, const void *body, size_t size, void (*retain)(void *body),
                                       TQValueRef &r_value);
// Exactly count numbers of the list, as floats; false (nothing pending) when
// it has another length or an element is no number.
[[nodiscard]] bool TQCanvasListFetchFloats(TQProperListRef list, size_t count, float *r_floats);

// ---- natives ----
void TQCanvasRectangleMakeWithLTRB(float p_left, float p_top, float p_right, float p_bottom, TQValueRef *r_rectangle);
void TQCanvasRectangleMakeWithList(TQProperListRef p_list, TQValueRef *r_rectangle);
void TQCanvasRectangleGetLeft(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleGetTop(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleGetRight(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleGetBottom(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleGetWidth(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleGetHeight(TQValueRef p_rectangle, float *r_value);
void TQCanvasRectangleSetLeft(float p_value, TQValueRef *x_rectangle);
void TQCanvasRectangleSetTop(float p_value, TQValueRef *x_rectangle);
void TQCanvasRectangleSetRight(float p_value, TQValueRef *x_rectangle);
void TQCanvasRectangleSetBottom(float p_value, TQValueRef *x_rectangle);
void TQCanvasRectangleSetWidth(float p_value, TQValueRef *x_rectangle);
void TQCanvasRectangleSetHeight(float p_value, TQValueRef *x_rectangle);
void TQCanvasPointMake(float p_x, float p_y, TQValueRef *r_point);
void TQCanvasPointMakeWithList(TQProperListRef p_list, TQValueRef *r_point);
void TQCanvasPointGetX(TQValueRef p_point, float *r_value);
void TQCanvasPointGetY(TQValueRef p_point, float *r_value);
void TQCanvasPointSetX(float p_value, TQValueRef *x_point);
void TQCanvasPointSetY(float p_value, TQValueRef *x_point);
void TQCanvasColorMakeRGBA(float p_red, float p_green, float p_blue, float p_alpha, TQValueRef *r_color);
void TQCanvasColorMakeWithList(TQProperListRef p_list, TQValueRef *r_color);
void TQCanvasColorGetRed(TQValueRef p_color, float *r_value);
void TQCanvasColorGetGreen(TQValueRef p_color, float *r_value);
void TQCanvasColorGetBlue(TQValueRef p_color, float *r_value);
void TQCanvasColorGetAlpha(TQValueRef p_color, float *r_value);
void TQCanvasColorSetRed(float p_value, TQValueRef *x_color);
void TQCanvasColorSetGreen(float p_value, TQValueRef *x_color);
void TQCanvasColorSetBlue(float p_value, TQValueRef *x_color);
void TQCanvasColorSetAlpha(float p_value, TQValueRef *x_color);
