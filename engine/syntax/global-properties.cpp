// The global property table: every property read or set without an
// object, in lookup order (the context-local ones first), with its value
// type, descriptor and accessors.

#include "engine/syntax/global-properties.h"

#include "engine/exec/date-functions.h"
#include "engine/exec/global-property-accessors.h"
#include "engine/objects/object/property-entries.h"
#include "engine/script/property-ids.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{

// ---- accessor thunks: one fixed shape, forwarding to the accessor ----

template <typename T, void (*F)(TQExecContext &, T &)>
void Get(TQExecContext &ctxt, const TQPropertyTarget &, void *r_native)
{
    // The cast is unchecked because the storage arrives as a bare pointer, so T in a row must be
    // the type that the row's number tells the caller to provide. With Get<int16_t, ...>, for
    // example, the caller must supply a 16-bit slot; a wider T here would write past it. The
    // pointer is dereferenced at once and may not be null.
    F(ctxt, *static_cast<T *>(r_native));
}

// For rows read with a key in brackets, the array form of a property. Some accessors, such as
// TQPasteboardGetClipboardData, are named both here and in a plain Get row; the function pointer
// type in the template parameter list is what selects the overload with the extra TQNameRef, so
// the same name can be used in both rows.
template <typename T, void (*F)(TQExecContext &, TQNameRef, T &)>
void GetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // The key is taken from the target as it stands, with no test for an empty or missing one.
    // Plain getters ignore the target altogether, so the caller has to fill in target.index before
    // it uses a row whose last column is 1.
    F(ctxt, target.index, *static_cast<T *>(r_native));
}

// For values that may be absent. The pointer goes both ways: the accessor receives the pointer the
// caller passed in, and may fill what it points to, replace it, or set it to null. The caller must
// therefore look at x_native again after the call and not at the storage it first supplied.
template <typename T, void (*F)(TQExecContext &, T *&)>
void GetOptional(TQExecContext &ctxt, const TQPropertyTarget &, void *&x_native)
{
    // A void *& cannot bind to a T *& parameter, so the pointer travels through a typed local
    // variable. It starts from the caller's value and not from null, because the accessor may
    // write its result through it.
    T *t_value = static_cast<T *>(x_native);
    // The accessor takes the local pointer by reference, so a change of the pointer itself is seen
    // here as well as a write through it.
    F(ctxt, t_value);
    // Without this copy back, an accessor that reports no value by setting its pointer to null
    // would go unnoticed, and the caller would read its own untouched storage as if it were the
    // result.
    x_native = t_value;
}

// For list values: the accessor supplies both the number of elements and the array. Unlike
// GetOptional, nothing is passed in, so the caller offers no storage of its own. Nothing is
// released here either; whatever array the accessor hands out goes straight on to the caller.
template <typename T, void (*F)(TQExecContext &, uindex_t &, T *&)>
void GetCounted(TQExecContext &ctxt, const TQPropertyTarget &, uindex_t &r_count, void *&r_array)
{
    // The pointer starts as null so that an accessor that returns early, for instance after
    // raising an error in the context, leaves a defined result.
    T *t_values = nullptr;
    // The count is cleared before the call for the same reason: together with the null array it
    // gives an empty list, so a caller that loops over the count touches nothing.
    r_count = 0;
    // Count and array are set by the one call and belong together; the count is in elements of T,
    // not in bytes.
    F(ctxt, r_count, t_values);
    // The assignment back to the untyped pointer drops the element type. The reader of the array
    // can only get it from the row's type number, so that number and T have to agree here too.
    r_array = t_values;
}

// For accessors that take their value by copy: numbers, flags and reference types such as
// TQStringRef. Rows may share an accessor, as the rows for lineSize, penWidth and penHeight do: a
// write through one of the three ids calls TQInterfaceSetLineSize, and a read of the other two
// then asks the same TQInterfaceGetLineSize.
template <typename T, void (*F)(TQExecContext &, T)>
void Set(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    // The pointer addresses a variable that holds a T, also when T is itself a reference type: for
    // TQStringRef the caller passes the address of its reference, not the reference. Passing the
    // reference directly would still compile, since the parameter is untyped, and would read the
    // wrong memory.
    F(ctxt, *static_cast<const T *>(native));
}

// The counterpart of GetKeyed for writing one element. The key comes from the target and the new
// value from the native pointer, so a write to one element and a write to the whole value go
// through different rows of the same id.
template <typename T, void (*F)(TQExecContext &, TQNameRef, T)>
void SetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // The value is dereferenced without a test, so this thunk has no way to express the removal of
    // an element through a null pointer; the caller must supply a value.
    F(ctxt, target.index, *static_cast<const T *>(native));
}

// For accessors declared with a const T & parameter, mostly structures such as TQPoint32 or
// TQNamedColor. The choice between this and Set follows the accessor's signature and not the size
// of T: the stack file version is a plain uint32_t and still comes through here. A wrong choice
// does not compile, because the function pointer types differ.
template <typename T, void (*F)(TQExecContext &, const T &)>
void SetRef(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    // The accessor sees the caller's own object and not a copy, so that object has to stay alive
    // and unchanged until the call returns.
    F(ctxt, *static_cast<const T *>(native));
}

// The writing side of optional values. Here null is a legal argument with a meaning of its own, no
// value, which is why the accessor takes a pointer where Set and SetRef have a value or a
// reference.
template <typename T, void (*F)(TQExecContext &, const T *)>
void SetOptional(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    // The pointer is cast but not dereferenced, and a null pointer stays null through the cast.
    // Routing such a row through Set instead would crash on a property that is being cleared.
    F(ctxt, static_cast<const T *>(native));
}

// The writing side of list values. The count precedes the array, in elements, and the accessor
// receives both exactly as the caller gave them.
template <typename T, void (*F)(TQExecContext &, uindex_t, const T *)>
void SetCounted(TQExecContext &ctxt, const TQPropertyTarget &, uindex_t count, const void *array)
{
    // The array is not read here, so an empty list may come with a count of 0 and any pointer; it
    // is the accessor that must not look at the array in that case.
    F(ctxt, count, static_cast<const T *>(array));
}

using tq_property_entries::Row;

// ---- enumeration and set descriptors ----

const TQSetPropertyTypeEntry kPrinterFeaturesSetEntries[] = {
    {"collate", 0},
    {"copies", 1},
    {"color", 2},
    {"duplex", 3},
};
// The number in a descriptor is the length of its entry array, written by hand and not checked by
// the compiler against the array. After adding an entry it has to be raised as well: a number too
// small hides the last entries, one too large lets a reader run past the end. A set is exchanged
// with its accessors as one uint32_t, and this one is used by a row without a setter.
const TQSetPropertyType kPrinterFeaturesSet = {"PrinterFeatures", 4, kPrinterFeaturesSetEntries};

// Each entry pairs the word seen in scripts with the int32_t the accessors exchange. Changing a
// word breaks scripts that use it; changing a number breaks the agreement with the accessors,
// which know nothing of the words.
const TQEnumPropertyTypeEntry kPrintPaperOrientationEnumEntries[] = {
    {"portrait", 0, 0},
    {"reverse portrait", 1, 0},
    {"landscape", 2, 0},
    {"reverse landscape", 3, 0},
};
// The table row stores the address of this descriptor, and the descriptor points to its entries,
// so both need to live as long as the table does. As namespace-scope constants they do.
const TQEnumPropertyType kPrintPaperOrientationEnum = {"PrintPaperOrientation", 4, kPrintPaperOrientationEnumEntries};

// The words contain spaces where the binding edge is named, so "short edge" is one entry with the
// value 1 and not two words to be matched separately.
const TQEnumPropertyTypeEntry kPrintDuplexEnumEntries[] = {
    {"none", 0, 0},
    {"short edge", 1, 0},
    {"long edge", 2, 0},
};
// Three entries, with the numbers 0 to 2. The setting is separate from the "duplex" member of the
// printer features: that one is one element of a set that can only be read, while this one is a
// single choice with a setter.
const TQEnumPropertyType kPrintDuplexEnum = {"PrintDuplex", 3, kPrintDuplexEnumEntries};

// The entries are not in the order of their numbers: "stderr" is 3 and stands before "inline",
// which is 2. A number must therefore be looked up by comparing the value field and not by using
// it as an index; entry 2 of this array is "stderr", not "inline".
const TQEnumPropertyTypeEntry kErrorModeEnumEntries[] = {
    {"", 0, 1},
    {"quiet", 1, 0},
    {"stderr", 3, 0},
    {"inline", 2, 0},
    {"debugger", 4, 1},
};
// The five entries cover the numbers 0 to 4 once each, so every one of those modes has exactly one
// word and reading back a mode that was set gives the same word.
const TQEnumPropertyType kErrorModeEnum = {"Server.ErrorMode", 5, kErrorModeEnumEntries};

