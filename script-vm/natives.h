// The natives of the built-in modules' standard families: plain C functions
// that the native table's shims call. in parameters come by value, out
// parameters as slots to fill, inout parameters as slots whose reference is
// replaced only on success; failures leave an error pending.
#pragma once

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/stream.h"
#include "foundation/string.h"

#include <cstdint>

// Throws the generic error with the reason; false.
bool TQNativeThrow(const char *reason);
// A chunk position the foundation's resolver refused throws "chunk index out
// of range"; the resolver's answer passes through.
bool TQNativeChunkResolved(bool resolved);

// Stores a new reference into an inout slot, releasing the old one.
template <typename T> void TQNativeReplace(T *x_slot, T value)
{
    // The slot takes over the caller's reference, as value is not retained here. Pass a reference
    // you own and do not release it afterwards; a borrowed one would later be released once too
    // often. Because the old reference goes first, a value that is the same object as the slot's
    // needs a reference of its own: with a count of 2 the release leaves 1, and that one is
    // stored. Compute the new value fully before the call, since the old one may be gone after it.
    TQValueRelease(*x_slot);
    *x_slot = value;
}

// com.kestrix.arithmetic
void TQArithmeticExecAddIntegerToInteger(int32_t p_value, int32_t *x_target);
// A double slot is simply overwritten, as is an int32_t slot. Only the number forms hold a
// reference that has to be released when the slot gets a new value.
void TQArithmeticExecAddRealToReal(double p_value, double *x_target);
// When this fails, x_target still holds the reference it had before, and the caller still owns it.
// A shim can therefore clean up its slots the same way on both paths.
void TQArithmeticExecAddNumberToNumber(TQNumberRef p_value, TQNumberRef *x_target);
// The evaluating forms take both operands by value and put the result in a separate slot, so no
// operand changes. They return nothing, so a caller learns of a failure from the pending error,
// not from the call.
void TQArithmeticEvalIntegerPlusInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealPlusReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberPlusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// For add and subtract the changing operand comes last; for multiply and divide it comes first.
// Mixing the two orders up in a shim that passes untyped addresses would not be noticed by the
// compiler.
void TQArithmeticExecSubtractIntegerFromInteger(int32_t p_value, int32_t *x_target);
void TQArithmeticExecSubtractRealFromReal(double p_value, double *x_target);
void TQArithmeticExecSubtractNumberFromNumber(TQNumberRef p_value, TQNumberRef *x_target);
// Both operands have the same type, so swapped arguments still compile. With 10 on the left and 3
// on the right, the difference is 7; swapped, it is -7.
void TQArithmeticEvalIntegerMinusInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealMinusReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberMinusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// The target comes first here, unlike in the add and subtract forms above.
void TQArithmeticExecMultiplyIntegerByInteger(int32_t *x_target, int32_t p_value);
void TQArithmeticExecMultiplyRealByReal(double *x_target, double p_value);
void TQArithmeticExecMultiplyNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value);
void TQArithmeticEvalIntegerTimesInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealTimesReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberTimesNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// The quotient goes back into an int32_t slot, so a fraction cannot survive: 7 divided by 2 has no
// way to come out as 3.5. Code that needs the fraction has to use the real or number form.
void TQArithmeticExecDivideIntegerByInteger(int32_t *x_target, int32_t p_value);
void TQArithmeticExecDivideRealByReal(double *x_target, double p_value);
void TQArithmeticExecDivideNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value);
// This has the same limit as the dividing statement: the result slot is an int32_t and holds whole
// numbers.
void TQArithmeticEvalIntegerOverInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealOverReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberOverNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// The mod and wrap families have the same signatures type by type, so binding one in place of the
// other compiles without a complaint. The left operand is the one being reduced, the right one the
// divisor.
void TQArithmeticEvalIntegerModInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealModReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberModNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticEvalIntegerWrapInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealWrapReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberWrapNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// The one-operand plus and minus forms share a signature for each type, so the name is the only
// thing that tells them apart when they are bound.
void TQArithmeticEvalPlusInteger(int32_t p_operand, int32_t *r_value);
void TQArithmeticEvalPlusReal(double p_operand, double *r_value);
void TQArithmeticEvalPlusNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// The int32_t range is not symmetric: -2147483648 has no positive counterpart, as the largest
// value is 2147483647. It is the one operand whose negation does not fit the result slot.
void TQArithmeticEvalMinusInteger(int32_t p_operand, int32_t *r_value);
void TQArithmeticEvalMinusReal(double p_operand, double *r_value);
void TQArithmeticEvalMinusNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// The comparisons deliver their answer through a bool slot. A false in the slot is an answer, not
// a sign of failure; failure is told by the pending error.
void TQArithmeticEvalIntegerIsGreaterThanInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsGreaterThanReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsGreaterThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
// For the ordered comparisons the operand order matters and the types do not protect it: 2 and 5
// give opposite answers when swapped.
void TQArithmeticEvalIntegerIsGreaterThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsGreaterThanOrEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsGreaterThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalIntegerIsLessThanInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsLessThanReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsLessThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalIntegerIsLessThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsLessThanOrEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsLessThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
// Equality has the operand types in its name once, the ordered comparisons twice. The shape of the
// parameters is the same.
void TQArithmeticEvalEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalNotEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalNotEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNotEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
// The formatting and parsing statements hand their result back as the return value, while their
// evaluating partners fill a slot. A shim must treat the two differently although both do the same
// conversion.
TQStringRef TQArithmeticExecFormatNumberAsString(TQNumberRef p_target);
void TQArithmeticEvalNumberFormattedAsString(TQNumberRef p_target, TQStringRef *r_value);
// The result is a reference, not a double, so the caller has to look at the pending error before
// using it as a number.
TQNumberRef TQArithmeticExecParseStringAsNumber(TQStringRef p_target);
void TQArithmeticEvalStringParsedAsNumber(TQStringRef p_target, TQNumberRef *r_value);
// Takes one list and gives back another; the list passed in is an in parameter and keeps its
// strings.
TQProperListRef TQArithmeticExecParseListOfStringAsListOfNumber(TQProperListRef p_target);
void TQArithmeticEvalListOfStringParsedAsListOfNumber(TQProperListRef p_target, TQProperListRef *r_value);

