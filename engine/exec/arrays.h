// Array operations of the script language: split and combine, the set
// operations, keys, extents and matrices, and arrayEncode/arrayDecode. None
// changes its operands; each failure sets the context's status to error,
// recording a code where the language has one for it.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// ---- split and combine ----

// Elements ordered by key text (code units), each "key" key_delimiter "value"
// when a key delimiter is given.
void TQArraysExecCombine(TQExecContext &ctxt, TQArrayRef array, TQStringRef element_delimiter,
                         TQStringRef key_delimiter, TQStringRef &r_string);
void TQArraysExecCombineByRow(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string);
// Columns keyed by consecutive positive integers into rows; keys that are not
// consecutive give empty text.
void TQArraysExecCombineByColumn(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string);
void TQArraysExecCombineAsSet(TQExecContext &ctxt, TQArrayRef array, TQStringRef delimiter, TQStringRef &r_string);
void TQArraysExecSplit(TQExecContext &ctxt, TQStringRef text, TQStringRef element_delimiter, TQStringRef key_delimiter,
                       TQArrayRef &r_array);
void TQArraysExecSplitByColumn(TQExecContext &ctxt, TQStringRef text, TQArrayRef &r_array);
void TQArraysExecSplitAsSet(TQExecContext &ctxt, TQStringRef text, TQStringRef delimiter, TQArrayRef &r_array);

// ---- set operations: any values in, a new value out ----
void TQArraysExecUnion(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
void TQArraysExecUnionRecursively(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
void TQArraysExecIntersect(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
void TQArraysExecIntersectRecursively(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
void TQArraysExecDifference(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
void TQArraysExecSymmetricDifference(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
// One pair of elements present on both sides.
[[nodiscard]] bool TQArraysUnionElements(TQExecContext &ctxt, TQValueRef left, TQValueRef right, TQValueRef &r_result);
[[nodiscard]] bool TQArraysIntersectElements(TQExecContext &ctxt, TQValueRef left, TQValueRef right,
                                             TQValueRef &r_result);

// ---- keys, extents and matrices ----

// The coordinates of a key such as "1,2"; at most kTQArrayKeyMaxDimensions.
constexpr uindex_t kTQArrayKeyMaxDimensions = 32;
struct TQArrayKeyTuple
{
    uindex_t count;
    int32_t values[kTQArrayKeyMaxDimensions];
};
// False when the key is no tuple (a piece that is not a number, or more
// dimensions than kept).
[[nodiscard]] bool TQArraysParseKeyTuple(TQNameRef key, TQArrayKeyTuple &r_tuple);
struct TQArrayExtents
{
    uindex_t count;
    int32_t minimum[kTQArrayKeyMaxDimensions];
    int32_t maximum[kTQArrayKeyMaxDimensions];
};
// False when the array has no extents (empty, or keys not all tuples of one
// dimension count).
[[nodiscard]] bool TQArraysComputeExtents(TQArrayRef array, TQArrayExtents &r_extents);
[[nodiscard]] bool TQArraysExtentsAsList(const TQArrayExtents &extents, TQStringRef &r_string);

// A dense row-major table of doubles with the absolute index of its first row
// and column. Sizes fit 32 bits: the table never has more cells than its
// array had elements.
struct TQMatrix
{
    int32_t rows;
    int32_t first_row;
    int32_t columns;
    int32_t first_column;
    double *values;
};
// False for an array that is not a complete two-dimensional table of numbers,
// or whose table cannot be allocated. Free with TQMatrixDestroy.
[[nodiscard]] bool TQMatrixCreateFromArray(TQExecContext &ctxt, TQArrayRef array, TQMatrix &r_matrix);
[[nodiscard]] bool TQMatrixCopyAsArray(const TQMatrix &matrix, TQArrayRef &r_array);
void TQMatrixDestroy(TQMatrix &x_matrix);

// Keys as lines, in iteration order.
void TQArraysEvalKeys(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string);
// "min,max" per dimension, one line each; empty text when there are none.
void TQArraysEvalExtents(TQExecContext &ctxt, TQArrayRef array, TQStringRef &r_string);
// kTQExecErrorMatrixMultiplyMismatch when the operands are no matching
// matrices.
void TQArraysEvalMatrixMultiply(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
// kTQExecErrorVectorDotProductMismatch for an element that is no number or a
// key the right lacks.
void TQArraysEvalVectorDotProduct(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, double &r_result);
// kTQExecErrorTransposeNotRectangular when the array is no complete
// two-dimensional table.
void TQArraysEvalTranspose(TQExecContext &ctxt, TQArrayRef array, TQArrayRef &r_array);
// An empty array is no array here.
void TQArraysEvalIsAnArray(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQArraysEvalIsNotAnArray(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQArraysEvalIsAmongTheKeysOf(TQExecContext &ctxt, TQNameRef key, TQArrayRef array, bool &r_result);
void TQArraysEvalIsNotAmongTheKeysOf(TQExecContext &ctxt, TQNameRef key, TQArrayRef array, bool &r_result);

// ---- encoding ----

// Without a version, or one from 7.0 on, a 6 and one typed value; below 7.0
// a 5 and the stack-file typed array form. kTQExecErrorBadStackFileVersion for a
// version that is none.
void TQArraysEvalArrayEncode(TQExecContext &ctxt, TQArrayRef array, TQStringRef version, TQDataRef &r_data);
// The value encoded, whatever its kind; failure for data that is no encoding.
void TQArraysEvalArrayDecode(TQExecContext &ctxt, TQDataRef data, TQValueRef &r_value);