// The words name the character sequences themselves: line feed, carriage return, or both together.
// Each has its own number, so the setting survives a round trip through the accessors.
const TQEnumPropertyTypeEntry kOutputLineEndingsEnumEntries[] = {
    {"lf", 0, 0},
    {"cr", 1, 0},
    {"crlf", 2, 0},
};
// The descriptor serves both directions of its row, from word to number on a write and from number
// to word on a read, so one change of the entries affects both.
const TQEnumPropertyType kOutputLineEndingsEnum = {"Server.OutputLineEndings", 3, kOutputLineEndingsEnumEntries};

// Ten words share four numbers, because several spellings are accepted for one encoding. A script
// that sets "mac" hands 1 to the setter, exactly as "macintosh" and "macroman" do, so the spelling
// is lost and a later read cannot tell which was used. "native" has the number of "iso-8859-1" and
// "linux". Take care when reordering: where several words fit a number, their order may decide
// which one is reported.
const TQEnumPropertyTypeEntry kOutputTextEncodingEnumEntries[] = {
    {"windows-1252", 0, 0},
    {"windows", 0, 0},
    {"macintosh", 1, 0},
    {"macroman", 1, 0},
    {"mac", 1, 0},
    {"iso-8859-1", 2, 0},
    {"linux", 2, 0},
    {"utf-8", 3, 0},
    {"utf8", 3, 0},
    {"native", 2, 0},
};
// The length counts words and not distinct numbers: it is 10 although the values only run from 0
// to 3. A further alias raises it by one even when it brings no new number.
const TQEnumPropertyType kOutputTextEncodingEnum = {"Server.OutputTextEncoding", 10, kOutputTextEncodingEnumEntries};

// The numbers have a gap: 1, 2, 4 and 5 are used and 3 has no word. Code that walks the values
// from the lowest to the highest must expect a number without an entry.
const TQEnumPropertyTypeEntry kLookAndFeelEnumEntries[] = {
    {"Appearance Manager", 1, 0},
    {"Motif", 2, 0},
    {"Macintosh", 4, 0},
    {"Windows 95", 5, 0},
};
// The length is 4 although the largest number is 5, one more reason not to derive either from the
// other.
const TQEnumPropertyType kLookAndFeelEnum = {"LookAndFeel", 4, kLookAndFeelEnumEntries};

// A single action, held as a number in which at most one bit is set: 0, 1, 2 or 4. The missing 3
// is no oversight in the numbering, since it would be "move" and "copy" at once, which one
// performed action cannot be.
const TQEnumPropertyTypeEntry kDragActionEnumEntries[] = {
    {"none", 0, 0},
    {"move", 1, 0},
    {"copy", 2, 0},
    {"link", 4, 0},
};
// Paired with an int32_t row for the one action, while the actions that are permitted are a
// separate set property with its own descriptor.
const TQEnumPropertyType kDragActionEnum = {"DragAction", 4, kDragActionEnumEntries};

// The entries hold positions 0, 1 and 2, not masks. Shifting 1 by them gives 1, 2 and 4, the
// numbers kDragActionEnum uses for the same three words, so the two lists must be kept in step.
// There is no "none" here: a set without members says that already.
const TQSetPropertyTypeEntry kAllowableDragActionsSetEntries[] = {
    {"move", 0},
    {"copy", 1},
    {"link", 2},
};
// A set of three members, so "move" and "copy" together make 1 + 2 = 3 in the uint32_t, a value
// the single-action enumeration has no word for.
const TQSetPropertyType kAllowableDragActionsSet = {"AllowableDragActions", 3, kAllowableDragActionsSetEntries};

// Two exclusive choices kept as an enumeration and not as a flag, so scripts read and write the
// words instead of true and false.
const TQEnumPropertyTypeEntry kProcessTypeEnumEntries[] = {
    {"background", 0, 0},
    {"foreground", 1, 0},
};
// The row that uses this has a setter as well as a getter, so both words can be written as well as
// read.
const TQEnumPropertyType kProcessTypeEnum = {"ProcessType", 2, kProcessTypeEnumEntries};

// The word "external" also occurs among the security categories, with another number and meaning.
// Words only need to be unique within their own descriptor.
const TQEnumPropertyTypeEntry kPlayDestinationEnumEntries[] = {
    {"external", 0, 0},
    {"internal", 1, 0},
};
// Used by the row for the play destination, whose accessors exchange the 0 or 1 as an int32_t.
const TQEnumPropertyType kPlayDestinationEnum = {"PlayDestination", 2, kPlayDestinationEnumEntries};

// The numbers run from 4 to 7 and the entries are not sorted by them: "png" comes first with 7.
// Zero stands for no format here, so a variable that is merely cleared does not hold a value this
// list can name.
const TQEnumPropertyTypeEntry kPaintCompressionEnumEntries[] = {
    {"png", 7, 0},
    {"jpeg", 5, 0},
    {"gif", 4, 0},
    {"rle", 6, 0},
};
// Four entries for the four numbers 4 to 7. The value has to be searched for among the entries;
// used as an index, even the smallest number would lie beyond the end of the array.
const TQEnumPropertyType kPaintCompressionEnum = {"PaintCompression", 4, kPaintCompressionEnumEntries};

// Positions in a 32-bit set, numbered without a gap from 0 to 10. "disk" and "network" together
// are 1 + 2 = 3, and all eleven give 2047. A new category takes the next free position;
// renumbering an existing one would change the meaning of the sets that the accessors exchange.
const TQSetPropertyTypeEntry kSecurityCategoriesSetEntries[] = {
    {"disk", 0},
    {"network", 1},
    {"process", 2},
    {"registryRead", 3},
    {"registryWrite", 4},
    {"printing", 5},
    {"privacy", 6},
    {"applescript", 7},
    {"doalternate", 8},
    {"external", 9},
    {"extension", 10},
};
// Two rows share this descriptor: the security categories, which have no setter, and the security
// permissions, which can be written. A word added here appears in both at once, so both accessors
// have to know its position.
const TQSetPropertyType kSecurityCategoriesSet = {"SecurityCategories", 11, kSecurityCategoriesSetEntries};

// The two rules by which objects are picked exclude each other, hence an enumeration with
// consecutive numbers and not a set.
const TQEnumPropertyTypeEntry kSelectionModeEnumEntries[] = {
    {"surround", 0, 0},
    {"intersect", 1, 0},
};
// Its row has both accessors, and each exchanges the number as int32_t, the shape shared by the
// enumeration rows of the table.
const TQEnumPropertyType kSelectionModeEnum = {"SelectionMode", 2, kSelectionModeEnumEntries};

// These words are only reported: the row that uses them has a null setter, so no script text is
// turned into one of these numbers through it.
const TQEnumPropertyTypeEntry kSystemAppearanceEnumEntries[] = {
    {"light", 0, 0},
    {"dark", 1, 0},
};
// The last of the local descriptors. The other descriptor addresses in the table, those with a kTQ
// prefix, come from the included headers and describe types with their own conversion.
const TQEnumPropertyType kSystemAppearanceEnum = {"SystemAppearance", 2, kSystemAppearanceEnumEntries};

}  // namespace

