// The global property table: every property read or set without an
// object, in lookup order (the context-local ones first), with its value
// type, descriptor and accessors.

#include "engine/syntax/global-properties.h"

#include "engine/exec/date-functions.h"
#include "engine/exec/global-property-accessors.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{

// ---- accessor thunks: one fixed shape, forwarding to the accessor ----

template <typename T, void (*F)(TQExecContext &, T &)>
void Get(TQExecContext &ctxt, const TQPropertyTarget &, void *r_native)
{
    F(ctxt, *static_cast<T *>(r_native));
}

template <typename T, void (*F)(TQExecContext &, TQNameRef, T &)>
void GetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    F(ctxt, target.index, *static_cast<T *>(r_native));
}

template <typename T, void (*F)(TQExecContext &, T *&)>
void GetOptional(TQExecContext &ctxt, const TQPropertyTarget &, void *&x_native)
{
    T *t_value = static_cast<T *>(x_native);
    F(ctxt, t_value);
    x_native = t_value;
}

template <typename T, void (*F)(TQExecContext &, uindex_t &, T *&)>
void GetCounted(TQExecContext &ctxt, const TQPropertyTarget &, uindex_t &r_count, void *&r_array)
{
    T *t_values = nullptr;
    r_count = 0;
    F(ctxt, r_count, t_values);
    r_array = t_values;
}

template <typename T, void (*F)(TQExecContext &, T)>
void Set(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    F(ctxt, *static_cast<const T *>(native));
}

template <typename T, void (*F)(TQExecContext &, TQNameRef, T)>
void SetKeyed(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    F(ctxt, target.index, *static_cast<const T *>(native));
}

template <typename T, void (*F)(TQExecContext &, const T &)>
void SetRef(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    F(ctxt, *static_cast<const T *>(native));
}

template <typename T, void (*F)(TQExecContext &, const T *)>
void SetOptional(TQExecContext &ctxt, const TQPropertyTarget &, const void *native)
{
    F(ctxt, static_cast<const T *>(native));
}

template <typename T, void (*F)(TQExecContext &, uindex_t, const T *)>
void SetCounted(TQExecContext &ctxt, const TQPropertyTarget &, uindex_t count, const void *array)
{
    F(ctxt, count, static_cast<const T *>(array));
}

// The getter in the member its shape uses: the codes read into a local
// record (15, 17, 18, 20-24, 31, 37, 43) take the local form.
constexpr bool IsLocalCode(uint32_t code)
{
    return code == 15 || code == 17 || code == 18 || (code >= 20 && code <= 24) || code == 31 || code == 37 ||
           code == 43;
}

constexpr TQPropertyGetter MakeGetter(uint32_t code, TQPropertyGetPlain getter)
{
    TQPropertyGetter t_getter{};
    if (IsLocalCode(code))
        t_getter.local = getter;
    else
        t_getter.plain = getter;
    return t_getter;
}

constexpr TQPropertyGetter MakeGetter(uint32_t, TQPropertyGetOptional getter)
{
    TQPropertyGetter t_getter{};
    t_getter.optional = getter;
    return t_getter;
}

constexpr TQPropertyGetter MakeGetter(uint32_t, TQPropertyGetCounted getter)
{
    TQPropertyGetter t_getter{};
    t_getter.counted = getter;
    return t_getter;
}

constexpr TQPropertySetter MakeSetter(TQPropertySetPlain setter)
{
    TQPropertySetter t_setter{};
    t_setter.plain = setter;
    return t_setter;
}

constexpr TQPropertySetter MakeSetter(TQPropertySetCounted setter)
{
    TQPropertySetter t_setter{};
    t_setter.counted = setter;
    return t_setter;
}

constexpr TQPropertySetter MakeSetter(std::nullptr_t)
{
    TQPropertySetter t_setter{};
    t_setter.none = nullptr;
    return t_setter;
}

// One row; the getter and setter in whichever shape their code takes.
template <typename G, typename S>
constexpr TQPropertyInfo Row(uint32_t id, uint8_t effective, uint32_t code, const void *type_info, G getter,
                             S setter, uint8_t has_effective, uint8_t is_array)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.effective = effective;
    t_info.type = code;
    t_info.type_info = type_info;
    t_info.getter = MakeGetter(code, getter);
    t_info.setter = MakeSetter(setter);
    t_info.has_effective = has_effective;
    t_info.is_array = is_array;
    t_info.chunk = 0;
    return t_info;
}

// ---- enumeration and set descriptors ----

const TQSetPropertyTypeEntry kPrinterFeaturesSetEntries[] = {
    {"collate", 0},
    {"copies", 1},
    {"color", 2},
    {"duplex", 3},
};
const TQSetPropertyType kPrinterFeaturesSet = {"PrinterFeatures", 4, kPrinterFeaturesSetEntries};

const TQEnumPropertyTypeEntry kPrintPaperOrientationEnumEntries[] = {
    {"portrait", 0, 0},
    {"reverse portrait", 1, 0},
    {"landscape", 2, 0},
    {"reverse landscape", 3, 0},
};
const TQEnumPropertyType kPrintPaperOrientationEnum = {"PrintPaperOrientation", 4, kPrintPaperOrientationEnumEntries};

const TQEnumPropertyTypeEntry kPrintDuplexEnumEntries[] = {
    {"none", 0, 0},
    {"short edge", 1, 0},
    {"long edge", 2, 0},
};
const TQEnumPropertyType kPrintDuplexEnum = {"PrintDuplex", 3, kPrintDuplexEnumEntries};

const TQEnumPropertyTypeEntry kErrorModeEnumEntries[] = {
    {"", 0, 1},
    {"quiet", 1, 0},
    {"stderr", 3, 0},
    {"inline", 2, 0},
    {"debugger", 4, 1},
};
const TQEnumPropertyType kErrorModeEnum = {"Server.ErrorMode", 5, kErrorModeEnumEntries};

const TQEnumPropertyTypeEntry kOutputLineEndingsEnumEntries[] = {
    {"lf", 0, 0},
    {"cr", 1, 0},
    {"crlf", 2, 0},
};
const TQEnumPropertyType kOutputLineEndingsEnum = {"Server.OutputLineEndings", 3, kOutputLineEndingsEnumEntries};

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
const TQEnumPropertyType kOutputTextEncodingEnum = {"Server.OutputTextEncoding", 10, kOutputTextEncodingEnumEntries};

const TQEnumPropertyTypeEntry kLookAndFeelEnumEntries[] = {
    {"Appearance Manager", 1, 0},
    {"Motif", 2, 0},
    {"Macintosh", 4, 0},
    {"Windows 95", 5, 0},
};
const TQEnumPropertyType kLookAndFeelEnum = {"LookAndFeel", 4, kLookAndFeelEnumEntries};

const TQEnumPropertyTypeEntry kDragActionEnumEntries[] = {
    {"none", 0, 0},
    {"move", 1, 0},
    {"copy", 2, 0},
    {"link", 4, 0},
};
const TQEnumPropertyType kDragActionEnum = {"DragAction", 4, kDragActionEnumEntries};