// com.kestrix.mathfoundation
void TQMathFoundationExecRoundRealToNearest(double *x_target);
// The slot is both operand and result: the rounded number takes the place of the old one. The
// evaluating forms below leave their operand alone and fill a second slot.
void TQMathFoundationExecRoundNumberToNearest(TQNumberRef *x_target);
void TQMathFoundationEvalRoundedRealToNearest(double p_target, double *r_value);
void TQMathFoundationEvalRoundedNumberToNearest(TQNumberRef p_target, TQNumberRef *r_value);
// The result stays a double rather than becoming an int32_t, so whole values beyond the int32_t
// range, such as 3000000000, can still be represented.
void TQMathFoundationEvalFloorReal(double p_operand, double *r_value);
void TQMathFoundationEvalFloorNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathFoundationEvalCeilingReal(double p_operand, double *r_value);
void TQMathFoundationEvalCeilingNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// There is no operand and no number form: a caller that wants a number object has to make one from
// the double.
void TQMathFoundationEvalPi(double *r_value);

// com.kestrix.math
void TQMathEvalRealToPowerOfReal(double p_left, double p_right, double *r_value);
// The left operand is the base and the right one the exponent, and swapping them compiles: 2 to
// the power of 3 is 8, but 3 to the power of 2 is 9.
void TQMathEvalNumberToPowerOfNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalBase10LogReal(double p_operand, double *r_value);
void TQMathEvalBase10LogNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalNaturalLogReal(double p_operand, double *r_value);
void TQMathEvalNaturalLogNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAsinReal(double p_operand, double *r_value);
void TQMathEvalAsinNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAcosReal(double p_operand, double *r_value);
void TQMathEvalAcosNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalExpReal(double p_operand, double *r_value);
void TQMathEvalExpNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalSinReal(double p_operand, double *r_value);
void TQMathEvalSinNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalCosReal(double p_operand, double *r_value);
void TQMathEvalCosNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalTanReal(double p_operand, double *r_value);
void TQMathEvalTanNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAtanReal(double p_operand, double *r_value);
void TQMathEvalAtanNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// The two-operand arc tangent is not symmetric, yet both operands are doubles and a swap goes
// unnoticed: atan2(1, 0) is half of pi, atan2(0, 1) is 0.
void TQMathEvalAtan2Real(double p_left, double p_right, double *r_value);
void TQMathEvalAtan2Number(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalSqrtReal(double p_operand, double *r_value);
void TQMathEvalSqrtNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// As with negation, -2147483648 is the operand to watch: its absolute value, 2147483648, is one
// more than an int32_t can hold.
void TQMathEvalAbsInteger(int32_t p_operand, int32_t *r_value);
void TQMathEvalAbsReal(double p_operand, double *r_value);
void TQMathEvalAbsNumber(TQNumberRef p_operand, TQNumberRef *r_value);
// An int32_t has no fraction to cut off; the integer form gives this operation the same three
// operand types as abs, min and max.
void TQMathEvalTruncInteger(int32_t p_operand, int32_t *r_value);
void TQMathEvalTruncReal(double p_operand, double *r_value);
void TQMathEvalTruncNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalMinInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQMathEvalMinReal(double p_left, double p_right, double *r_value);
void TQMathEvalMinNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalMaxInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQMathEvalMaxReal(double p_left, double p_right, double *r_value);
void TQMathEvalMaxNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
// Unlike the two-operand forms, the list forms have no integer or real variant: the result is a
// number reference. The element types are not visible in the signature, so the compiler cannot
// keep other values out of the list.
void TQMathEvalMinList(TQProperListRef p_valuelist, TQNumberRef *r_value);
void TQMathEvalMaxList(TQProperListRef p_valuelist, TQNumberRef *r_value);
void TQMathEvalRandomReal(double *r_value);
// The digits come as a string and the result as an int32_t, so "ff" with source base 16 stands for
// 255. A digit string for more than 2147483647 does not fit the slot.
void TQMathEvalConvertToBase10(TQStringRef p_operand, int32_t p_source, int32_t *r_value);
// The opposite direction: the integer comes first, then the base to write it in, and the digits
// come back as a string.
void TQMathEvalConvertFromBase10(int32_t p_operand, int32_t p_target, TQStringRef *r_value);
// Source and target base are both int32_t and stand side by side, source first. Swapping them
// compiles and reads the digits in the wrong base.
void TQMathEvalConvertBase(TQStringRef p_operand, int32_t p_source, int32_t p_target, TQStringRef *r_value);

// com.kestrix.list
void TQListEvalHeadOf(TQProperListRef p_target, TQValueRef *r_value);
// The slot is a plain value reference, the same as for the head, although a tail is made of
// several elements. A caller that goes on to use it as a list has to convert the type itself.
void TQListEvalTailOf(TQProperListRef p_target, TQValueRef *r_value);
// One native serves both ends, with p_isfront choosing between them. The value goes in as a single
// element, so pushing a list nests it; joining the elements of two lists is the job of the splice
// natives.
void TQListExecPushSingleElementOnto(TQValueRef p_value, bool p_isfront, TQProperListRef *x_target);
// This has two results: the popped element is returned, and the shortened list goes into x_source.
// The shim has to store both.
TQValueRef TQListExecPopElement(bool p_isfront, TQProperListRef *x_source);
void TQListEvalNumberOfElementsIn(TQProperListRef p_target, uint32_t *r_count);
// The needle comes first here but second in the list-in-list tests below. There both parameters
// are lists, so using this order for them would compile and ask the reverse question.
void TQListEvalIsAmongTheElementsOf(TQValueRef p_needle, TQProperListRef p_target, bool *r_result);
void TQListEvalContainsElements(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result);
void TQListEvalBeginsWith(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result);
void TQListEvalEndsWith(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result);
void TQListEvalIsEqualTo(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result);
void TQListEvalIsNotEqualTo(TQProperListRef p_target, TQProperListRef p_needle, bool *r_result);
// Positions are signed while counts are unsigned, so zero and negative positions arrive unchanged
// and are not turned into huge ones. A position that the resolver refuses ends in the chunk range
// error.
void TQListFetchElementOf(int32_t p_index, TQProperListRef p_target, TQValueRef *r_value);
// The same types as the fetch by element, but with list and index the other way round. Each shim
// must pass its arguments in the order of its own native.
void TQListFetchIndexOf(TQProperListRef p_target, int32_t p_index, TQValueRef *r_value);
void TQListStoreElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target);
// The list stands between value and index here, while the element form above puts it last.
void TQListStoreIndexOf(TQValueRef p_value, TQProperListRef *x_target, int32_t p_index);
// A range gives back a list, where a single position gives back a bare element. Start and finish
// have the same type, so a swap is not caught by the compiler.
void TQListFetchElementRangeOf(int32_t p_start, int32_t p_finish, TQProperListRef p_target, TQProperListRef *r_value);
// Takes any value, not a list: the whole range gives way to that one value. To put several
// elements in place of a range, use the splice form, whose source is a list.
void TQListStoreElementRangeOf(TQValueRef p_value, int32_t p_start, int32_t p_finish, TQProperListRef *x_target);
void TQListStoreBeforeElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target);
void TQListStoreAfterElementOf(TQValueRef p_value, int32_t p_index, TQProperListRef *x_target);
// The source list is an in parameter and stays as it was; only x_target gets a new reference.
void TQListSpliceIntoElementRangeOf(TQProperListRef p_source, int32_t p_start, int32_t p_finish, TQProperListRef *x_target);
void TQListSpliceIntoElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target);
void TQListSpliceBeforeElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target);
void TQListSpliceAfterElementOf(TQProperListRef p_source, int32_t p_index, TQProperListRef *x_target);
// With no index, the place is the list itself: the source goes in front of or behind all of its
// elements.
void TQListSpliceBefore(TQProperListRef p_source, TQProperListRef *x_target);
void TQListSpliceAfter(TQProperListRef p_source, TQProperListRef *x_target);
// Deleting gives nothing back. A caller that also wants the removed elements has to fetch them
// first, while the positions still apply.
void TQListExecDeleteElementRangeOf(int32_t p_start, int32_t p_finish, TQProperListRef *x_target);
void TQListExecDeleteElementOf(int32_t p_index, TQProperListRef *x_target);
void TQListExecDeleteFirstElementOf(TQProperListRef *x_target);
void TQListExecDeleteLastElementOf(TQProperListRef *x_target);
void TQListFetchFirstElementOf(TQProperListRef p_target, TQValueRef *r_value);
void TQListFetchLastElementOf(TQProperListRef p_target, TQValueRef *r_value);
void TQListStoreFirstElementOf(TQValueRef p_value, TQProperListRef *x_target);
void TQListStoreLastElementOf(TQValueRef p_value, TQProperListRef *x_target);
void TQListEvalEmpty(TQProperListRef *r_value);
// The position of the loop is kept between calls in the caller's void pointer slot. Each running
// loop needs a slot of its own; two nested loops over the same list that shared one would disturb
// each other's position.
bool TQListRepeatForEachElement(void **x_iterator, TQValueRef *r_iterand, TQProperListRef p_container);
// p_islast chooses between the last match and the first, so one native covers both searches. The
// needle is a single value here; the offset natives below look for a whole run of elements.
void TQListEvalIndexOfElement(bool p_islast, TQValueRef p_needle, TQProperListRef p_haystack, uint32_t *r_index);
// The after and before forms differ from each other only in name, as both take one signed position
// between needle and haystack. Binding the wrong one searches the other part of the list.
void TQListEvalIndexOfElementAfter(bool p_islast, TQValueRef p_needle, int32_t p_after, TQProperListRef p_haystack, uint32_t *r_index);
void TQListEvalIndexOfElementBefore(bool p_islast, TQValueRef p_needle, int32_t p_before, TQProperListRef p_haystack, uint32_t *r_index);
void TQListEvalOffsetOfList(bool p_islast, TQProperListRef p_needle, TQProperListRef p_haystack, uint32_t *r_index);
// Needle and haystack are both lists here, so the compiler does not notice a swap. The position
// between them keeps the order readable at the call.
void TQListEvalOffsetOfListAfter(bool p_islast, TQProperListRef p_needle, int32_t p_after, TQProperListRef p_haystack, uint32_t *r_index);
void TQListEvalOffsetOfListBefore(bool p_islast, TQProperListRef p_needle, int32_t p_before, TQProperListRef p_haystack, uint32_t *r_index);
void TQListEvalConcatenate(TQProperListRef p_left, TQProperListRef p_right, TQProperListRef *r_result);
// Works on the slot in place, unlike concatenation just above, which leaves both of its lists
// alone and fills a third slot.
void TQListExecReverseElementsOf(TQProperListRef *x_target);