// Columns: id, effective flag, type number, descriptor, getter, setter, whether the id has an
// effective form, whether the row is the keyed form. A null setter marks a row that cannot be
// written. Set descriptors go with type 22, enumerations with 23 and custom types with 24; other
// rows have none. An id may repeat when its rows differ in form: the stack limit has a plain and a
// read-only effective row, the clipboard data a keyed and a whole one. The count is declared
// elsewhere and must change with the rows, because missing ones would become blank entries that
// are still indexed.
const TQPropertyInfo kTQGlobalPropertyTable[kTQGlobalPropertyCount] = {
    Row(kTQPropertyCaseSensitive, 0, 1, nullptr, Get<bool, &TQEngineGetCaseSensitive>, Set<bool, &TQEngineSetCaseSensitive>, 0, 0),
    Row(kTQPropertyFormSensitive, 0, 1, nullptr, Get<bool, &TQEngineGetFormSensitive>, Set<bool, &TQEngineSetFormSensitive>, 0, 0),
    Row(kTQPropertyCenturyCutOff, 0, 2, nullptr, Get<int16_t, &TQEngineGetCenturyCutOff>, Set<int16_t, &TQEngineSetCenturyCutOff>, 0, 0),
    Row(kTQPropertyConvertOctals, 0, 1, nullptr, Get<bool, &TQEngineGetConvertOctals>, Set<bool, &TQEngineSetConvertOctals>, 0, 0),
    Row(kTQPropertyItemDelimiter, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetItemDelimiter>, Set<TQStringRef, &TQEngineSetItemDelimiter>, 0, 0),
    Row(kTQPropertyColumnDelimiter, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetColumnDelimiter>, Set<TQStringRef, &TQEngineSetColumnDelimiter>, 0, 0),
    Row(kTQPropertyRowDelimiter, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetRowDelimiter>, Set<TQStringRef, &TQEngineSetRowDelimiter>, 0, 0),
    Row(kTQPropertyLineDelimiter, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetLineDelimiter>, Set<TQStringRef, &TQEngineSetLineDelimiter>, 0, 0),
    Row(kTQPropertyWholeMatches, 0, 1, nullptr, Get<bool, &TQEngineGetWholeMatches>, Set<bool, &TQEngineSetWholeMatches>, 0, 0),
    Row(kTQPropertyUseSystemDate, 0, 1, nullptr, Get<bool, &TQEngineGetUseSystemDate>, Set<bool, &TQEngineSetUseSystemDate>, 0, 0),
    Row(kTQPropertyUseUnicode, 0, 1, nullptr, Get<bool, &TQEngineGetUseUnicode>, Set<bool, &TQEngineSetUseUnicode>, 0, 0),
    Row(kTQPropertyNumberFormat, 0, 24, &kTQEngineNumberFormatType, Get<TQNumberFormat, &TQEngineGetNumberFormat>, SetRef<TQNumberFormat, &TQEngineSetNumberFormat>, 0, 0),
    Row(kTQPropertyPrinterFeatures, 0, 22, &kPrinterFeaturesSet, Get<uint32_t, &TQPrintingGetPrinterFeatures>, nullptr, 0, 0),
    Row(kTQPropertyPrinterOutput, 0, 24, &kTQPrinterPrintDeviceOutputType, Get<TQPrintDeviceOutput, &TQPrintingGetPrinterOutput>, SetRef<TQPrintDeviceOutput, &TQPrintingSetPrinterOutput>, 0, 0),
    Row(kTQPropertyPrintPaperOrientation, 0, 23, &kPrintPaperOrientationEnum, Get<int32_t, &TQPrintingGetPrintPaperOrientation>, Set<int32_t, &TQPrintingSetPrintPaperOrientation>, 0, 0),
    Row(kTQPropertyPrintRanges, 0, 24, &kTQPrintingPrinterPageRangeType, Get<TQPrinterPageRanges, &TQPrintingGetPrintRanges>, SetRef<TQPrinterPageRanges, &TQPrintingSetPrintRanges>, 0, 0),
    Row(kTQPropertyPrintPaperSize, 0, 17, nullptr, Get<TQPoint32, &TQPrintingGetPrintPaperSize>, SetRef<TQPoint32, &TQPrintingSetPrintPaperSize>, 0, 0),
    Row(kTQPropertyPrintPaperScale, 0, 9, nullptr, Get<double, &TQPrintingGetPrintPaperScale>, Set<double, &TQPrintingSetPrintPaperScale>, 0, 0),
    Row(kTQPropertyPrintPaperRectangle, 0, 14, nullptr, Get<TQRectangle, &TQPrintingGetPrintPaperRectangle>, nullptr, 0, 0),
    Row(kTQPropertyPrintTitle, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintTitle>, Set<TQStringRef, &TQPrintingSetPrintTitle>, 0, 0),
    Row(kTQPropertyPrintCopies, 0, 2, nullptr, Get<int16_t, &TQPrintingGetPrintCopies>, Set<int16_t, &TQPrintingSetPrintCopies>, 0, 0),
    Row(kTQPropertyPrintCollate, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintCollate>, Set<bool, &TQPrintingSetPrintCollate>, 0, 0),
    Row(kTQPropertyPrintColors, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintColors>, Set<bool, &TQPrintingSetPrintColors>, 0, 0),
    Row(kTQPropertyPrintDuplex, 0, 23, &kPrintDuplexEnum, Get<int32_t, &TQPrintingGetPrintDuplex>, Set<int32_t, &TQPrintingSetPrintDuplex>, 0, 0),
    Row(kTQPropertyPrintPageNumber, 0, 27, nullptr, GetOptional<int16_t, &TQPrintingGetPrintPageNumber>, nullptr, 0, 0),
    Row(kTQPropertyPrintRectangle, 0, 14, nullptr, Get<TQRectangle, &TQPrintingGetPrintRectangle>, nullptr, 0, 0),
    Row(kTQPropertyPrinterSettings, 0, 12, nullptr, Get<TQDataRef, &TQPrintingGetPrinterSettings>, Set<TQDataRef, &TQPrintingSetPrinterSettings>, 0, 0),
    Row(kTQPropertyPrinterName, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrinterName>, Set<TQStringRef, &TQPrintingSetPrinterName>, 0, 0),
    Row(kTQPropertyPrintFontTable, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintFontTable>, Set<TQStringRef, &TQPrintingSetPrintFontTable>, 0, 0),
    Row(kTQPropertyPrintGutters, 0, 17, nullptr, Get<TQPoint32, &TQPrintingGetPrintGutters>, SetRef<TQPoint32, &TQPrintingSetPrintGutters>, 0, 0),
    Row(kTQPropertyPrintMargins, 0, 18, nullptr, Get<TQQuad32, &TQPrintingGetPrintMargins>, SetRef<TQQuad32, &TQPrintingSetPrintMargins>, 0, 0),
    Row(kTQPropertyPrintRowsFirst, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintRowsFirst>, Set<bool, &TQPrintingSetPrintRowsFirst>, 0, 0),
    Row(kTQPropertyPrintScale, 0, 9, nullptr, Get<double, &TQPrintingGetPrintScale>, Set<double, &TQPrintingSetPrintScale>, 0, 0),
    Row(kTQPropertyPrintCommand, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintCommand>, Set<TQStringRef, &TQPrintingSetPrintCommand>, 0, 0),
    Row(kTQPropertyPrintRotated, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintRotated>, Set<bool, &TQPrintingSetPrintRotated>, 0, 0),
    Row(kTQPropertyPrintCardBorders, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintCardBorders>, Set<bool, &TQPrintingSetPrintCardBorders>, 0, 0),
    Row(kTQPropertyAvailablePrinters, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetAvailablePrinters>, nullptr, 0, 0),
    Row(kTQPropertyErrorMode, 0, 23, &kErrorModeEnum, Get<int32_t, &TQServerGetErrorMode>, Set<int32_t, &TQServerSetErrorMode>, 0, 0),
    Row(kTQPropertyOutputLineEndings, 0, 23, &kOutputLineEndingsEnum, Get<int32_t, &TQServerGetOutputLineEndings>, Set<int32_t, &TQServerSetOutputLineEndings>, 0, 0),
    Row(kTQPropertyOutputTextEncoding, 0, 23, &kOutputTextEncodingEnum, Get<int32_t, &TQServerGetOutputTextEncoding>, Set<int32_t, &TQServerSetOutputTextEncoding>, 0, 0),
    Row(kTQPropertySessionSavePath, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionSavePath>, Set<TQStringRef, &TQServerSetSessionSavePath>, 0, 0),
    Row(kTQPropertySessionLifetime, 0, 8, nullptr, Get<uint32_t, &TQServerGetSessionLifetime>, Set<uint32_t, &TQServerSetSessionLifetime>, 0, 0),
    Row(kTQPropertySessionCookieName, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionCookieName>, Set<TQStringRef, &TQServerSetSessionCookieName>, 0, 0),
    Row(kTQPropertySessionId, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionId>, Set<TQStringRef, &TQServerSetSessionId>, 0, 0),
    Row(kTQPropertyScriptExecutionErrors, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptExecutionErrors>, nullptr, 0, 0),
    Row(kTQPropertyScriptParsingErrors, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptParsingErrors>, nullptr, 0, 0),
    Row(kTQPropertyKwxLibraryMapping, 0, 11, nullptr, GetKeyed<TQStringRef, &TQEngineGetKwxLibraryMapping>, SetKeyed<TQStringRef, &TQEngineSetKwxLibraryMapping>, 0, 1),
    Row(kTQPropertyKwxRuntimeBehaviour, 0, 5, nullptr, Get<uint16_t, &TQEngineGetKwxRuntimeBehaviour>, Set<uint16_t, &TQEngineSetKwxRuntimeBehaviour>, 0, 0),
    Row(kTQPropertyHCImportStat, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetHCImportStat>, Set<TQStringRef, &TQEngineSetHCImportStat>, 0, 0),
    Row(kTQPropertyScriptTextFont, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptTextFont>, Set<TQStringRef, &TQEngineSetScriptTextFont>, 0, 0),
    Row(kTQPropertyScriptTextSize, 0, 3, nullptr, Get<int32_t, &TQEngineGetScriptTextSize>, Set<int32_t, &TQEngineSetScriptTextSize>, 0, 0),
    Row(kTQPropertyDialogData, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetDialogData>, Set<TQValueRef, &TQInterfaceSetDialogData>, 0, 0),
    Row(kTQPropertyLookAndFeel, 0, 23, &kLookAndFeelEnum, Get<int32_t, &TQInterfaceGetLookAndFeel>, Set<int32_t, &TQInterfaceSetLookAndFeel>, 0, 0),
    Row(kTQPropertyScreenMouseLoc, 0, 16, nullptr, Get<TQPoint, &TQInterfaceGetScreenMouseLoc>, SetRef<TQPoint, &TQInterfaceSetScreenMouseLoc>, 0, 0),
    Row(kTQPropertyBackdrop, 0, 24, &kTQInterfaceBackdropType, Get<TQBackdropValue, &TQInterfaceGetBackdrop>, SetRef<TQBackdropValue, &TQInterfaceSetBackdrop>, 0, 0),
    Row(kTQPropertyBufferHiddenImages, 0, 1, nullptr, Get<bool, &TQInterfaceGetBufferHiddenImages>, Set<bool, &TQInterfaceSetBufferHiddenImages>, 0, 0),
    Row(kTQPropertySystemFileSelector, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemFileSelector>, Set<bool, &TQInterfaceSetSystemFileSelector>, 0, 0),
    Row(kTQPropertySystemColorSelector, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemColorSelector>, Set<bool, &TQInterfaceSetSystemColorSelector>, 0, 0),
    Row(kTQPropertySystemPrintSelector, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemPrintSelector>, Set<bool, &TQInterfaceSetSystemPrintSelector>, 0, 0),
    Row(kTQPropertyUmask, 0, 5, nullptr, Get<uint16_t, &TQFilesGetUmask>, Set<uint16_t, &TQFilesSetUmask>, 0, 0),
    Row(kTQPropertyFileType, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetFileType>, Set<TQStringRef, &TQFilesSetFileType>, 0, 0),
    Row(kTQPropertyAllowInterrupts, 0, 1, nullptr, Get<bool, &TQEngineGetAllowInterrupts>, Set<bool, &TQEngineSetAllowInterrupts>, 0, 0),
    Row(kTQPropertyExplicitVariables, 0, 1, nullptr, Get<bool, &TQEngineGetExplicitVariables>, Set<bool, &TQEngineSetExplicitVariables>, 0, 0),
    Row(kTQPropertyPreserveVariables, 0, 1, nullptr, Get<bool, &TQEngineGetPreserveVariables>, Set<bool, &TQEngineSetPreserveVariables>, 0, 0),
    Row(kTQPropertyRecordSampleSize, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetRecordSampleSize>, Set<uint16_t, &TQMultimediaSetRecordSampleSize>, 0, 0),
    Row(kTQPropertyRecordRate, 0, 9, nullptr, Get<double, &TQMultimediaGetRecordRate>, Set<double, &TQMultimediaSetRecordRate>, 0, 0),
    Row(kTQPropertyRecordChannels, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetRecordChannels>, Set<uint16_t, &TQMultimediaSetRecordChannels>, 0, 0),
    Row(kTQPropertyRecordFormat, 0, 24, &kTQMultimediaRecordFormatType, Get<TQRecordFormat, &TQMultimediaGetRecordFormat>, SetRef<TQRecordFormat, &TQMultimediaSetRecordFormat>, 0, 0),
    Row(kTQPropertyRecordCompression, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetRecordCompression>, Set<TQStringRef, &TQMultimediaSetRecordCompression>, 0, 0),
    Row(kTQPropertyRecordInput, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetRecordInput>, Set<TQStringRef, &TQMultimediaSetRecordInput>, 0, 0),
    Row(kTQPropertyDragAction, 0, 23, &kDragActionEnum, Get<int32_t, &TQPasteboardGetDragAction>, Set<int32_t, &TQPasteboardSetDragAction>, 0, 0),
    Row(kTQPropertyAcceptDrop, 0, 1, nullptr, Get<bool, &TQPasteboardGetAcceptDrop>, Set<bool, &TQPasteboardSetAcceptDrop>, 0, 0),
    Row(kTQPropertyDragImage, 0, 8, nullptr, Get<uint32_t, &TQPasteboardGetDragImage>, Set<uint32_t, &TQPasteboardSetDragImage>, 0, 0),
    Row(kTQPropertyDragImageOffset, 0, 33, nullptr, GetOptional<TQPoint, &TQPasteboardGetDragImageOffset>, SetOptional<TQPoint, &TQPasteboardSetDragImageOffset>, 0, 0),
    Row(kTQPropertyAllowableDragActions, 0, 22, &kAllowableDragActionsSet, Get<uint32_t, &TQPasteboardGetAllowableDragActions>, Set<uint32_t, &TQPasteboardSetAllowableDragActions>, 0, 0),
    Row(kTQPropertyAllowInlineInput, 0, 1, nullptr, Get<bool, &TQInterfaceGetAllowInlineInput>, Set<bool, &TQInterfaceSetAllowInlineInput>, 0, 0),
    Row(kTQPropertyDragDelta, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDragDelta>, Set<uint16_t, &TQInterfaceSetDragDelta>, 0, 0),
    Row(kTQPropertyStackFileType, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStackFileType>, Set<TQStringRef, &TQInterfaceSetStackFileType>, 0, 0),
    Row(kTQPropertyIconMenu, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetIconMenu>, Set<TQStringRef, &TQInterfaceSetIconMenu>, 0, 0),
    Row(kTQPropertyStatusIcon, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetStatusIcon>, Set<uint32_t, &TQInterfaceSetStatusIcon>, 0, 0),
    Row(kTQPropertyStatusIconTooltip, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStatusIconTooltip>, Set<TQStringRef, &TQInterfaceSetStatusIconTooltip>, 0, 0),
    Row(kTQPropertyStatusIconMenu, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStatusIconMenu>, Set<TQStringRef, &TQInterfaceSetStatusIconMenu>, 0, 0),
    Row(kTQPropertyProcessType, 0, 23, &kProcessTypeEnum, Get<int32_t, &TQInterfaceGetProcessType>, Set<int32_t, &TQInterfaceSetProcessType>, 0, 0),
    Row(kTQPropertyStackLimit, 0, 8, nullptr, Get<uint32_t, &TQEngineGetStackLimit>, Set<uint32_t, &TQEngineSetStackLimit>, 1, 0),
    Row(kTQPropertyStackLimit, 1, 8, nullptr, Get<uint32_t, &TQEngineGetEffectiveStackLimit>, nullptr, 1, 0),
    Row(kTQPropertyImageCacheLimit, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetImageCacheLimit>, Set<uint32_t, &TQInterfaceSetImageCacheLimit>, 0, 0),
    Row(kTQPropertyImageCacheUsage, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetImageCacheUsage>, nullptr, 0, 0),
    Row(kTQPropertyAllowDatagramBroadcasts, 0, 1, nullptr, Get<bool, &TQNetworkGetAllowDatagramBroadcasts>, Set<bool, &TQNetworkSetAllowDatagramBroadcasts>, 0, 0),
    Row(kTQPropertyFillBack, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetFillBack>, Set<TQValueRef, &TQInterfaceSetFillBack>, 0, 0),
    Row(kTQPropertyPenBack, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetPenBack>, Set<TQValueRef, &TQInterfaceSetPenBack>, 0, 0),
    Row(kTQPropertyBrushColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetBrushColor>, SetRef<TQNamedColor, &TQInterfaceSetBrushColor>, 0, 0),
    Row(kTQPropertyPenColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetPenColor>, SetRef<TQNamedColor, &TQInterfaceSetPenColor>, 0, 0),
    Row(kTQPropertyBrushPattern, 0, 28, nullptr, GetOptional<uint16_t, &TQInterfaceGetBrushPattern>, SetOptional<uint16_t, &TQInterfaceSetBrushPattern>, 0, 0),
    Row(kTQPropertyPenPattern, 0, 28, nullptr, GetOptional<uint16_t, &TQInterfaceGetPenPattern>, SetOptional<uint16_t, &TQInterfaceSetPenPattern>, 0, 0),
    Row(kTQPropertyFilled, 0, 1, nullptr, Get<bool, &TQInterfaceGetFilled>, Set<bool, &TQInterfaceSetFilled>, 0, 0),
    Row(kTQPropertyPolySides, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetPolySides>, Set<uint16_t, &TQInterfaceSetPolySides>, 0, 0),
    Row(kTQPropertyLineSize, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),
    Row(kTQPropertyPenWidth, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),
    Row(kTQPropertyPenHeight, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),
    Row(kTQPropertyRoundRadius, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRoundRadius>, Set<uint16_t, &TQInterfaceSetRoundRadius>, 0, 0),
    Row(kTQPropertyStartAngle, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetStartAngle>, Set<uint16_t, &TQInterfaceSetStartAngle>, 0, 0),
    Row(kTQPropertyArcAngle, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetArcAngle>, Set<uint16_t, &TQInterfaceSetArcAngle>, 0, 0),
    Row(kTQPropertyRoundEnds, 0, 1, nullptr, Get<bool, &TQInterfaceGetRoundEnds>, Set<bool, &TQInterfaceSetRoundEnds>, 0, 0),
    Row(kTQPropertyDashes, 0, 44, nullptr, GetCounted<int32_t, &TQInterfaceGetDashes>, SetCounted<int32_t, &TQInterfaceSetDashes>, 0, 0),
    Row(kTQPropertyEditBackground, 0, 1, nullptr, Get<bool, &TQInterfaceGetEditBackground>, Set<bool, &TQInterfaceSetEditBackground>, 0, 0),
    Row(kTQPropertyLockScreen, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockScreen>, Set<bool, &TQInterfaceSetLockScreen>, 0, 0),
    Row(kTQPropertyRecentCards, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetRecentCards>, nullptr, 0, 0),
    Row(kTQPropertyRecentNames, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetRecentNames>, nullptr, 0, 0),
    Row(kTQPropertyTextAlign, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextAlign>, nullptr, 0, 0),
    Row(kTQPropertyTextFont, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextFont>, Set<TQValueRef, &TQPrintingSetTextFont>, 0, 0),
    Row(kTQPropertyTextHeight, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextHeight>, Set<TQValueRef, &TQPrintingSetTextHeight>, 0, 0),
    Row(kTQPropertyTextSize, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextSize>, Set<TQValueRef, &TQPrintingSetTextSize>, 0, 0),
    Row(kTQPropertyTextStyle, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextStyle>, Set<TQValueRef, &TQPrintingSetTextStyle>, 0, 0),
    Row(kTQPropertyPrintTextAlign, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextAlign>, Set<TQValueRef, &TQPrintingSetPrintTextAlign>, 0, 0),
    Row(kTQPropertyPrintTextFont, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextFont>, Set<TQValueRef, &TQPrintingSetTextFont>, 0, 0),
    Row(kTQPropertyPrintTextHeight, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextHeight>, Set<TQValueRef, &TQPrintingSetTextHeight>, 0, 0),
    Row(kTQPropertyPrintTextSize, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextSize>, Set<TQValueRef, &TQPrintingSetTextSize>, 0, 0),
    Row(kTQPropertyPrintTextStyle, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextStyle>, Set<TQValueRef, &TQPrintingSetTextStyle>, 0, 0),
    Row(kTQPropertyPlayDestination, 0, 23, &kPlayDestinationEnum, Get<int32_t, &TQMultimediaGetPlayDestination>, Set<int32_t, &TQMultimediaSetPlayDestination>, 0, 0),
    Row(kTQPropertyPlayLoudness, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetPlayLoudness>, Set<uint16_t, &TQMultimediaSetPlayLoudness>, 0, 0),
    Row(kTQPropertyStackFiles, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetStackFiles>, Set<TQStringRef, &TQFilesSetStackFiles>, 0, 0),
    Row(kTQPropertyMenuBar, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetMenuBar>, Set<TQStringRef, &TQInterfaceSetMenuBar>, 0, 0),
    Row(kTQPropertyEditMenus, 0, 1, nullptr, Get<bool, &TQInterfaceGetEditMenus>, Set<bool, &TQInterfaceSetEditMenus>, 0, 0),
    Row(kTQPropertyBufferMode, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetBufferMode>, Set<TQStringRef, &TQInterfaceSetBufferMode>, 0, 0),
    Row(kTQPropertyMultiEffect, 0, 1, nullptr, Get<bool, &TQInterfaceGetMultiEffect>, Set<bool, &TQInterfaceSetMultiEffect>, 0, 0),
    Row(kTQPropertyUserLevel, 0, 3, nullptr, Get<int32_t, &TQInterfaceGetUserLevel>, Set<int32_t, &TQInterfaceSetUserLevel>, 0, 0),
    Row(kTQPropertyUserModify, 0, 1, nullptr, Get<bool, &TQInterfaceGetUserModify>, Set<bool, &TQInterfaceSetUserModify>, 0, 0),
    Row(kTQPropertyAccentColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetAccentColor>, SetRef<TQNamedColor, &TQInterfaceSetAccentColor>, 0, 0),
    Row(kTQPropertyHiliteColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetHiliteColor>, SetRef<TQNamedColor, &TQInterfaceSetHiliteColor>, 0, 0),
    Row(kTQPropertyPaintCompression, 0, 23, &kPaintCompressionEnum, Get<int32_t, &TQInterfaceGetPaintCompression>, Set<int32_t, &TQInterfaceSetPaintCompression>, 0, 0),
    Row(kTQPropertyLinkColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkColor>, 0, 0),
    Row(kTQPropertyLinkHiliteColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkHiliteColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkHiliteColor>, 0, 0),
    Row(kTQPropertyLinkVisitedColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkVisitedColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkVisitedColor>, 0, 0),
    Row(kTQPropertyUnderlineLinks, 0, 1, nullptr, Get<bool, &TQInterfaceGetUnderlineLinks>, Set<bool, &TQInterfaceSetUnderlineLinks>, 0, 0),
    Row(kTQPropertySelectGroupedControls, 0, 1, nullptr, Get<bool, &TQInterfaceGetSelectGroupedControls>, Set<bool, &TQInterfaceSetSelectGroupedControls>, 0, 0),
    Row(kTQPropertyIcon, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetIcon>, Set<uint32_t, &TQInterfaceSetIcon>, 0, 0),
    Row(kTQPropertyShowInvisibles, 0, 1, nullptr, Get<bool, &TQInterfaceGetShowInvisibles>, Set<bool, &TQInterfaceSetShowInvisibles>, 0, 0),
    Row(kTQPropertyURLResponse, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetURLResponse>, nullptr, 0, 0),
    Row(kTQPropertyFTPProxy, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetFTPProxy>, Set<TQStringRef, &TQNetworkSetFTPProxy>, 0, 0),
    Row(kTQPropertyHTTPProxy, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetHTTPProxy>, Set<TQStringRef, &TQNetworkSetHTTPProxy>, 0, 0),
    Row(kTQPropertyHTTPHeaders, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetHTTPHeaders>, Set<TQStringRef, &TQNetworkSetHTTPHeaders>, 0, 0),
    Row(kTQPropertySocketTimeoutInterval, 0, 9, nullptr, Get<double, &TQNetworkGetSocketTimeoutInterval>, Set<double, &TQNetworkSetSocketTimeoutInterval>, 0, 0),
    Row(kTQPropertySecureMode, 0, 1, nullptr, Get<bool, &TQEngineGetSecureMode>, Set<bool, &TQEngineSetSecureMode>, 0, 0),
    Row(kTQPropertySecurityCategories, 0, 22, &kSecurityCategoriesSet, Get<uint32_t, &TQEngineGetSecurityCategories>, nullptr, 0, 0),
    Row(kTQPropertySecurityPermissions, 0, 22, &kSecurityCategoriesSet, Get<uint32_t, &TQEngineGetSecurityPermissions>, Set<uint32_t, &TQEngineSetSecurityPermissions>, 0, 0),
    Row(kTQPropertySerialControlString, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetSerialControlString>, Set<TQStringRef, &TQNetworkSetSerialControlString>, 0, 0),
    Row(kTQPropertyHideConsoleWindows, 0, 1, nullptr, Get<bool, &TQInterfaceGetHideConsoleWindows>, Set<bool, &TQInterfaceSetHideConsoleWindows>, 0, 0),
    Row(kTQPropertyRandomSeed, 0, 3, nullptr, Get<int32_t, &TQGetRandomSeed>, Set<int32_t, &TQSetRandomSeed>, 0, 0),
    Row(kTQPropertyLockCursor, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockCursor>, Set<bool, &TQInterfaceSetLockCursor>, 0, 0),
    Row(kTQPropertyLockErrorDialogs, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockErrorDialogs>, Set<bool, &TQInterfaceSetLockErrorDialogs>, 0, 0),
    Row(kTQPropertyLockMenus, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMenus>, Set<bool, &TQInterfaceSetLockMenus>, 0, 0),
    Row(kTQPropertyLockMessages, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMessages>, Set<bool, &TQInterfaceSetLockMessages>, 0, 0),
    Row(kTQPropertyLockMoves, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMoves>, Set<bool, &TQInterfaceSetLockMoves>, 0, 0),
    Row(kTQPropertyLockRecent, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockRecent>, Set<bool, &TQInterfaceSetLockRecent>, 0, 0),
    Row(kTQPropertyDefaultMenuBar, 0, 36, nullptr, Get<TQNameRef, &TQInterfaceGetDefaultMenuBar>, Set<TQNameRef, &TQInterfaceSetDefaultMenuBar>, 0, 0),
    Row(kTQPropertyStackFileVersion, 0, 24, &kTQInterfaceStackFileVersionType, Get<uint32_t, &TQInterfaceGetStackFileVersion>, SetRef<uint32_t, &TQInterfaceSetStackFileVersion>, 0, 0),
    Row(kTQPropertyDefaultStack, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetDefaultStack>, Set<TQStringRef, &TQInterfaceSetDefaultStack>, 0, 0),
    Row(kTQPropertyDefaultCursor, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetDefaultCursor>, Set<uint32_t, &TQInterfaceSetDefaultCursor>, 0, 0),
    Row(kTQPropertyCursor, 0, 29, nullptr, GetOptional<uint32_t, &TQInterfaceGetCursor>, SetOptional<uint32_t, &TQInterfaceSetCursor>, 0, 0),
    Row(kTQPropertyTwelveHourTime, 0, 1, nullptr, Get<bool, &TQDateTimeGetTwelveHourTime>, Set<bool, &TQDateTimeSetTwelveHourTime>, 0, 0),
    Row(kTQPropertyQTIdleRate, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetQTIdleRate>, Set<uint16_t, &TQMultimediaSetQTIdleRate>, 0, 0),
    Row(kTQPropertyDontUseQT, 0, 1, nullptr, Get<bool, &TQMultimediaGetDontUseQT>, Set<bool, &TQMultimediaSetDontUseQT>, 0, 0),
    Row(kTQPropertyDontUseQTEffects, 0, 1, nullptr, Get<bool, &TQMultimediaGetDontUseQTEffects>, Set<bool, &TQMultimediaSetDontUseQTEffects>, 0, 0),
    Row(kTQPropertyRecursionLimit, 0, 8, nullptr, Get<uint32_t, &TQEngineGetRecursionLimit>, Set<uint32_t, &TQEngineSetRecursionLimit>, 0, 0),
    Row(kTQPropertyIdleRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetIdleRate>, Set<uint16_t, &TQInterfaceSetIdleRate>, 0, 0),
    Row(kTQPropertyIdleTicks, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetIdleTicks>, Set<uint16_t, &TQInterfaceSetIdleTicks>, 0, 0),
    Row(kTQPropertyBlinkRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetBlinkRate>, Set<uint16_t, &TQInterfaceSetBlinkRate>, 0, 0),
    Row(kTQPropertyRepeatRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRepeatRate>, Set<uint16_t, &TQInterfaceSetRepeatRate>, 0, 0),
    Row(kTQPropertyRepeatDelay, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRepeatDelay>, Set<uint16_t, &TQInterfaceSetRepeatDelay>, 0, 0),
    Row(kTQPropertyTypingRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetTypingRate>, Set<uint16_t, &TQInterfaceSetTypingRate>, 0, 0),
    Row(kTQPropertySyncRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetSyncRate>, Set<uint16_t, &TQInterfaceSetSyncRate>, 0, 0),
    Row(kTQPropertyEffectRate, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetEffectRate>, Set<uint16_t, &TQInterfaceSetEffectRate>, 0, 0),
    Row(kTQPropertyDoubleClickDelta, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDoubleClickDelta>, Set<uint16_t, &TQInterfaceSetDoubleClickDelta>, 0, 0),
    Row(kTQPropertyDoubleClickInterval, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDoubleClickInterval>, Set<uint16_t, &TQInterfaceSetDoubleClickInterval>, 0, 0),
    Row(kTQPropertyTooltipDelay, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetTooltipDelay>, Set<uint16_t, &TQInterfaceSetTooltipDelay>, 0, 0),
    Row(kTQPropertyLongWindowTitles, 0, 1, nullptr, Get<bool, &TQInterfaceGetLongWindowTitles>, Set<bool, &TQInterfaceSetLongWindowTitles>, 0, 0),
    Row(kTQPropertyBlindTyping, 0, 1, nullptr, Get<bool, &TQInterfaceGetBlindTyping>, Set<bool, &TQInterfaceSetBlindTyping>, 0, 0),
    Row(kTQPropertyPowerKeys, 0, 1, nullptr, Get<bool, &TQInterfaceGetPowerKeys>, Set<bool, &TQInterfaceSetPowerKeys>, 0, 0),
    Row(kTQPropertyTextArrows, 0, 1, nullptr, Get<bool, &TQInterfaceGetTextArrows>, Set<bool, &TQInterfaceSetTextArrows>, 0, 0),
    Row(kTQPropertyScreenNoPixmaps, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenNoPixmaps>, Set<bool, &TQInterfaceSetScreenNoPixmaps>, 0, 0),
    Row(kTQPropertyLowResolutionTimers, 0, 1, nullptr, Get<bool, &TQInterfaceGetLowResolutionTimers>, Set<bool, &TQInterfaceSetLowResolutionTimers>, 0, 0),
    Row(kTQPropertyColorMap, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetColorMap>, Set<TQStringRef, &TQInterfaceSetColorMap>, 0, 0),
    Row(kTQPropertyNavigationArrows, 0, 1, nullptr, Get<bool, &TQInterfaceGetNavigationArrows>, Set<bool, &TQInterfaceSetNavigationArrows>, 0, 0),
    Row(kTQPropertyExtendKey, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetExtendKey>, Set<uint16_t, &TQInterfaceSetExtendKey>, 0, 0),
    Row(kTQPropertyPointerFocus, 0, 1, nullptr, Get<bool, &TQInterfaceGetPointerFocus>, Set<bool, &TQInterfaceSetPointerFocus>, 0, 0),
    Row(kTQPropertyEmacsKeyBindings, 0, 1, nullptr, Get<bool, &TQInterfaceGetEmacsKeyBindings>, Set<bool, &TQInterfaceSetEmacsKeyBindings>, 0, 0),
    Row(kTQPropertyRaiseMenus, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaiseMenus>, Set<bool, &TQInterfaceSetRaiseMenus>, 0, 0),
    Row(kTQPropertyActivatePalettes, 0, 1, nullptr, Get<bool, &TQInterfaceGetActivatePalettes>, Set<bool, &TQInterfaceSetActivatePalettes>, 0, 0),
    Row(kTQPropertyHidePalettes, 0, 1, nullptr, Get<bool, &TQInterfaceGetHidePalettes>, Set<bool, &TQInterfaceSetHidePalettes>, 0, 0),
    Row(kTQPropertyRaisePalettes, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaisePalettes>, Set<bool, &TQInterfaceSetRaisePalettes>, 0, 0),
    Row(kTQPropertyRaiseWindows, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaiseWindows>, Set<bool, &TQInterfaceSetRaiseWindows>, 0, 0),
    Row(kTQPropertyHideBackdrop, 0, 1, nullptr, Get<bool, &TQInterfaceGetHideBackdrop>, Set<bool, &TQInterfaceSetHideBackdrop>, 0, 0),
    Row(kTQPropertyDontUseNS, 0, 1, nullptr, Get<bool, &TQInterfaceGetDontUseNS>, Set<bool, &TQInterfaceSetDontUseNS>, 0, 0),
    Row(kTQPropertyProportionalThumbs, 0, 1, nullptr, Get<bool, &TQInterfaceGetProportionalThumbs>, Set<bool, &TQInterfaceSetProportionalThumbs>, 0, 0),
    Row(kTQPropertyScreenSharedMemory, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenSharedMemory>, Set<bool, &TQInterfaceSetScreenSharedMemory>, 0, 0),
    Row(kTQPropertyScreenGamma, 0, 9, nullptr, Get<double, &TQInterfaceGetScreenGamma>, Set<double, &TQInterfaceSetScreenGamma>, 0, 0),
    Row(kTQPropertySelectionMode, 0, 23, &kSelectionModeEnum, Get<int32_t, &TQInterfaceGetSelectionMode>, Set<int32_t, &TQInterfaceSetSelectionMode>, 0, 0),
    Row(kTQPropertySelectionHandleColor, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetSelectionHandleColor>, SetRef<TQNamedColor, &TQInterfaceSetSelectionHandleColor>, 0, 0),
    Row(kTQPropertyWindowBoundingRect, 0, 14, nullptr, Get<TQRectangle, &TQInterfaceGetWindowBoundingRect>, SetRef<TQRectangle, &TQInterfaceSetWindowBoundingRect>, 0, 0),
    Row(kTQPropertyJPEGQuality, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetJPEGQuality>, Set<uint16_t, &TQInterfaceSetJPEGQuality>, 0, 0),
    Row(kTQPropertyRelayerGroupedControls, 0, 1, nullptr, Get<bool, &TQInterfaceGetRelayerGroupedControls>, Set<bool, &TQInterfaceSetRelayerGroupedControls>, 0, 0),
    Row(kTQPropertyScreenVCSharedMemory, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenVCSharedMemory>, Set<bool, &TQInterfaceSetScreenVCSharedMemory>, 0, 0),
    Row(kTQPropertyVideoClipPlayer, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetVideoClipPlayer>, Set<TQStringRef, &TQMultimediaSetVideoClipPlayer>, 0, 0),
    Row(kTQPropertySoundChannel, 0, 3, nullptr, Get<int32_t, &TQMultimediaGetSoundChannel>, Set<int32_t, &TQMultimediaSetSoundChannel>, 0, 0),
    Row(kTQPropertyMultiple, 0, 1, nullptr, Get<bool, &TQInterfaceGetMultiple>, Set<bool, &TQInterfaceSetMultiple>, 0, 0),
    Row(kTQPropertyMultiSpace, 0, 3, nullptr, Get<int32_t, &TQInterfaceGetMultiSpace>, Set<int32_t, &TQInterfaceSetMultiSpace>, 0, 0),
    Row(kTQPropertyAddress, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetAddress>, nullptr, 0, 0),
    Row(kTQPropertyStacksInUse, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetStacksInUse>, nullptr, 0, 0),
    Row(kTQPropertyFontFilesInUse, 0, 38, nullptr, GetCounted<TQStringRef, &TQFilesGetFontFilesInUse>, nullptr, 0, 0),
    Row(kTQPropertyShellCommand, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetShellCommand>, Set<TQStringRef, &TQFilesSetShellCommand>, 0, 0),
    Row(kTQPropertyDefaultFolder, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDefaultFolder>, Set<TQStringRef, &TQFilesSetDefaultFolder>, 0, 0),
    Row(kTQPropertyEngine, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetEngine>, nullptr, 0, 0),
    Row(kTQPropertyHome, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetHome>, nullptr, 0, 0),
    Row(kTQPropertyDocuments, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDocuments>, nullptr, 0, 0),
    Row(kTQPropertyDesktop, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDesktop>, nullptr, 0, 0),
    Row(kTQPropertyTemporary, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetTemporary>, nullptr, 0, 0),
    Row(kTQPropertyRecording, 0, 1, nullptr, Get<bool, &TQMultimediaGetRecording>, Set<bool, &TQMultimediaSetRecording>, 0, 0),
    Row(kTQPropertySSLCertificates, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetSSLCertificates>, Set<TQStringRef, &TQNetworkSetSSLCertificates>, 0, 0),
    Row(kTQPropertyTraceAbort, 0, 1, nullptr, Get<bool, &TQDebuggingGetTraceAbort>, Set<bool, &TQDebuggingSetTraceAbort>, 0, 0),
    Row(kTQPropertyTraceDelay, 0, 5, nullptr, Get<uint16_t, &TQDebuggingGetTraceDelay>, Set<uint16_t, &TQDebuggingSetTraceDelay>, 0, 0),
    Row(kTQPropertyTraceReturn, 0, 1, nullptr, Get<bool, &TQDebuggingGetTraceReturn>, Set<bool, &TQDebuggingSetTraceReturn>, 0, 0),
    Row(kTQPropertyTraceStack, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetTraceStack>, Set<TQStringRef, &TQDebuggingSetTraceStack>, 0, 0),
    Row(kTQPropertyTraceUntil, 0, 5, nullptr, Get<uint16_t, &TQDebuggingGetTraceUntil>, Set<uint16_t, &TQDebuggingSetTraceUntil>, 0, 0),
    Row(kTQPropertyMessageMessages, 0, 1, nullptr, Get<bool, &TQDebuggingGetMessageMessages>, Set<bool, &TQDebuggingSetMessageMessages>, 0, 0),
    Row(kTQPropertyCentered, 0, 1, nullptr, Get<bool, &TQInterfaceGetCentered>, Set<bool, &TQInterfaceSetCentered>, 0, 0),
    Row(kTQPropertyGrid, 0, 1, nullptr, Get<bool, &TQInterfaceGetGrid>, Set<bool, &TQInterfaceSetGrid>, 0, 0),
    Row(kTQPropertyGridSize, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetGridSize>, Set<uint16_t, &TQInterfaceSetGridSize>, 0, 0),
    Row(kTQPropertySlices, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetSlices>, Set<uint16_t, &TQInterfaceSetSlices>, 0, 0),
    Row(kTQPropertyBeepLoudness, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepLoudness>, Set<int16_t, &TQInterfaceSetBeepLoudness>, 0, 0),
    Row(kTQPropertyBeepPitch, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepPitch>, Set<int16_t, &TQInterfaceSetBeepPitch>, 0, 0),
    Row(kTQPropertyBeepDuration, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepDuration>, Set<int16_t, &TQInterfaceSetBeepDuration>, 0, 0),
    Row(kTQPropertyBeepSound, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetBeepSound>, Set<TQStringRef, &TQInterfaceSetBeepSound>, 0, 0),
    Row(kTQPropertyTool, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetTool>, Set<TQStringRef, &TQInterfaceSetTool>, 0, 0),
    Row(kTQPropertyBrush, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetBrush>, Set<uint32_t, &TQInterfaceSetBrush>, 0, 0),
    Row(kTQPropertyEraser, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetEraser>, Set<uint32_t, &TQInterfaceSetEraser>, 0, 0),
    Row(kTQPropertySpray, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetSpray>, Set<uint32_t, &TQInterfaceSetSpray>, 0, 0),
    Row(kTQPropertyDefaultNetworkInterface, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetDefaultNetworkInterface>, Set<TQStringRef, &TQNetworkSetDefaultNetworkInterface>, 0, 0),
    Row(kTQPropertyNetworkInterfaces, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetNetworkInterfaces>, nullptr, 0, 0),
    Row(kTQPropertyDebugContext, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetDebugContext>, Set<TQStringRef, &TQDebuggingSetDebugContext>, 0, 0),
    Row(kTQPropertyExecutionContexts, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetExecutionContexts>, nullptr, 0, 0),
    Row(kTQPropertyBreakpoints, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetBreakpoints>, Set<TQStringRef, &TQDebuggingSetBreakpoints>, 0, 0),
    Row(kTQPropertyWatchedVariables, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetWatchedVariables>, Set<TQStringRef, &TQDebuggingSetWatchedVariables>, 0, 0),
    Row(kTQPropertyLogMessage, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetLogMessage>, Set<TQStringRef, &TQDebuggingSetLogMessage>, 0, 0),
    Row(kTQPropertyClipboardData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetClipboardData>, 0, 1),
    Row(kTQPropertyDragData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetDragData>, SetKeyed<TQValueRef, &TQPasteboardSetDragData>, 0, 1),
    Row(kTQPropertyClipboardData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetClipboardData>, Set<TQValueRef, &TQPasteboardSetClipboardData>, 0, 0),
    Row(kTQPropertyDragData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetDragData>, Set<TQValueRef, &TQPasteboardSetDragData>, 0, 0),
    Row(kTQPropertyRawClipboardData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetRawClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetRawClipboardData>, 0, 1),
    Row(kTQPropertyRawClipboardData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetRawClipboardData>, Set<TQValueRef, &TQPasteboardSetRawClipboardData>, 0, 0),
    Row(kTQPropertyRawDragData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetRawDragData>, SetKeyed<TQValueRef, &TQPasteboardSetRawDragData>, 0, 1),
    Row(kTQPropertyRawDragData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetRawDragData>, Set<TQValueRef, &TQPasteboardSetRawDragData>, 0, 0),
    Row(kTQPropertyFullClipboardData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetFullClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetFullClipboardData>, 0, 1),
    Row(kTQPropertyFullClipboardData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetFullClipboardData>, Set<TQValueRef, &TQPasteboardSetFullClipboardData>, 0, 0),
    Row(kTQPropertyFullDragData, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetFullDragData>, SetKeyed<TQValueRef, &TQPasteboardSetFullDragData>, 0, 1),
    Row(kTQPropertyFullDragData, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetFullDragData>, Set<TQValueRef, &TQPasteboardSetFullDragData>, 0, 0),
    Row(kTQPropertyColorDialogColors, 0, 38, nullptr, GetCounted<TQStringRef, &TQInterfaceGetColorDialogColors>, SetCounted<TQStringRef, &TQInterfaceSetColorDialogColors>, 0, 0),
    Row(kTQPropertyPixelScale, 0, 9, nullptr, Get<double, &TQInterfaceGetPixelScale>, Set<double, &TQInterfaceSetPixelScale>, 0, 0),
    Row(kTQPropertySystemPixelScale, 0, 9, nullptr, Get<double, &TQInterfaceGetSystemPixelScale>, nullptr, 0, 0),
    Row(kTQPropertyMoveSpeed, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetMoveSpeed>, Set<uint16_t, &TQInterfaceSetMoveSpeed>, 0, 0),
    Row(kTQPropertyDragSpeed, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDragSpeed>, Set<uint16_t, &TQInterfaceSetDragSpeed>, 0, 0),
    Row(kTQPropertyUsePixelScaling, 0, 1, nullptr, Get<bool, &TQInterfaceGetUsePixelScaling>, Set<bool, &TQInterfaceSetUsePixelScaling>, 0, 0),
    Row(kTQPropertyScreenPixelScale, 0, 9, nullptr, Get<double, &TQInterfaceGetScreenPixelScale>, nullptr, 0, 0),
    Row(kTQPropertyScreenPixelScales, 0, 41, nullptr, GetCounted<double, &TQInterfaceGetScreenPixelScales>, nullptr, 0, 0),
    Row(kTQPropertyLoadedExtensions, 0, 37, nullptr, Get<TQProperListRef, &TQEngineGetLoadedExtensions>, nullptr, 0, 0),
    Row(kTQPropertySystemAppearance, 0, 23, &kSystemAppearanceEnum, Get<int32_t, &TQInterfaceGetSystemAppearance>, nullptr, 0, 0),
};