const TQSetPropertyTypeEntry kAllowableDragActionsSetEntries[] = {
    {"move", 0},
    {"copy", 1},
    {"link", 2},
};
const TQSetPropertyType kAllowableDragActionsSet = {"AllowableDragActions", 3, kAllowableDragActionsSetEntries};

const TQEnumPropertyTypeEntry kProcessTypeEnumEntries[] = {
    {"background", 0, 0},
    {"foreground", 1, 0},
};
const TQEnumPropertyType kProcessTypeEnum = {"ProcessType", 2, kProcessTypeEnumEntries};

const TQEnumPropertyTypeEntry kPlayDestinationEnumEntries[] = {
    {"external", 0, 0},
    {"internal", 1, 0},
};
const TQEnumPropertyType kPlayDestinationEnum = {"PlayDestination", 2, kPlayDestinationEnumEntries};

const TQEnumPropertyTypeEntry kPaintCompressionEnumEntries[] = {
    {"png", 7, 0},
    {"jpeg", 5, 0},
    {"gif", 4, 0},
    {"rle", 6, 0},
};
const TQEnumPropertyType kPaintCompressionEnum = {"PaintCompression", 4, kPaintCompressionEnumEntries};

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
const TQSetPropertyType kSecurityCategoriesSet = {"SecurityCategories", 11, kSecurityCategoriesSetEntries};

const TQEnumPropertyTypeEntry kSelectionModeEnumEntries[] = {
    {"surround", 0, 0},
    {"intersect", 1, 0},
};
const TQEnumPropertyType kSelectionModeEnum = {"SelectionMode", 2, kSelectionModeEnumEntries};

const TQEnumPropertyTypeEntry kSystemAppearanceEnumEntries[] = {
    {"light", 0, 0},
    {"dark", 1, 0},
};
const TQEnumPropertyType kSystemAppearanceEnum = {"SystemAppearance", 2, kSystemAppearanceEnumEntries};

}  // namespace