// com.kestrix.array
void TQArrayEvalKeysOf(TQArrayRef p_target, TQProperListRef *r_value);
void TQArrayEvalElementsOf(TQArrayRef p_target, TQProperListRef *r_value);
// p_isnot turns the answer round, so the same native serves both the test and its negation. It
// sits between needle and target.
void TQArrayEvalIsAmongTheKeysOfCaseless(TQStringRef p_needle, bool p_isnot, TQArrayRef p_target, bool *r_result);
void TQArrayEvalIsAmongTheElementsOf(TQValueRef p_needle, bool p_isnot, TQArrayRef p_target, bool *r_result);
void TQArrayEvalNumberOfElementsIn(TQArrayRef p_target, uint32_t *r_count);
// Keys come in as strings, not as the names that the foundation's arrays are keyed by.
void TQArrayFetchElementOfCaseless(TQArrayRef p_target, TQStringRef p_key, TQValueRef *r_value);
void TQArrayStoreElementOfCaseless(TQValueRef p_value, TQArrayRef *x_target, TQStringRef p_key);
void TQArrayDeleteElementOfCaseless(TQArrayRef *x_target, TQStringRef p_key);
void TQArrayEvalEmpty(TQArrayRef *r_value);
// Elements come out as values and keys as strings, so the two loops need iterand slots of
// different types.
bool TQArrayRepeatForEachElement(void **x_iterator, TQValueRef *r_iterand, TQArrayRef p_container);
bool TQArrayRepeatForEachKey(void **x_iterator, TQStringRef *r_iterand, TQArrayRef p_container);