namespace
{

// Every read of a global property searched the whole table from its start;
// the rows of each id are chained in table order instead, so a lookup visits
// only its own id's rows and the first that matches is the one it found.
struct GlobalRowIndex
{
    // Row numbers are stored plus one so that 0 can mean that there is none, which is also what
    // the vector is filled with. If an id has the rows 5 and 9, first[id] is 6. An id that no row
    // uses keeps 0, so gaps between ids cost two bytes each and need no special case.
    std::vector<uint16_t> first;  // by id: 1 + the row, or 0
    // Indexed by row, not by id. For an id with the rows 5 and 9, next[5] is 10 and next[9] stays
    // 0, which ends the chain. The initializer matters: the constructor writes only the links that
    // exist and relies on the rest being 0.
    uint16_t next[kTQGlobalPropertyCount] = {};  // 1 + the next row of the id, or 0

    // Builds the chains in two passes over the table, one for the size and one for the links, so
    // the cost grows with the number of rows plus the largest id and not with their product.
    GlobalRowIndex()
    {
        // Starts at 0, the smallest possible id, so the vectors get at least one slot whatever the
        // table holds.
        uint32_t t_largest = 0;
        // The largest id is found from the table itself, so new ids need no constant to be kept up
        // to date here, and rows may stand in any order of id.
        for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
            t_largest = std::max(t_largest, t_row.property_id);
        // One slot more than the largest id, so that this id is a valid index too: with a largest
        // id of 300 the slots run from 0 to 300. The widening to size_t comes before the addition
        // so that the sum is not formed in 32 bits, where the highest value would wrap to 0.
        first.assign(size_t(t_largest) + 1, 0);
        // Remembers for each id the row that currently ends its chain, again plus one. It lets a
        // row be appended without walking the chain, and is needed only while building, so it is a
        // local and not a member.
        std::vector<uint16_t> t_last(first.size(), 0);
        // Rows are visited in ascending order and appended at the end of their chains. This is
        // what preserves the precedence of the table; inserting at the front, or looping
        // backwards, would make later rows win over earlier ones that also match.
        for (size_t i = 0; i < kTQGlobalPropertyCount; i++)
        {
            // No range test is needed for the accesses below, since the first pass saw this same
            // id when it sized the vectors.
            uint32_t t_id = kTQGlobalPropertyTable[i].property_id;
            // A 0 means that this is the id's first row, so it becomes the head. Otherwise the row
            // that ended the chain so far is linked to this one. For the rows 5 and 9: at 5 the
            // head becomes 6; at 9 the last entry is 6, so next[6 - 1] becomes 10.
            if (first[t_id] == 0)
                first[t_id] = uint16_t(i + 1);
            else
                next[t_last[t_id] - 1] = uint16_t(i + 1);
            // Has to follow the link step, which still needs the previous end. Done earlier, a
            // second row of an id would be linked to itself, and a lookup that does not match it
            // would never leave the loop.
            t_last[t_id] = uint16_t(i + 1);
        }
    }
};

// The largest number stored is the last row plus one, which equals the count, so a count below
// 0xFFFF fits in 16 bits with room to spare. Without this check, a table that outgrew the type
// would have its row numbers cut off by the uint16_t casts, and the chains would lead to wrong
// rows.
static_assert(kTQGlobalPropertyCount < 0xFFFF, "row numbers are 16-bit");

}  // namespace