const TQPropertyInfo kTQGlobalPropertyTable[kTQGlobalPropertyCount] = {
    Row(9, 0, 1, nullptr, Get<bool, &TQEngineGetCaseSensitive>, Set<bool, &TQEngineSetCaseSensitive>, 0, 0),  // casesensitive
    Row(10, 0, 1, nullptr, Get<bool, &TQEngineGetFormSensitive>, Set<bool, &TQEngineSetFormSensitive>, 0, 0),  // formsensitive
    Row(11, 0, 2, nullptr, Get<int16_t, &TQEngineGetCenturyCutOff>, Set<int16_t, &TQEngineSetCenturyCutOff>, 0, 0),  // centurycutoff
    Row(12, 0, 1, nullptr, Get<bool, &TQEngineGetConvertOctals>, Set<bool, &TQEngineSetConvertOctals>, 0, 0),  // convertoctals
    Row(13, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetItemDelimiter>, Set<TQStringRef, &TQEngineSetItemDelimiter>, 0, 0),  // itemdel, itemdelimiter
    Row(14, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetColumnDelimiter>, Set<TQStringRef, &TQEngineSetColumnDelimiter>, 0, 0),  // columndel, columndelimiter
    Row(16, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetRowDelimiter>, Set<TQStringRef, &TQEngineSetRowDelimiter>, 0, 0),  // rowdel, rowdelimiter
    Row(15, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetLineDelimiter>, Set<TQStringRef, &TQEngineSetLineDelimiter>, 0, 0),  // linedel, linedelimiter
    Row(18, 0, 1, nullptr, Get<bool, &TQEngineGetWholeMatches>, Set<bool, &TQEngineSetWholeMatches>, 0, 0),  // wholematches
    Row(19, 0, 1, nullptr, Get<bool, &TQEngineGetUseSystemDate>, Set<bool, &TQEngineSetUseSystemDate>, 0, 0),  // usesystemdate
    Row(20, 0, 1, nullptr, Get<bool, &TQEngineGetUseUnicode>, Set<bool, &TQEngineSetUseUnicode>, 0, 0),  // useunicode
    Row(17, 0, 24, &kTQEngineNumberFormatType, Get<TQNumberFormat, &TQEngineGetNumberFormat>, SetRef<TQNumberFormat, &TQEngineSetNumberFormat>, 0, 0),  // numberformat
    Row(97, 0, 22, &kPrinterFeaturesSet, Get<uint32_t, &TQPrintingGetPrinterFeatures>, nullptr, 0, 0),  // printerfeatures
    Row(96, 0, 24, &kTQPrinterPrintDeviceOutputType, Get<TQPrintDeviceOutput, &TQPrintingGetPrinterOutput>, SetRef<TQPrintDeviceOutput, &TQPrintingSetPrinterOutput>, 0, 0),  // printeroutput
    Row(100, 0, 23, &kPrintPaperOrientationEnum, Get<int32_t, &TQPrintingGetPrintPaperOrientation>, Set<int32_t, &TQPrintingSetPrintPaperOrientation>, 0, 0),  // printpaperorientation
    Row(108, 0, 24, &kTQPrintingPrinterPageRangeType, Get<TQPrinterPageRanges, &TQPrintingGetPrintRanges>, SetRef<TQPrinterPageRanges, &TQPrintingSetPrintRanges>, 0, 0),  // printranges
    Row(99, 0, 17, nullptr, Get<TQPoint32, &TQPrintingGetPrintPaperSize>, SetRef<TQPoint32, &TQPrintingSetPrintPaperSize>, 0, 0),  // printpapersize
    Row(101, 0, 9, nullptr, Get<double, &TQPrintingGetPrintPaperScale>, Set<double, &TQPrintingSetPrintPaperScale>, 0, 0),  // printpaperscale
    Row(102, 0, 14, nullptr, Get<TQRectangle, &TQPrintingGetPrintPaperRectangle>, nullptr, 0, 0),  // printpaperrect, printpaperrectangle
    Row(103, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintTitle>, Set<TQStringRef, &TQPrintingSetPrintTitle>, 0, 0),  // printtitle
    Row(105, 0, 2, nullptr, Get<int16_t, &TQPrintingGetPrintCopies>, Set<int16_t, &TQPrintingSetPrintCopies>, 0, 0),  // printcopies
    Row(106, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintCollate>, Set<bool, &TQPrintingSetPrintCollate>, 0, 0),  // printcollate
    Row(104, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintColors>, Set<bool, &TQPrintingSetPrintColors>, 0, 0),  // printcolors
    Row(107, 0, 23, &kPrintDuplexEnum, Get<int32_t, &TQPrintingGetPrintDuplex>, Set<int32_t, &TQPrintingSetPrintDuplex>, 0, 0),  // printduplex
    Row(109, 0, 27, nullptr, GetOptional<int16_t, &TQPrintingGetPrintPageNumber>, nullptr, 0, 0),  // printpagenumber
    Row(98, 0, 14, nullptr, Get<TQRectangle, &TQPrintingGetPrintRectangle>, nullptr, 0, 0),  // printrect, printrectangle
    Row(95, 0, 12, nullptr, Get<TQDataRef, &TQPrintingGetPrinterSettings>, Set<TQDataRef, &TQPrintingSetPrinterSettings>, 0, 0),  // printersettings
    Row(94, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrinterName>, Set<TQStringRef, &TQPrintingSetPrinterName>, 0, 0),  // printername
    Row(87, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintFontTable>, Set<TQStringRef, &TQPrintingSetPrintFontTable>, 0, 0),  // printfonttable
    Row(89, 0, 17, nullptr, Get<TQPoint32, &TQPrintingGetPrintGutters>, SetRef<TQPoint32, &TQPrintingSetPrintGutters>, 0, 0),  // printgutters
    Row(90, 0, 18, nullptr, Get<TQQuad32, &TQPrintingGetPrintMargins>, SetRef<TQQuad32, &TQPrintingSetPrintMargins>, 0, 0),  // printmargins
    Row(92, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintRowsFirst>, Set<bool, &TQPrintingSetPrintRowsFirst>, 0, 0),  // printrowsfirst
    Row(93, 0, 9, nullptr, Get<double, &TQPrintingGetPrintScale>, Set<double, &TQPrintingSetPrintScale>, 0, 0),  // printscale
    Row(86, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetPrintCommand>, Set<TQStringRef, &TQPrintingSetPrintCommand>, 0, 0),  // printcommand
    Row(91, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintRotated>, Set<bool, &TQPrintingSetPrintRotated>, 0, 0),  // printrotated
    Row(88, 0, 1, nullptr, Get<bool, &TQPrintingGetPrintCardBorders>, Set<bool, &TQPrintingSetPrintCardBorders>, 0, 0),  // printcardborders
    Row(85, 0, 11, nullptr, Get<TQStringRef, &TQPrintingGetAvailablePrinters>, nullptr, 0, 0),  // availableprinters
    Row(197, 0, 23, &kErrorModeEnum, Get<int32_t, &TQServerGetErrorMode>, Set<int32_t, &TQServerSetErrorMode>, 0, 0),  // errormode
    Row(203, 0, 23, &kOutputLineEndingsEnum, Get<int32_t, &TQServerGetOutputLineEndings>, Set<int32_t, &TQServerSetOutputLineEndings>, 0, 0),  // outputlineendings
    Row(202, 0, 23, &kOutputTextEncodingEnum, Get<int32_t, &TQServerGetOutputTextEncoding>, Set<int32_t, &TQServerSetOutputTextEncoding>, 0, 0),  // outputtextencoding
    Row(204, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionSavePath>, Set<TQStringRef, &TQServerSetSessionSavePath>, 0, 0),  // sessionsavepath
    Row(205, 0, 8, nullptr, Get<uint32_t, &TQServerGetSessionLifetime>, Set<uint32_t, &TQServerSetSessionLifetime>, 0, 0),  // sessionlifetime
    Row(206, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionCookieName>, Set<TQStringRef, &TQServerSetSessionCookieName>, 0, 0),  // sessioncookiename
    Row(207, 0, 11, nullptr, Get<TQStringRef, &TQServerGetSessionId>, Set<TQStringRef, &TQServerSetSessionId>, 0, 0),  // sessionid
    Row(208, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptExecutionErrors>, nullptr, 0, 0),  // scriptexecutionerrors
    Row(209, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptParsingErrors>, nullptr, 0, 0),  // scriptparsingerrors
    Row(746, 0, 11, nullptr, GetKeyed<TQStringRef, &TQEngineGetKwxLibraryMapping>, SetKeyed<TQStringRef, &TQEngineSetKwxLibraryMapping>, 0, 1),  // kwxlibrarymapping
    Row(618, 0, 5, nullptr, Get<uint16_t, &TQEngineGetKwxRuntimeBehaviour>, Set<uint16_t, &TQEngineSetKwxRuntimeBehaviour>, 0, 0),  // kwxruntimebehaviour
    Row(124, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetHCImportStat>, Set<TQStringRef, &TQEngineSetHCImportStat>, 0, 0),  // hcimportstat
    Row(125, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetScriptTextFont>, Set<TQStringRef, &TQEngineSetScriptTextFont>, 0, 0),  // scripttextfont
    Row(126, 0, 3, nullptr, Get<int32_t, &TQEngineGetScriptTextSize>, Set<int32_t, &TQEngineSetScriptTextSize>, 0, 0),  // scripttextsize
    Row(115, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetDialogData>, Set<TQValueRef, &TQInterfaceSetDialogData>, 0, 0),  // dialogdata
    Row(127, 0, 23, &kLookAndFeelEnum, Get<int32_t, &TQInterfaceGetLookAndFeel>, Set<int32_t, &TQInterfaceSetLookAndFeel>, 0, 0),  // lookandfeel
    Row(128, 0, 16, nullptr, Get<TQPoint, &TQInterfaceGetScreenMouseLoc>, SetRef<TQPoint, &TQInterfaceSetScreenMouseLoc>, 0, 0),  // screenmouseloc
    Row(133, 0, 24, &kTQInterfaceBackdropType, Get<TQBackdropValue, &TQInterfaceGetBackdrop>, SetRef<TQBackdropValue, &TQInterfaceSetBackdrop>, 0, 0),  // backdrop
    Row(132, 0, 1, nullptr, Get<bool, &TQInterfaceGetBufferHiddenImages>, Set<bool, &TQInterfaceSetBufferHiddenImages>, 0, 0),  // bufferhiddenimages
    Row(138, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemFileSelector>, Set<bool, &TQInterfaceSetSystemFileSelector>, 0, 0),  // systemfileselector
    Row(139, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemColorSelector>, Set<bool, &TQInterfaceSetSystemColorSelector>, 0, 0),  // systemcolorselector
    Row(140, 0, 1, nullptr, Get<bool, &TQInterfaceGetSystemPrintSelector>, Set<bool, &TQInterfaceSetSystemPrintSelector>, 0, 0),  // systemprintselector
    Row(130, 0, 5, nullptr, Get<uint16_t, &TQFilesGetUmask>, Set<uint16_t, &TQFilesSetUmask>, 0, 0),  // umask
    Row(141, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetFileType>, Set<TQStringRef, &TQFilesSetFileType>, 0, 0),  // filetype
    Row(135, 0, 1, nullptr, Get<bool, &TQEngineGetAllowInterrupts>, Set<bool, &TQEngineSetAllowInterrupts>, 0, 0),  // allowinterrupts
    Row(136, 0, 1, nullptr, Get<bool, &TQEngineGetExplicitVariables>, Set<bool, &TQEngineSetExplicitVariables>, 0, 0),  // explicitvariables, explicitvars
    Row(137, 0, 1, nullptr, Get<bool, &TQEngineGetPreserveVariables>, Set<bool, &TQEngineSetPreserveVariables>, 0, 0),  // preservevariables, preservevars
    Row(181, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetRecordSampleSize>, Set<uint16_t, &TQMultimediaSetRecordSampleSize>, 0, 0),  // recordsamplesize
    Row(179, 0, 9, nullptr, Get<double, &TQMultimediaGetRecordRate>, Set<double, &TQMultimediaSetRecordRate>, 0, 0),  // recordrate
    Row(180, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetRecordChannels>, Set<uint16_t, &TQMultimediaSetRecordChannels>, 0, 0),  // recordchannels
    Row(183, 0, 24, &kTQMultimediaRecordFormatType, Get<TQRecordFormat, &TQMultimediaGetRecordFormat>, SetRef<TQRecordFormat, &TQMultimediaSetRecordFormat>, 0, 0),  // recordformat
    Row(182, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetRecordCompression>, Set<TQStringRef, &TQMultimediaSetRecordCompression>, 0, 0),  // recordcompression
    Row(184, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetRecordInput>, Set<TQStringRef, &TQMultimediaSetRecordInput>, 0, 0),  // recordinput
    Row(120, 0, 23, &kDragActionEnum, Get<int32_t, &TQPasteboardGetDragAction>, Set<int32_t, &TQPasteboardSetDragAction>, 0, 0),  // dragaction
    Row(116, 0, 1, nullptr, Get<bool, &TQPasteboardGetAcceptDrop>, Set<bool, &TQPasteboardSetAcceptDrop>, 0, 0),  // acceptdrop
    Row(121, 0, 8, nullptr, Get<uint32_t, &TQPasteboardGetDragImage>, Set<uint32_t, &TQPasteboardSetDragImage>, 0, 0),  // dragimage
    Row(122, 0, 33, nullptr, GetOptional<TQPoint, &TQPasteboardGetDragImageOffset>, SetOptional<TQPoint, &TQPasteboardSetDragImageOffset>, 0, 0),  // dragimageoffset
    Row(117, 0, 22, &kAllowableDragActionsSet, Get<uint32_t, &TQPasteboardGetAllowableDragActions>, Set<uint32_t, &TQPasteboardSetAllowableDragActions>, 0, 0),  // allowabledragactions
    Row(191, 0, 1, nullptr, Get<bool, &TQInterfaceGetAllowInlineInput>, Set<bool, &TQInterfaceSetAllowInlineInput>, 0, 0),  // allowinlineinput
    Row(119, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDragDelta>, Set<uint16_t, &TQInterfaceSetDragDelta>, 0, 0),  // dragdelta
    Row(142, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStackFileType>, Set<TQStringRef, &TQInterfaceSetStackFileType>, 0, 0),  // stackfiletype
    Row(198, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetIconMenu>, Set<TQStringRef, &TQInterfaceSetIconMenu>, 0, 0),  // iconmenu
    Row(199, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetStatusIcon>, Set<uint32_t, &TQInterfaceSetStatusIcon>, 0, 0),  // statusicon
    Row(201, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStatusIconTooltip>, Set<TQStringRef, &TQInterfaceSetStatusIconTooltip>, 0, 0),  // statusicontooltip
    Row(200, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetStatusIconMenu>, Set<TQStringRef, &TQInterfaceSetStatusIconMenu>, 0, 0),  // statusiconmenu
    Row(196, 0, 23, &kProcessTypeEnum, Get<int32_t, &TQInterfaceGetProcessType>, Set<int32_t, &TQInterfaceSetProcessType>, 0, 0),  // processtype
    Row(623, 0, 8, nullptr, Get<uint32_t, &TQEngineGetStackLimit>, Set<uint32_t, &TQEngineSetStackLimit>, 1, 0),  // stacklimit
    Row(623, 1, 8, nullptr, Get<uint32_t, &TQEngineGetEffectiveStackLimit>, nullptr, 1, 0),  // stacklimit
    Row(211, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetImageCacheLimit>, Set<uint32_t, &TQInterfaceSetImageCacheLimit>, 0, 0),  // imagecachelimit
    Row(212, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetImageCacheUsage>, nullptr, 0, 0),  // imagecacheusage
    Row(633, 0, 1, nullptr, Get<bool, &TQNetworkGetAllowDatagramBroadcasts>, Set<bool, &TQNetworkSetAllowDatagramBroadcasts>, 0, 0),  // allowdatagrambroadcasts
    Row(280, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetFillBack>, Set<TQValueRef, &TQInterfaceSetFillBack>, 0, 0),  // fillback
    Row(291, 0, 0, nullptr, Get<TQValueRef, &TQInterfaceGetPenBack>, Set<TQValueRef, &TQInterfaceSetPenBack>, 0, 0),  // penback
    Row(278, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetBrushColor>, SetRef<TQNamedColor, &TQInterfaceSetBrushColor>, 0, 0),  // brushcolor, fillfore
    Row(289, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetPenColor>, SetRef<TQNamedColor, &TQInterfaceSetPenColor>, 0, 0),  // pencolor, penfore
    Row(279, 0, 28, nullptr, GetOptional<uint16_t, &TQInterfaceGetBrushPattern>, SetOptional<uint16_t, &TQInterfaceSetBrushPattern>, 0, 0),  // brushpattern, fillpat, pattern
    Row(290, 0, 28, nullptr, GetOptional<uint16_t, &TQInterfaceGetPenPattern>, SetOptional<uint16_t, &TQInterfaceSetPenPattern>, 0, 0),  // penpat, penpattern
    Row(283, 0, 1, nullptr, Get<bool, &TQInterfaceGetFilled>, Set<bool, &TQInterfaceSetFilled>, 0, 0),  // filled, showfill
    Row(293, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetPolySides>, Set<uint16_t, &TQInterfaceSetPolySides>, 0, 0),  // polysides
    Row(286, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),  // linesize
    Row(151, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),  // penwidth
    Row(152, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetLineSize>, Set<uint16_t, &TQInterfaceSetLineSize>, 0, 0),  // penheight
    Row(527, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRoundRadius>, Set<uint16_t, &TQInterfaceSetRoundRadius>, 0, 0),  // roundheight, roundradius, roundwidth
    Row(525, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetStartAngle>, Set<uint16_t, &TQInterfaceSetStartAngle>, 0, 0),  // startangle
    Row(526, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetArcAngle>, Set<uint16_t, &TQInterfaceSetArcAngle>, 0, 0),  // arcangle
    Row(296, 0, 1, nullptr, Get<bool, &TQInterfaceGetRoundEnds>, Set<bool, &TQInterfaceSetRoundEnds>, 0, 0),  // roundends
    Row(533, 0, 44, nullptr, GetCounted<int32_t, &TQInterfaceGetDashes>, SetCounted<int32_t, &TQInterfaceSetDashes>, 0, 0),  // dashes
    Row(25, 0, 1, nullptr, Get<bool, &TQInterfaceGetEditBackground>, Set<bool, &TQInterfaceSetEditBackground>, 0, 0),  // editbackground, editbg, editbkgnd
    Row(35, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockScreen>, Set<bool, &TQInterfaceSetLockScreen>, 0, 0),  // lockscreen
    Row(330, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetRecentCards>, nullptr, 0, 0),  // recentcards
    Row(331, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetRecentNames>, nullptr, 0, 0),  // backlist, recentnames
    Row(297, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextAlign>, nullptr, 0, 0),  // textalign
    Row(298, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextFont>, Set<TQValueRef, &TQPrintingSetTextFont>, 0, 0),  // textfont
    Row(299, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextHeight>, Set<TQValueRef, &TQPrintingSetTextHeight>, 0, 0),  // textheight
    Row(300, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextSize>, Set<TQValueRef, &TQPrintingSetTextSize>, 0, 0),  // textsize
    Row(661, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextStyle>, Set<TQValueRef, &TQPrintingSetTextStyle>, 0, 0),  // textstyle
    Row(110, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextAlign>, Set<TQValueRef, &TQPrintingSetPrintTextAlign>, 0, 0),  // printtextalign
    Row(111, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextFont>, Set<TQValueRef, &TQPrintingSetTextFont>, 0, 0),  // printtextfont
    Row(112, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextHeight>, Set<TQValueRef, &TQPrintingSetTextHeight>, 0, 0),  // printtextheight
    Row(113, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextSize>, Set<TQValueRef, &TQPrintingSetTextSize>, 0, 0),  // printtextsize
    Row(114, 0, 0, nullptr, Get<TQValueRef, &TQPrintingGetTextStyle>, Set<TQValueRef, &TQPrintingSetTextStyle>, 0, 0),  // printtextstyle
    Row(42, 0, 23, &kPlayDestinationEnum, Get<int32_t, &TQMultimediaGetPlayDestination>, Set<int32_t, &TQMultimediaSetPlayDestination>, 0, 0),  // playdestination
    Row(41, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetPlayLoudness>, Set<uint16_t, &TQMultimediaSetPlayLoudness>, 0, 0),  // playloudness
    Row(27, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetStackFiles>, Set<TQStringRef, &TQFilesSetStackFiles>, 0, 0),  // stackfiles
    Row(369, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetMenuBar>, Set<TQStringRef, &TQInterfaceSetMenuBar>, 0, 0),  // menubar
    Row(148, 0, 1, nullptr, Get<bool, &TQInterfaceGetEditMenus>, Set<bool, &TQInterfaceSetEditMenus>, 0, 0),  // editmenus
    Row(131, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetBufferMode>, Set<TQStringRef, &TQInterfaceSetBufferMode>, 0, 0),  // buffermode
    Row(134, 0, 1, nullptr, Get<bool, &TQInterfaceGetMultiEffect>, Set<bool, &TQInterfaceSetMultiEffect>, 0, 0),  // multieffect
    Row(312, 0, 3, nullptr, Get<int32_t, &TQInterfaceGetUserLevel>, Set<int32_t, &TQInterfaceSetUserLevel>, 0, 0),  // userlevel
    Row(318, 0, 1, nullptr, Get<bool, &TQInterfaceGetUserModify>, Set<bool, &TQInterfaceSetUserModify>, 0, 0),  // usermodify
    Row(163, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetAccentColor>, SetRef<TQNamedColor, &TQInterfaceSetAccentColor>, 0, 0),  // accentcolor
    Row(241, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetHiliteColor>, SetRef<TQNamedColor, &TQInterfaceSetHiliteColor>, 0, 0),  // hilitecolor, markercolor, thirdcolor
    Row(166, 0, 23, &kPaintCompressionEnum, Get<int32_t, &TQInterfaceGetPaintCompression>, Set<int32_t, &TQInterfaceSetPaintCompression>, 0, 0),  // paintcompression
    Row(174, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkColor>, 0, 0),  // linkcolor
    Row(175, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkHiliteColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkHiliteColor>, 0, 0),  // linkhilitecolor
    Row(176, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetLinkVisitedColor>, SetRef<TQNamedColor, &TQInterfaceSetLinkVisitedColor>, 0, 0),  // linkvisitedcolor
    Row(177, 0, 1, nullptr, Get<bool, &TQInterfaceGetUnderlineLinks>, Set<bool, &TQInterfaceSetUnderlineLinks>, 0, 0),  // showgroups, underlinelinks
    Row(170, 0, 1, nullptr, Get<bool, &TQInterfaceGetSelectGroupedControls>, Set<bool, &TQInterfaceSetSelectGroupedControls>, 0, 0),  // selectgroupedcontrols
    Row(474, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetIcon>, Set<uint32_t, &TQInterfaceSetIcon>, 0, 0),  // icon
    Row(159, 0, 1, nullptr, Get<bool, &TQInterfaceGetShowInvisibles>, Set<bool, &TQInterfaceSetShowInvisibles>, 0, 0),  // showinvisibles
    Row(619, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetURLResponse>, nullptr, 0, 0),  // urlresponse
    Row(156, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetFTPProxy>, Set<TQStringRef, &TQNetworkSetFTPProxy>, 0, 0),  // ftpproxy
    Row(158, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetHTTPProxy>, Set<TQStringRef, &TQNetworkSetHTTPProxy>, 0, 0),  // httpproxy
    Row(157, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetHTTPHeaders>, Set<TQStringRef, &TQNetworkSetHTTPHeaders>, 0, 0),  // httpheaders
    Row(160, 0, 9, nullptr, Get<double, &TQNetworkGetSocketTimeoutInterval>, Set<double, &TQNetworkSetSocketTimeoutInterval>, 0, 0),  // sockettimeoutinterval
    Row(145, 0, 1, nullptr, Get<bool, &TQEngineGetSecureMode>, Set<bool, &TQEngineSetSecureMode>, 0, 0),  // securemode
    Row(622, 0, 22, &kSecurityCategoriesSet, Get<uint32_t, &TQEngineGetSecurityCategories>, nullptr, 0, 0),  // securitycategories
    Row(621, 0, 22, &kSecurityCategoriesSet, Get<uint32_t, &TQEngineGetSecurityPermissions>, Set<uint32_t, &TQEngineSetSecurityPermissions>, 0, 0),  // securitypermissions
    Row(146, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetSerialControlString>, Set<TQStringRef, &TQNetworkSetSerialControlString>, 0, 0),  // serialcontrolstring
    Row(155, 0, 1, nullptr, Get<bool, &TQInterfaceGetHideConsoleWindows>, Set<bool, &TQInterfaceSetHideConsoleWindows>, 0, 0),  // hideconsolewindows
    Row(161, 0, 3, nullptr, Get<int32_t, &TQGetRandomSeed>, Set<int32_t, &TQSetRandomSeed>, 0, 0),  // randomseed
    Row(29, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockCursor>, Set<bool, &TQInterfaceSetLockCursor>, 0, 0),  // lockcursor
    Row(30, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockErrorDialogs>, Set<bool, &TQInterfaceSetLockErrorDialogs>, 0, 0),  // lockerrordialogs
    Row(31, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMenus>, Set<bool, &TQInterfaceSetLockMenus>, 0, 0),  // lockmenus
    Row(32, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMessages>, Set<bool, &TQInterfaceSetLockMessages>, 0, 0),  // lockmessages
    Row(33, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockMoves>, Set<bool, &TQInterfaceSetLockMoves>, 0, 0),  // lockmoves
    Row(34, 0, 1, nullptr, Get<bool, &TQInterfaceGetLockRecent>, Set<bool, &TQInterfaceSetLockRecent>, 0, 0),  // lockrecent
    Row(162, 0, 36, nullptr, Get<TQNameRef, &TQInterfaceGetDefaultMenuBar>, Set<TQNameRef, &TQInterfaceSetDefaultMenuBar>, 0, 0),  // defaultmenubar
    Row(143, 0, 24, &kTQInterfaceStackFileVersionType, Get<uint32_t, &TQInterfaceGetStackFileVersion>, SetRef<uint32_t, &TQInterfaceSetStackFileVersion>, 0, 0),  // stackfileversion
    Row(26, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetDefaultStack>, Set<TQStringRef, &TQInterfaceSetDefaultStack>, 0, 0),  // defaultstack
    Row(22, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetDefaultCursor>, Set<uint32_t, &TQInterfaceSetDefaultCursor>, 0, 0),  // defaultcursor
    Row(21, 0, 29, nullptr, GetOptional<uint32_t, &TQInterfaceGetCursor>, SetOptional<uint32_t, &TQInterfaceSetCursor>, 0, 0),  // cursor
    Row(44, 0, 1, nullptr, Get<bool, &TQDateTimeGetTwelveHourTime>, Set<bool, &TQDateTimeSetTwelveHourTime>, 0, 0),  // twelvehourtime
    Row(194, 0, 5, nullptr, Get<uint16_t, &TQMultimediaGetQTIdleRate>, Set<uint16_t, &TQMultimediaSetQTIdleRate>, 0, 0),  // qtidlerate
    Row(57, 0, 1, nullptr, Get<bool, &TQMultimediaGetDontUseQT>, Set<bool, &TQMultimediaSetDontUseQT>, 0, 0),  // dontuseqt
    Row(58, 0, 1, nullptr, Get<bool, &TQMultimediaGetDontUseQTEffects>, Set<bool, &TQMultimediaSetDontUseQTEffects>, 0, 0),  // dontuseqteffects
    Row(50, 0, 8, nullptr, Get<uint32_t, &TQEngineGetRecursionLimit>, Set<uint32_t, &TQEngineSetRecursionLimit>, 0, 0),  // recursionlimit
    Row(46, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetIdleRate>, Set<uint16_t, &TQInterfaceSetIdleRate>, 0, 0),  // idlerate
    Row(47, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetIdleTicks>, Set<uint16_t, &TQInterfaceSetIdleTicks>, 0, 0),  // idleticks
    Row(49, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetBlinkRate>, Set<uint16_t, &TQInterfaceSetBlinkRate>, 0, 0),  // blinkrate
    Row(51, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRepeatRate>, Set<uint16_t, &TQInterfaceSetRepeatRate>, 0, 0),  // repeatrate
    Row(52, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetRepeatDelay>, Set<uint16_t, &TQInterfaceSetRepeatDelay>, 0, 0),  // repeatdelay
    Row(53, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetTypingRate>, Set<uint16_t, &TQInterfaceSetTypingRate>, 0, 0),  // typingrate
    Row(54, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetSyncRate>, Set<uint16_t, &TQInterfaceSetSyncRate>, 0, 0),  // syncrate
    Row(55, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetEffectRate>, Set<uint16_t, &TQInterfaceSetEffectRate>, 0, 0),  // effectrate
    Row(60, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDoubleClickDelta>, Set<uint16_t, &TQInterfaceSetDoubleClickDelta>, 0, 0),  // doubleclickdelta
    Row(59, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDoubleClickInterval>, Set<uint16_t, &TQInterfaceSetDoubleClickInterval>, 0, 0),  // doubleclickinterval
    Row(368, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetTooltipDelay>, Set<uint16_t, &TQInterfaceSetTooltipDelay>, 0, 0),  // tooltipdelay
    Row(61, 0, 1, nullptr, Get<bool, &TQInterfaceGetLongWindowTitles>, Set<bool, &TQInterfaceSetLongWindowTitles>, 0, 0),  // longwindowtitles
    Row(62, 0, 1, nullptr, Get<bool, &TQInterfaceGetBlindTyping>, Set<bool, &TQInterfaceSetBlindTyping>, 0, 0),  // blindtyping
    Row(63, 0, 1, nullptr, Get<bool, &TQInterfaceGetPowerKeys>, Set<bool, &TQInterfaceSetPowerKeys>, 0, 0),  // powerkeys
    Row(65, 0, 1, nullptr, Get<bool, &TQInterfaceGetTextArrows>, Set<bool, &TQInterfaceSetTextArrows>, 0, 0),  // textarrows
    Row(68, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenNoPixmaps>, Set<bool, &TQInterfaceSetScreenNoPixmaps>, 0, 0),  // screennopixmaps
    Row(70, 0, 1, nullptr, Get<bool, &TQInterfaceGetLowResolutionTimers>, Set<bool, &TQInterfaceSetLowResolutionTimers>, 0, 0),  // lowresolutiontimers
    Row(67, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetColorMap>, Set<TQStringRef, &TQInterfaceSetColorMap>, 0, 0),  // colormap
    Row(64, 0, 1, nullptr, Get<bool, &TQInterfaceGetNavigationArrows>, Set<bool, &TQInterfaceSetNavigationArrows>, 0, 0),  // navigationarrows
    Row(66, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetExtendKey>, Set<uint16_t, &TQInterfaceSetExtendKey>, 0, 0),  // extendkey
    Row(69, 0, 1, nullptr, Get<bool, &TQInterfaceGetPointerFocus>, Set<bool, &TQInterfaceSetPointerFocus>, 0, 0),  // pointerfocus
    Row(167, 0, 1, nullptr, Get<bool, &TQInterfaceGetEmacsKeyBindings>, Set<bool, &TQInterfaceSetEmacsKeyBindings>, 0, 0),  // emacskeybindings
    Row(71, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaiseMenus>, Set<bool, &TQInterfaceSetRaiseMenus>, 0, 0),  // raisemenus
    Row(72, 0, 1, nullptr, Get<bool, &TQInterfaceGetActivatePalettes>, Set<bool, &TQInterfaceSetActivatePalettes>, 0, 0),  // activatepalettes
    Row(73, 0, 1, nullptr, Get<bool, &TQInterfaceGetHidePalettes>, Set<bool, &TQInterfaceSetHidePalettes>, 0, 0),  // hidepalettes
    Row(74, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaisePalettes>, Set<bool, &TQInterfaceSetRaisePalettes>, 0, 0),  // raisepalettes
    Row(195, 0, 1, nullptr, Get<bool, &TQInterfaceGetRaiseWindows>, Set<bool, &TQInterfaceSetRaiseWindows>, 0, 0),  // raisewindows
    Row(193, 0, 1, nullptr, Get<bool, &TQInterfaceGetHideBackdrop>, Set<bool, &TQInterfaceSetHideBackdrop>, 0, 0),  // hidebackdrop
    Row(56, 0, 1, nullptr, Get<bool, &TQInterfaceGetDontUseNS>, Set<bool, &TQInterfaceSetDontUseNS>, 0, 0),  // dontusens
    Row(75, 0, 1, nullptr, Get<bool, &TQInterfaceGetProportionalThumbs>, Set<bool, &TQInterfaceSetProportionalThumbs>, 0, 0),  // proportionalthumbs
    Row(76, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenSharedMemory>, Set<bool, &TQInterfaceSetScreenSharedMemory>, 0, 0),  // screensharedmemory
    Row(129, 0, 9, nullptr, Get<double, &TQInterfaceGetScreenGamma>, Set<double, &TQInterfaceSetScreenGamma>, 0, 0),  // screengamma
    Row(172, 0, 23, &kSelectionModeEnum, Get<int32_t, &TQInterfaceGetSelectionMode>, Set<int32_t, &TQInterfaceSetSelectionMode>, 0, 0),  // selectionmode
    Row(171, 0, 24, &kTQInterfaceNamedColorType, Get<TQNamedColor, &TQInterfaceGetSelectionHandleColor>, SetRef<TQNamedColor, &TQInterfaceSetSelectionHandleColor>, 0, 0),  // selectionhandlecolor
    Row(173, 0, 14, nullptr, Get<TQRectangle, &TQInterfaceGetWindowBoundingRect>, SetRef<TQRectangle, &TQInterfaceSetWindowBoundingRect>, 0, 0),  // windowboundingrect
    Row(164, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetJPEGQuality>, Set<uint16_t, &TQInterfaceSetJPEGQuality>, 0, 0),  // jpegquality
    Row(169, 0, 1, nullptr, Get<bool, &TQInterfaceGetRelayerGroupedControls>, Set<bool, &TQInterfaceSetRelayerGroupedControls>, 0, 0),  // relayergroupedcontrols
    Row(77, 0, 1, nullptr, Get<bool, &TQInterfaceGetScreenVCSharedMemory>, Set<bool, &TQInterfaceSetScreenVCSharedMemory>, 0, 0),  // screenvcsharedmemory
    Row(78, 0, 11, nullptr, Get<TQStringRef, &TQMultimediaGetVideoClipPlayer>, Set<TQStringRef, &TQMultimediaSetVideoClipPlayer>, 0, 0),  // vcplayer, videoclipplayer
    Row(168, 0, 3, nullptr, Get<int32_t, &TQMultimediaGetSoundChannel>, Set<int32_t, &TQMultimediaSetSoundChannel>, 0, 0),  // soundchannel
    Row(287, 0, 1, nullptr, Get<bool, &TQInterfaceGetMultiple>, Set<bool, &TQInterfaceSetMultiple>, 0, 0),  // multiple
    Row(288, 0, 3, nullptr, Get<int32_t, &TQInterfaceGetMultiSpace>, Set<int32_t, &TQInterfaceSetMultiSpace>, 0, 0),  // multispace
    Row(213, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetAddress>, nullptr, 0, 0),  // address
    Row(214, 0, 11, nullptr, Get<TQStringRef, &TQEngineGetStacksInUse>, nullptr, 0, 0),  // libraries, stacksinuse
    Row(216, 0, 38, nullptr, GetCounted<TQStringRef, &TQFilesGetFontFilesInUse>, nullptr, 0, 0),  // fontfilesinuse
    Row(84, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetShellCommand>, Set<TQStringRef, &TQFilesSetShellCommand>, 0, 0),  // shellcommand
    Row(43, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDefaultFolder>, Set<TQStringRef, &TQFilesSetDefaultFolder>, 0, 0),  // defaultfolder, directory, folder
    Row(625, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetEngine>, nullptr, 0, 0),  // engine
    Row(629, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetHome>, nullptr, 0, 0),  // home
    Row(627, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDocuments>, nullptr, 0, 0),  // documents
    Row(628, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetDesktop>, nullptr, 0, 0),  // desktop
    Row(626, 0, 11, nullptr, Get<TQStringRef, &TQFilesGetTemporary>, nullptr, 0, 0),  // temporary
    Row(178, 0, 1, nullptr, Get<bool, &TQMultimediaGetRecording>, Set<bool, &TQMultimediaSetRecording>, 0, 0),  // recording
    Row(192, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetSSLCertificates>, Set<TQStringRef, &TQNetworkSetSSLCertificates>, 0, 0),  // sslcertificates
    Row(79, 0, 1, nullptr, Get<bool, &TQDebuggingGetTraceAbort>, Set<bool, &TQDebuggingSetTraceAbort>, 0, 0),  // traceabort
    Row(80, 0, 5, nullptr, Get<uint16_t, &TQDebuggingGetTraceDelay>, Set<uint16_t, &TQDebuggingSetTraceDelay>, 0, 0),  // tracedelay
    Row(81, 0, 1, nullptr, Get<bool, &TQDebuggingGetTraceReturn>, Set<bool, &TQDebuggingSetTraceReturn>, 0, 0),  // tracereturn
    Row(82, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetTraceStack>, Set<TQStringRef, &TQDebuggingSetTraceStack>, 0, 0),  // tracestack
    Row(83, 0, 5, nullptr, Get<uint16_t, &TQDebuggingGetTraceUntil>, Set<uint16_t, &TQDebuggingSetTraceUntil>, 0, 0),  // traceuntil
    Row(188, 0, 1, nullptr, Get<bool, &TQDebuggingGetMessageMessages>, Set<bool, &TQDebuggingSetMessageMessages>, 0, 0),  // messagemessages
    Row(281, 0, 1, nullptr, Get<bool, &TQInterfaceGetCentered>, Set<bool, &TQInterfaceSetCentered>, 0, 0),  // centered
    Row(284, 0, 1, nullptr, Get<bool, &TQInterfaceGetGrid>, Set<bool, &TQInterfaceSetGrid>, 0, 0),  // grid
    Row(285, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetGridSize>, Set<uint16_t, &TQInterfaceSetGridSize>, 0, 0),  // gridsize
    Row(294, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetSlices>, Set<uint16_t, &TQInterfaceSetSlices>, 0, 0),  // slices
    Row(37, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepLoudness>, Set<int16_t, &TQInterfaceSetBeepLoudness>, 0, 0),  // beeploudness
    Row(38, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepPitch>, Set<int16_t, &TQInterfaceSetBeepPitch>, 0, 0),  // beeppitch
    Row(39, 0, 2, nullptr, Get<int16_t, &TQInterfaceGetBeepDuration>, Set<int16_t, &TQInterfaceSetBeepDuration>, 0, 0),  // beepduration
    Row(40, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetBeepSound>, Set<TQStringRef, &TQInterfaceSetBeepSound>, 0, 0),  // beepsound
    Row(147, 0, 11, nullptr, Get<TQStringRef, &TQInterfaceGetTool>, Set<TQStringRef, &TQInterfaceSetTool>, 0, 0),  // tool
    Row(277, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetBrush>, Set<uint32_t, &TQInterfaceSetBrush>, 0, 0),  // brush
    Row(282, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetEraser>, Set<uint32_t, &TQInterfaceSetEraser>, 0, 0),  // eraser
    Row(295, 0, 8, nullptr, Get<uint32_t, &TQInterfaceGetSpray>, Set<uint32_t, &TQInterfaceSetSpray>, 0, 0),  // spray
    Row(210, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetDefaultNetworkInterface>, Set<TQStringRef, &TQNetworkSetDefaultNetworkInterface>, 0, 0),  // defaultnetworkinterface
    Row(215, 0, 11, nullptr, Get<TQStringRef, &TQNetworkGetNetworkInterfaces>, nullptr, 0, 0),  // networkinterfaces
    Row(186, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetDebugContext>, Set<TQStringRef, &TQDebuggingSetDebugContext>, 0, 0),  // debugcontext
    Row(187, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetExecutionContexts>, nullptr, 0, 0),  // executioncontexts
    Row(185, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetBreakpoints>, Set<TQStringRef, &TQDebuggingSetBreakpoints>, 0, 0),  // breakpoints
    Row(189, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetWatchedVariables>, Set<TQStringRef, &TQDebuggingSetWatchedVariables>, 0, 0),  // watchedvariables
    Row(190, 0, 11, nullptr, Get<TQStringRef, &TQDebuggingGetLogMessage>, Set<TQStringRef, &TQDebuggingSetLogMessage>, 0, 0),  // logmessage
    Row(123, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetClipboardData>, 0, 1),  // clipboarddata
    Row(118, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetDragData>, SetKeyed<TQValueRef, &TQPasteboardSetDragData>, 0, 1),  // dragdata
    Row(123, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetClipboardData>, Set<TQValueRef, &TQPasteboardSetClipboardData>, 0, 0),  // clipboarddata
    Row(118, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetDragData>, Set<TQValueRef, &TQPasteboardSetDragData>, 0, 0),  // dragdata
    Row(736, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetRawClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetRawClipboardData>, 0, 1),  // rawclipboarddata
    Row(736, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetRawClipboardData>, Set<TQValueRef, &TQPasteboardSetRawClipboardData>, 0, 0),  // rawclipboarddata
    Row(737, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetRawDragData>, SetKeyed<TQValueRef, &TQPasteboardSetRawDragData>, 0, 1),  // rawdragdata
    Row(737, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetRawDragData>, Set<TQValueRef, &TQPasteboardSetRawDragData>, 0, 0),  // rawdragdata
    Row(738, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetFullClipboardData>, SetKeyed<TQValueRef, &TQPasteboardSetFullClipboardData>, 0, 1),  // fullclipboarddata
    Row(738, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetFullClipboardData>, Set<TQValueRef, &TQPasteboardSetFullClipboardData>, 0, 0),  // fullclipboarddata
    Row(739, 0, 0, nullptr, GetKeyed<TQValueRef, &TQPasteboardGetFullDragData>, SetKeyed<TQValueRef, &TQPasteboardSetFullDragData>, 0, 1),  // fulldragdata
    Row(739, 0, 0, nullptr, Get<TQValueRef, &TQPasteboardGetFullDragData>, Set<TQValueRef, &TQPasteboardSetFullDragData>, 0, 0),  // fulldragdata
    Row(638, 0, 38, nullptr, GetCounted<TQStringRef, &TQInterfaceGetColorDialogColors>, SetCounted<TQStringRef, &TQInterfaceSetColorDialogColors>, 0, 0),  // colordialogcolors
    Row(639, 0, 9, nullptr, Get<double, &TQInterfaceGetPixelScale>, Set<double, &TQInterfaceSetPixelScale>, 0, 0),  // pixelscale
    Row(640, 0, 9, nullptr, Get<double, &TQInterfaceGetSystemPixelScale>, nullptr, 0, 0),  // systempixelscale
    Row(24, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetMoveSpeed>, Set<uint16_t, &TQInterfaceSetMoveSpeed>, 0, 0),  // movespeed
    Row(23, 0, 5, nullptr, Get<uint16_t, &TQInterfaceGetDragSpeed>, Set<uint16_t, &TQInterfaceSetDragSpeed>, 0, 0),  // dragspeed
    Row(641, 0, 1, nullptr, Get<bool, &TQInterfaceGetUsePixelScaling>, Set<bool, &TQInterfaceSetUsePixelScaling>, 0, 0),  // usepixelscaling
    Row(642, 0, 9, nullptr, Get<double, &TQInterfaceGetScreenPixelScale>, nullptr, 0, 0),  // screenpixelscale
    Row(643, 0, 41, nullptr, GetCounted<double, &TQInterfaceGetScreenPixelScales>, nullptr, 0, 0),  // screenpixelscales
    Row(735, 0, 37, nullptr, Get<TQProperListRef, &TQEngineGetLoadedExtensions>, nullptr, 0, 0),  // loadedextensions
    Row(748, 0, 23, &kSystemAppearanceEnum, Get<int32_t, &TQInterfaceGetSystemAppearance>, nullptr, 0, 0),  // systemappearance
};