// com.kestrix.sort
void TQSortExecSortListAscending(TQProperListRef *x_target);
// A sort that fails leaves x_target with the list it had, in the old order, because an inout slot
// is not touched on failure.
void TQSortExecSortListDescending(TQProperListRef *x_target);
void TQSortExecSortListAscendingText(TQProperListRef *x_target);
void TQSortExecSortListDescendingText(TQProperListRef *x_target);
void TQSortExecSortListAscendingBinary(TQProperListRef *x_target);
void TQSortExecSortListDescendingBinary(TQProperListRef *x_target);
void TQSortExecSortListAscendingNumeric(TQProperListRef *x_target);
void TQSortExecSortListDescendingNumeric(TQProperListRef *x_target);
void TQSortExecSortListAscendingDateTime(TQProperListRef *x_target);
void TQSortExecSortListDescendingDateTime(TQProperListRef *x_target);
// The comparing handler comes as an untyped value after the list. That it can be called, and with
// which arguments, is not something the signature ensures.
void TQSortExecSortListUsingHandler(TQProperListRef *x_target, TQValueRef p_handler);
// Exported beside the list natives; no built-in module binds them.
void TQListSpliceIntoFirstElementOf(TQProperListRef p_source, TQProperListRef *x_target);
void TQListSpliceIntoLastElementOf(TQProperListRef p_source, TQProperListRef *x_target);