// Finds the row for an id in the form asked for, or null when the id is unknown or has no such
// form. The result points into the constant table, so it stays valid and must not be freed. The
// search does not consider whether the access is a read or a write: a row with a null setter is
// returned all the same, and the caller has to look at the accessor before using it.
const TQPropertyInfo *TQGlobalPropertyFind(uint32_t property_id, bool effective, bool is_array)
{
    // Built during the first call and kept from then on; the language guarantees that this happens
    // once even if several threads arrive together. The index is constant afterwards, so lookups
    // only read it.
    static const GlobalRowIndex s_index;
    // The id comes from the caller and can be larger than any in the table; without this test it
    // would index beyond the vector. Smaller ids that no row uses pass it and are dealt with by
    // the loop, which ends at once on their 0.
    if (property_id >= s_index.first.size())
        return nullptr;
    // The flags become 0 or 1 to match the way the columns of the table are written, so they can
    // be compared directly below.
    uint8_t t_effective = effective ? 1 : 0;
    // True when the script gave a key. It selects between the keyed and the whole row of ids that
    // have both, as the clipboard and drag data do.
    uint8_t t_array = is_array ? 1 : 0;
    // The loop variable is a row number plus one, in both its start and its step, so the same 0
    // ends the walk for an unknown id and for a chain that is used up. With the rows 5 and 9 it
    // takes the values 6, 10 and 0.
    for (uint16_t t_at = s_index.first[property_id]; t_at != 0; t_at = s_index.next[t_at - 1])
    {
        // Takes off the one again to get the real row. The loop condition has ruled out 0, so the
        // subtraction cannot fall below the start of the table.
        const TQPropertyInfo &t_row = kTQGlobalPropertyTable[t_at - 1];
        // The key form must agree exactly, but the effective flag counts only for rows that
        // distinguish it. Asking for the effective stack limit skips the first of its rows, whose
        // flag is 0, and returns the second; asking for the effective line size returns its
        // ordinary row, since that has no separate form. Both rows of such an id therefore need
        // has_effective set, or the plain one, standing first, would answer for the effective form
        // as well.
        if (t_row.is_array == t_array && (t_row.has_effective == 0 || t_row.effective == t_effective))
            return &t_row;
    }
    // Also reached by a known id in a form it lacks: the stack limit with a key visits both of its
    // rows, finds is_array 0 in each and ends here. There is no fallback from the keyed form to
    // the whole value.
    return nullptr;
}