namespace
{

// Every read of a global property searched the whole table from its start;
// the rows of each id are chained in table order instead, so a lookup visits
// only its own id's rows and the first that matches is the one it found.
struct GlobalRowIndex
{
    std::vector<uint16_t> first;  // by id: 1 + the row, or 0
    uint16_t next[kTQGlobalPropertyCount] = {};  // 1 + the next row of the id, or 0

    GlobalRowIndex()
    {
        uint32_t t_largest = 0;
        for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
            t_largest = std::max(t_largest, t_row.property_id);
        first.assign(size_t(t_largest) + 1, 0);
        std::vector<uint16_t> t_last(first.size(), 0);
        for (size_t i = 0; i < kTQGlobalPropertyCount; i++)
        {
            uint32_t t_id = kTQGlobalPropertyTable[i].property_id;
            if (first[t_id] == 0)
                first[t_id] = uint16_t(i + 1);
            else
                next[t_last[t_id] - 1] = uint16_t(i + 1);
            t_last[t_id] = uint16_t(i + 1);
        }
    }
};

static_assert(kTQGlobalPropertyCount < 0xFFFF, "row numbers are 16-bit");

}  // namespace

const TQPropertyInfo *TQGlobalPropertyFind(uint32_t property_id, bool effective, bool is_array)
{
    static const GlobalRowIndex s_index;
    if (property_id >= s_index.first.size())
        return nullptr;
    uint8_t t_effective = effective ? 1 : 0;
    uint8_t t_array = is_array ? 1 : 0;
    for (uint16_t t_at = s_index.first[property_id]; t_at != 0; t_at = s_index.next[t_at - 1])
    {
        const TQPropertyInfo &t_row = kTQGlobalPropertyTable[t_at - 1];
        if (t_row.is_array == t_array && (t_row.has_effective == 0 || t_row.effective == t_effective))
            return &t_row;
    }
    return nullptr;
}