// com.kestrix.binary
void TQBinaryEvalConcatenateBytes(TQDataRef p_left, TQDataRef p_right, TQDataRef *r_result);
// The bytes to add come first and the data that grows comes second, both for putting before and
// for putting after.
void TQBinaryExecPutBytesBefore(TQDataRef p_source, TQDataRef *x_target);
void TQBinaryExecPutBytesAfter(TQDataRef p_source, TQDataRef *x_target);
void TQBinaryEvalIsEqualTo(TQDataRef p_left, TQDataRef p_right, bool *r_value);
void TQBinaryEvalIsNotEqualTo(TQDataRef p_left, TQDataRef p_right, bool *r_value);
void TQBinaryEvalIsLessThan(TQDataRef p_left, TQDataRef p_right, bool *r_value);
void TQBinaryEvalIsGreaterThan(TQDataRef p_left, TQDataRef p_right, bool *r_value);
// Named after the data type rather than the binary module, so a table entry has to use this
// spelling.
void TQDataEvalEmpty(TQDataRef *r_value);

// com.kestrix.byte
void TQByteEvalNumberOfBytesIn(TQDataRef p_target, uint32_t *r_count);
// A single byte is still a data reference, not a uint8_t. Reading its value as a number takes a
// further call to TQByteEvalCodeOfByte.
void TQByteFetchByteOf(int32_t p_index, TQDataRef p_target, TQDataRef *r_value);
void TQByteFetchByteRangeOf(int32_t p_start, int32_t p_finish, TQDataRef p_target, TQDataRef *r_value);
void TQByteFetchFirstByteOf(TQDataRef p_target, TQDataRef *r_value);
void TQByteFetchLastByteOf(TQDataRef p_target, TQDataRef *r_value);
// The new contents are data of a length that the type does not limit, so the signature alone does
// not promise that the target keeps its length.
void TQByteStoreByteOf(TQDataRef p_value, int32_t p_index, TQDataRef *x_target);
void TQByteStoreByteRangeOf(TQDataRef p_value, int32_t p_start, int32_t p_finish, TQDataRef *x_target);
void TQByteStoreFirstByteOf(TQDataRef p_value, TQDataRef *x_target);
void TQByteStoreLastByteOf(TQDataRef p_value, TQDataRef *x_target);
void TQByteExecDeleteByteOf(int32_t p_index, TQDataRef *x_target);
void TQByteExecDeleteByteRangeOf(int32_t p_start, int32_t p_finish, TQDataRef *x_target);
void TQByteExecDeleteFirstByteOf(TQDataRef *x_target);
void TQByteExecDeleteLastByteOf(TQDataRef *x_target);
void TQByteEvalOffsetOfBytes(bool p_islast, TQDataRef p_needle, TQDataRef p_target, uint32_t *r_offset);
void TQByteEvalOffsetOfBytesAfter(bool p_islast, TQDataRef p_needle, int32_t p_after, TQDataRef p_target, uint32_t *r_offset);
void TQByteEvalOffsetOfBytesBefore(bool p_islast, TQDataRef p_needle, int32_t p_before, TQDataRef p_target, uint32_t *r_offset);
// The byte tests take the target first and the needle second. The char tests do it the other way
// round, and both parameters have one type, so copying a call between the families needs care.
void TQByteEvalContainsBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value);
void TQByteEvalBeginsWithBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value);
void TQByteEvalEndsWithBytes(TQDataRef p_target, TQDataRef p_needle, bool *r_value);
bool TQByteRepeatForEachByte(void **x_iterator, TQDataRef *r_iterand, TQDataRef p_container);
void TQDataExecRandomBytes(uint32_t p_count, TQDataRef *r_value);
void TQDataExecReverseBytesOf(TQDataRef *x_target);
// The code arrives as a uint32_t, which is wider than the 0 to 255 that one byte can hold.
void TQByteEvalByteWithCode(uint32_t p_count, TQDataRef *r_value);
void TQByteEvalCodeOfByte(TQDataRef p_target, uint32_t *r_count);

// com.kestrix.bitwise
void TQBitwiseEvalBitwiseAnd(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQBitwiseEvalBitwiseOr(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQBitwiseEvalBitwiseXor(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQBitwiseEvalBitwiseNot(int32_t p_operand, int32_t *r_value);
// The shift count is unsigned, so a negative count cannot be expressed. C++ leaves a shift of an
// int32_t by 32 or more undefined, which makes 31 the largest count the plain operator can take.
void TQBitwiseEvalBitwiseShiftLeft(int32_t p_target, uint32_t p_shift, int32_t *r_value);
void TQBitwiseEvalBitwiseShiftRight(int32_t p_target, uint32_t p_shift, int32_t *r_value);

// com.kestrix.logic
void TQLogicEvalNot(bool p_operand, bool *r_value);
void TQLogicEvalIsEqualTo(bool p_left, bool p_right, bool *r_value);
void TQLogicEvalIsNotEqualTo(bool p_left, bool p_right, bool *r_value);
TQStringRef TQLogicExecFormatBoolAsString(bool p_target);
void TQLogicEvalBoolFormattedAsString(bool p_target, TQStringRef *r_value);
// The result is a boolean reference, not a C bool like the other answers in this family, so it
// cannot be tested directly in a condition: a reference to false is not null.
TQBooleanRef TQLogicExecParseStringAsBool(TQStringRef p_target);
void TQLogicEvalStringParsedAsBool(TQStringRef p_target, TQBooleanRef *r_value);

// com.kestrix.type
void TQTypeEvalIsEmpty(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsNotEmpty(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsDefined(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsNotDefined(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsABoolean(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsANumber(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsAString(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsAData(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsAnArray(TQValueRef p_target, bool *r_value);
void TQTypeEvalIsAList(TQValueRef p_target, bool *r_value);
// Both operands are passed in all six forms, even where the name already says that one of them is
// nothing. This keeps one signature for the whole group.
void TQNothingEvalIsNothingEqualTo(TQValueRef p_left, TQValueRef p_right, bool *r_value);
void TQNothingEvalIsEqualToNothing(TQValueRef p_left, TQValueRef p_right, bool *r_value);
void TQNothingEvalIsNothingNotEqualTo(TQValueRef p_left, TQValueRef p_right, bool *r_value);
void TQNothingEvalIsNotEqualToNothing(TQValueRef p_left, TQValueRef p_right, bool *r_value);
void TQNothingEvalIsNothingEqualToNothing(TQValueRef p_left, TQValueRef p_right, bool *r_value);
void TQNothingEvalIsNothingNotEqualToNothing(TQValueRef p_left, TQValueRef p_right, bool *r_value);

// com.kestrix.typeconvert
TQProperListRef TQTypeConvertExecSplitStringByDelimiter(TQStringRef p_target, TQStringRef p_delimiter);
TQStringRef TQTypeConvertExecCombineListWithDelimiter(TQProperListRef p_target, TQStringRef p_delimiter);
// Exported beside the byte natives; no built-in module binds it.
void TQByteEvalIsAmongTheBytesOf(TQDataRef p_needle, TQDataRef p_target, bool p_isnot, bool *r_value);

// com.kestrix.date
void TQDateExecGetLocalDate(TQProperListRef *r_rdatetime);
// A date comes as a list of parts, the time just below as one double of seconds, so their slots
// cannot be exchanged.
void TQDateExecGetUniversalDate(TQProperListRef *r_rdatetime);
void TQDateExecGetUniversalTime(double *r_rseconds);

// com.kestrix.file
void TQFileExecGetContents(TQStringRef p_file, TQDataRef *r_contents);
// The contents come first and the path second, while reading takes the path first.
void TQFileExecSetContents(TQDataRef p_contents, TQStringRef p_file);
void TQFileExecDeleteFile(TQStringRef p_file);
void TQFileExecCreateDirectory(TQStringRef p_file);
void TQFileExecDeleteDirectory(TQStringRef p_file);
void TQFileExecGetDirectoryEntries(TQStringRef p_directory, TQProperListRef *r_entries);

// com.kestrix.stream
void TQStreamExecGetStandardOutput(TQStreamRef *r_stdout);
void TQStreamExecGetStandardError(TQStreamRef *r_stdout);
void TQStreamExecWriteToStream(TQDataRef p_buffer, TQStreamRef p_destination);

// com.kestrix.system
void TQSystemExecGetOperatingSystem(TQStringRef *r_platform);
void TQSystemExecGetArchitecture(TQStringRef *r_platform);
void TQSystemExecGetCommandName(TQStringRef *r_platform);
void TQSystemExecGetCommandArguments(TQProperListRef *r_commandarguments);
void TQSystemEvalErrorCode(uint32_t *r_code);
void TQSystemEvalErrorDescription(TQStringRef *r_platform);

// com.kestrix.string
void TQStringEvalConcatenate(TQStringRef p_left, TQStringRef p_right, TQStringRef *r_result);
void TQStringEvalConcatenateWithSpace(TQStringRef p_left, TQStringRef p_right, TQStringRef *r_result);
void TQStringExecPutStringBefore(TQStringRef p_source, TQStringRef *x_target);
void TQStringExecPutStringAfter(TQStringRef p_source, TQStringRef *x_target);
// Pattern and replacement are both strings next to each other. Swapped, the call compiles and
// looks for the replacement text instead.
void TQStringExecReplace(TQStringRef p_pattern, TQStringRef p_replacement, TQStringRef *x_target);
void TQStringEvalLowercaseOf(TQStringRef p_source, TQStringRef *r_result);
void TQStringEvalUppercaseOf(TQStringRef p_source, TQStringRef *r_result);
void TQStringEvalIsEqualTo(TQStringRef p_left, TQStringRef p_right, bool *r_value);
void TQStringEvalIsNotEqualTo(TQStringRef p_left, TQStringRef p_right, bool *r_value);
void TQStringEvalIsLessThan(TQStringRef p_left, TQStringRef p_right, bool *r_value);
void TQStringEvalIsGreaterThan(TQStringRef p_left, TQStringRef p_right, bool *r_value);
void TQStringEvalEmpty(TQStringRef *r_value);

// com.kestrix.char
void TQCharEvalNumberOfCharsIn(TQStringRef p_target, int32_t *r_count);
void TQCharFetchCharOf(int32_t p_index, TQStringRef p_target, TQStringRef *r_value);
void TQCharStoreCharOf(TQStringRef p_value, int32_t p_index, TQStringRef *x_target);
void TQCharFetchCharRangeOf(int32_t p_start, int32_t p_finish, TQStringRef p_target, TQStringRef *r_value);
void TQCharStoreCharRangeOf(TQStringRef p_value, int32_t p_start, int32_t p_finish, TQStringRef *x_target);
void TQCharFetchFirstCharOf(TQStringRef p_target, TQStringRef *r_value);
void TQCharFetchLastCharOf(TQStringRef p_target, TQStringRef *r_value);
void TQCharStoreFirstCharOf(TQStringRef p_value, TQStringRef *x_target);
void TQCharStoreLastCharOf(TQStringRef p_value, TQStringRef *x_target);
void TQCharExecDeleteCharOf(int32_t p_index, TQStringRef *x_target);
void TQCharExecDeleteCharRangeOf(int32_t p_start, int32_t p_finish, TQStringRef *x_target);
void TQCharExecDeleteFirstCharOf(TQStringRef *x_target);
void TQCharExecDeleteLastCharOf(TQStringRef *x_target);
void TQCharEvalOffsetOfChars(bool p_islast, TQStringRef p_needle, TQStringRef p_target, uint32_t *r_offset);
void TQCharEvalOffsetOfCharsAfter(bool p_islast, TQStringRef p_needle, int32_t p_after, TQStringRef p_target, uint32_t *r_offset);
void TQCharEvalOffsetOfCharsBefore(bool p_islast, TQStringRef p_needle, int32_t p_before, TQStringRef p_target, uint32_t *r_offset);
// In the char tests the needle comes first; in the codeunit tests further down the text comes
// first and the needle second. The types are identical, so a shim copied from one family to the
// other would ask whether the needle contains the text.
void TQCharEvalContains(TQStringRef p_needle, TQStringRef p_target, bool *r_result);
void TQCharEvalBeginsWith(TQStringRef p_needle, TQStringRef p_target, bool *r_result);
void TQCharEvalEndsWith(TQStringRef p_needle, TQStringRef p_target, bool *r_result);
void TQCharEvalIsAmongTheCharsOf(TQStringRef p_needle, TQStringRef p_target, bool *r_value);
void TQCharEvalNewlineCharacter(TQStringRef *r_value);
bool TQCharRepeatForEachChar(void **x_iterator, TQStringRef *r_iterand, TQStringRef p_container);
void TQStringEvalCodeOfChar(TQStringRef p_pchar, uint32_t *r_pcode);
// The opposite of TQStringEvalCodeOfChar: a number goes in and a string comes out, so there is no
// separate character type.
void TQStringEvalCharWithCode(uint32_t p_pcode, TQStringRef *r_pchar);
void TQStringExecReverseCharsOf(TQStringRef *x_target);

// com.kestrix.codeunit
void TQCodeunitEvalNumberOfCodeunitsIn(TQStringRef p_target, uint32_t *r_count);
// The codeunit natives mirror the char natives parameter by parameter, but they count in different
// units. A position found by one family must not be handed to the other, as one character can take
// several code units.
void TQCodeunitFetchCodeunitOf(int32_t p_index, TQStringRef p_target, TQStringRef *r_value);
void TQCodeunitStoreCodeunitOf(TQStringRef p_value, int32_t p_index, TQStringRef *x_target);
void TQCodeunitFetchCodeunitRangeOf(int32_t p_start, int32_t p_finish, TQStringRef p_target, TQStringRef *r_value);
void TQCodeunitStoreCodeunitRangeOf(TQStringRef p_value, int32_t p_start, int32_t p_finish, TQStringRef *x_target);
void TQCodeunitFetchFirstCodeunitOf(TQStringRef p_target, TQStringRef *r_value);
void TQCodeunitFetchLastCodeunitOf(TQStringRef p_target, TQStringRef *r_value);
void TQCodeunitStoreFirstCodeunitOf(TQStringRef p_value, TQStringRef *x_target);
void TQCodeunitStoreLastCodeunitOf(TQStringRef p_value, TQStringRef *x_target);
void TQCodeunitExecDeleteCodeunitOf(int32_t p_index, TQStringRef *x_target);
void TQCodeunitExecDeleteCodeunitRangeOf(int32_t p_start, int32_t p_finish, TQStringRef *x_target);
void TQCodeunitExecDeleteFirstCodeunitOf(TQStringRef *x_target);
void TQCodeunitExecDeleteLastCodeunitOf(TQStringRef *x_target);
void TQCodeunitEvalOffsetOfCodeunits(bool p_islast, TQStringRef p_needle, TQStringRef p_target, uint32_t *r_offset);
void TQCodeunitEvalOffsetOfCodeunitsAfter(bool p_islast, TQStringRef p_needle, int32_t p_after, TQStringRef p_target, uint32_t *r_offset);
void TQCodeunitEvalOffsetOfCodeunitsBefore(bool p_islast, TQStringRef p_needle, int32_t p_before, TQStringRef p_target, uint32_t *r_offset);
void TQCodeunitEvalContains(TQStringRef p_source, TQStringRef p_needle, bool *r_result);
void TQCodeunitEvalBeginsWith(TQStringRef p_source, TQStringRef p_needle, bool *r_result);
void TQCodeunitEvalEndsWith(TQStringRef p_source, TQStringRef p_needle, bool *r_result);
bool TQCodeunitRepeatForEachCodeunit(void **x_iterator, TQStringRef *r_iterand, TQStringRef p_container);

// com.kestrix.java
[[nodiscard]] bool TQJavaModuleInitialize();
// The counterpart of the initializer above, whose result must not be ignored: it is marked
// nodiscard.
void TQJavaModuleFinalize();
TQTypeInfoRef TQJavaObjectTypeInfo();
// Java objects travel as plain value references here, so the compiler cannot tell a Java string
// from a byte array or another object.
void TQJavaStringFromJString(TQValueRef p_string, TQStringRef *r_string);
void TQJavaStringToJString(TQStringRef p_string, TQValueRef *r_string);
void TQJavaDataFromJByteArray(TQValueRef p_byte_array, TQDataRef *r_data);
void TQJavaDataToJByteArray(TQDataRef p_data, TQValueRef *r_byte_array);
void TQJavaGetClassName(TQValueRef p_object, TQStringRef *r_name);
// Leaves the world of counted references: the result is a bare pointer, about whose lifetime the
// type says nothing.
void TQJavaUnwrapJObject(TQValueRef p_object, void **r_pointer);
void TQJavaWrapJObject(void *p_pointer, TQValueRef *r_object);
