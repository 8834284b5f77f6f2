// The library module's calls of the exported browser functions: each shim
// takes the virtual machine's arguments (foundation strings, numbers and
// lists in, cells out), converts them to the C forms the layer's functions
// take and converts what they hand back. Strings cross as UTF-8.

#include "browser/browser-values.h"
#include "browser/browser.h"

#include "foundation/error.h"
#include "foundation/handler.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

// Each slot of p_arguments holds the address of an argument's value, so one cast and one
// dereference reach it. T must be the type really stored there, since neither it nor the index is
// checked.
template <typename T>
T &In(void **p_arguments, int p_index)
{
    return *static_cast<T *>(p_arguments[p_index]);
}

// The cell an out argument is written to.
template <typename T>
T &Out(void **p_arguments, int p_index)
{
    // The value of an out argument is itself the address of the caller's cell, hence the second
    // dereference. The result is a reference, so a shim can look at the old content before it
    // writes.
    return **static_cast<T **>(p_arguments[p_index]);
}

// r_result must point to a bool. Shims that return an object write a pointer there instead, and
// the release shims leave it alone.
void Answer(void *r_result, bool p_value)
{
    *static_cast<bool *>(r_result) = p_value;
}

// A foundation string's UTF-8 form for the call's duration.
class Utf8
{
public:
    explicit Utf8(TQStringRef p_string)
    {
        // A null string and a failed conversion end alike, with a null text and ok() false.
        if (p_string == nullptr || !TQStringConvertToUTF8String(p_string, m_text))
            m_text = nullptr;
    }
    ~Utf8() { TQMemoryDeallocate(m_text); }
    // A copy would hold the same buffer, and both destructors would free it.
    Utf8(const Utf8 &) = delete;
    Utf8 &operator=(const Utf8 &) = delete;
    bool ok() const { return m_text != nullptr; }
    // Valid only while this object lives, so the layer's call has to end before the Utf8 goes out
    // of scope.
    const char *text() const { return m_text; }

private:
    char *m_text = nullptr;
};

// Takes over p_utf8 (a string the layer handed out). The cell gets the empty
// string when there is nothing to convert, so that it always holds a string.
bool StoreString(TQStringRef &r_cell, char *p_utf8)
{
    // Built apart from the cell, so the old string is released only once the outcome is known.
    TQStringRef t_string = nullptr;
    bool t_done = p_utf8 != nullptr ? TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8),
                                                              uindex_t(std::strlen(p_utf8)), kTQStringEncodingUTF8,
                                                              false, t_string)
                                    : false;
    // The bytes have been read by now, and the buffer is freed whether or not the conversion
    // worked.
    TQMemoryDeallocate(p_utf8);
    if (r_cell != nullptr)
        TQValueRelease(r_cell);
    // The cell owns one reference, which the next store releases, so the shared empty string is
    // retained before it goes in.
    r_cell = t_done ? t_string : TQValueRetain(kTQEmptyString);
    // False for a null p_utf8 too, although the cell was filled; StringAnswer tells that case from
    // a failed conversion.
    return t_done;
}

// A string result of a call on one object: (object, [extra,] out string).
template <typename Object, typename Call>
void StringAnswer(void *r_result, void **p_arguments, int p_out, Call p_call)
{
    char *t_text = nullptr;
    // The object is argument 0. Anything else the call needs is captured by the caller's lambda,
    // since only the object and the text pass through here.
    bool t_done = p_call(In<Object>(p_arguments, 0), t_text);
    // After a failed call t_text is not used, and the cell gets the empty string.
    bool t_stored = StoreString(Out<TQStringRef>(p_arguments, p_out), t_done ? t_text : nullptr);
    // A call that succeeds with a null text answers true with an empty string; a text that cannot
    // be converted answers false, also with an empty string.
    Answer(r_result, t_done && (t_text == nullptr || t_stored));
}

bool RectFromList(TQProperListRef p_list, TQBrowserRect &r_rect)
{
    // Exactly four elements are needed; a null list is refused before its length is asked for.
    if (p_list == nullptr || TQProperListGetLength(p_list) != 4)
        return false;
    int32_t t_sides[4];
    for (uindex_t i = 0; i < 4; i++)
    {
        TQValueRef t_side = TQProperListFetchElementAtIndex(p_list, i);
        // The type is checked before the cast below. One element that is not a number refuses the
        // whole list, and r_rect stays as it was.
        if (TQValueGetTypeCode(t_side) != kTQValueTypeCodeNumber)
            return false;
        t_sides[i] = TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_side));
    }
    // Filled by position, so the list's order has to match the order of the members in
    // TQBrowserRect. ListFromRect writes left, top, right, bottom.
    r_rect = {t_sides[0], t_sides[1], t_sides[2], t_sides[3]};
    return true;
}

bool ListFromRect(const TQBrowserRect &p_rect, TQProperListRef &r_list)
{
    // Starts as nulls so that the clean-up can tell which numbers were made: if the third creation
    // fails, the first two are released and the last two slots are skipped.
    TQValueRef t_sides[4] = {};
    const int32_t t_values[4] = {p_rect.left, p_rect.top, p_rect.right, p_rect.bottom};
    for (int i = 0; i < 4; i++)
    {
        TQNumberRef t_number = nullptr;
        if (TQNumberCreateWithInteger(t_values[i], t_number))
        {
            t_sides[i] = t_number;
            continue;
        }
        for (TQValueRef t_side : t_sides)
            if (t_side != nullptr)
                TQValueRelease(t_side);
        return false;
    }
    // The list adopts the four references, so they are not released here after success.
    return TQProperListCreateAdoptingElements(t_sides, 4, r_list);
}

// A typed read of a list element (list, index, out value): the out cell gets
// the value, or its type's zero when the read fails.
template <typename T, typename Cell = T>
void ListRead(void *r_result, void **a, bool (*p_read)(TQBrowserListRef, uint32_t, T &))
{
    // Value-initialised, so the reader gets a defined value to write over.
    T t_value{};
    bool t_done = p_read(In<TQBrowserListRef>(a, 0), In<uint32_t>(a, 1), t_value);
    // Cell differs from T for nested lists and dictionaries, whose references go out through a
    // plain pointer cell. After a failure the cell is zero whatever the reader left in t_value.
    Out<Cell>(a, 2) = t_done ? Cell(t_value) : Cell{};
    Answer(r_result, t_done);
}

// The same for a dictionary entry (dictionary, key, out value).
template <typename T, typename Cell = T>
void DictionaryRead(void *r_result, void **a, bool (*p_read)(TQBrowserDictionaryRef, const char *, T &))
{
    Utf8 t_key(In<TQStringRef>(a, 1));
    T t_value{};
    // A key that is null or cannot be converted stops before the reader is called; the cell then
    // gets zero and the answer is false.
    bool t_done = t_key.ok() && p_read(In<TQBrowserDictionaryRef>(a, 0), t_key.text(), t_value);
    Out<Cell>(a, 2) = t_done ? Cell(t_value) : Cell{};
    Answer(r_result, t_done);
}

}  // namespace

// Declares and then defines one shim with external linkage: BROWSER_SHIM(TQBrowserGoBack) gives
// TQBrowserGoBackShim(void *r_result, void **a). The body that follows the macro uses r_result for
// the return value and a for the argument slots.
#define BROWSER_SHIM(name)                  \
    void name##Shim(void *, void **);       \
    void name##Shim(void *r_result, void **a)

BROWSER_SHIM(TQBrowserFactoryGet)
{
    Utf8 t_id(In<TQStringRef>(a, 0));
    TQBrowserFactoryRef t_factory = nullptr;
    // ok() is not asked here: a null text is a valid id, for which TQBrowserFactoriesGet picks the
    // default factory.
    bool t_done = TQBrowserFactoryGet(t_id.text(), t_factory);
    Out<void *>(a, 1) = t_done ? t_factory : nullptr;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserFactoryCreateBrowser)
{
    TQBrowserRef t_browser = nullptr;
    bool t_done = TQBrowserFactoryCreateBrowser(static_cast<TQBrowserFactoryRef>(In<void *>(a, 0)),
                                                In<void *>(a, 1), In<void *>(a, 2), t_browser);
    // The cell is written on failure too, as null, so the caller never reads an old pointer.
    Out<void *>(a, 3) = t_done ? t_browser : nullptr;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserRetain)
{
    *static_cast<void **>(r_result) = TQBrowserRetain(In<TQBrowserRef>(a, 0));
}

BROWSER_SHIM(TQBrowserRelease)
{
    (void)r_result;
    TQBrowserRelease(In<TQBrowserRef>(a, 0));
}

BROWSER_SHIM(TQBrowserGetNativeLayer)
{
    *static_cast<void **>(r_result) = TQBrowserGetNativeLayer(In<TQBrowserRef>(a, 0));
}

BROWSER_SHIM(TQBrowserGetRect)
{
    TQBrowserRect t_rect = {};
    TQProperListRef t_list = nullptr;
    // The list is made only if the rectangle was read, and both must succeed before the cell is
    // touched.
    bool t_done = TQBrowserGetRect(In<TQBrowserRef>(a, 0), t_rect) && ListFromRect(t_rect, t_list);
    TQProperListRef &t_cell = Out<TQProperListRef>(a, 1);
    // Unlike the string shims, a failure leaves the caller's list in place. On success the old
    // list is released and the cell takes over the reference from ListFromRect.
    if (t_done)
    {
        if (t_cell != nullptr)
            TQValueRelease(t_cell);
        t_cell = t_list;
    }
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserSetRect)
{
    TQBrowserRect t_rect = {};
    // The conversion comes first, so a list that is not four numbers answers false without a call
    // to the browser.
    Answer(r_result, RectFromList(In<TQProperListRef>(a, 1), t_rect) && TQBrowserSetRect(In<TQBrowserRef>(a, 0), t_rect));
}

BROWSER_SHIM(TQBrowserGetBoolProperty)
{
    bool t_value = false;
    bool t_done = TQBrowserGetBoolProperty(In<TQBrowserRef>(a, 0), TQBrowserProperty(In<int32_t>(a, 1)), t_value);
    // Written whatever the outcome: a failed read leaves false here unless the layer's function
    // changed t_value.
    Out<bool>(a, 2) = t_value;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserSetBoolProperty)
{
    Answer(r_result,
           TQBrowserSetBoolProperty(In<TQBrowserRef>(a, 0), TQBrowserProperty(In<int32_t>(a, 1)), In<bool>(a, 2)));
}

BROWSER_SHIM(TQBrowserGetStringProperty)
{
    // Read ahead and captured, because StringAnswer hands the lambda only the browser and the
    // text.
    TQBrowserProperty t_property = TQBrowserProperty(In<int32_t>(a, 1));
    StringAnswer<TQBrowserRef>(r_result, a, 2, [t_property](TQBrowserRef p_browser, char *&r_text) {
        return TQBrowserGetStringProperty(p_browser, t_property, r_text);
    });
}

BROWSER_SHIM(TQBrowserSetStringProperty)
{
    Utf8 t_value(In<TQStringRef>(a, 2));
    // A null value answers false and leaves the property alone; it does not clear it.
    Answer(r_result, t_value.ok() && TQBrowserSetStringProperty(In<TQBrowserRef>(a, 0),
                                                                TQBrowserProperty(In<int32_t>(a, 1)), t_value.text()));
}

BROWSER_SHIM(TQBrowserGetIntegerProperty)
{
    int32_t t_value = 0;
    bool t_done =
        TQBrowserGetIntegerProperty(In<TQBrowserRef>(a, 0), TQBrowserProperty(In<int32_t>(a, 1)), t_value);
    Out<int32_t>(a, 2) = t_value;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserSetIntegerProperty)
{
    Answer(r_result, TQBrowserSetIntegerProperty(In<TQBrowserRef>(a, 0), TQBrowserProperty(In<int32_t>(a, 1)),
                                                 In<int32_t>(a, 2)));
}

BROWSER_SHIM(TQBrowserGoBack)
{
    Answer(r_result, TQBrowserGoBack(In<TQBrowserRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserGoForward)
{
    Answer(r_result, TQBrowserGoForward(In<TQBrowserRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserGoToURL)
{
    Utf8 t_url(In<TQStringRef>(a, 1));
    Answer(r_result, t_url.ok() && TQBrowserGoToURL(In<TQBrowserRef>(a, 0), t_url.text()));
}

BROWSER_SHIM(TQBrowserLoadHTMLText)
{
    Utf8 t_html(In<TQStringRef>(a, 1));
    Utf8 t_base(In<TQStringRef>(a, 2));
    // Both strings have to convert, so a null base URL refuses the load just as null HTML does.
    Answer(r_result, t_html.ok() && t_base.ok() &&
                         TQBrowserLoadHTMLText(In<TQBrowserRef>(a, 0), t_html.text(), t_base.text()));
}

BROWSER_SHIM(TQBrowserStopLoading)
{
    Answer(r_result, TQBrowserStopLoading(In<TQBrowserRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserReload)
{
    Answer(r_result, TQBrowserReload(In<TQBrowserRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserEvaluateJavaScript)
{
    Utf8 t_script(In<TQStringRef>(a, 1));
    // Checked before the browser is called. The out cell still gets the empty string, so it holds
    // a string on this path as well.
    if (!t_script.ok())
    {
        (void)StoreString(Out<TQStringRef>(a, 2), nullptr);
        Answer(r_result, false);
        return;
    }
    StringAnswer<TQBrowserRef>(r_result, a, 2, [&t_script](TQBrowserRef p_browser, char *&r_text) {
        return TQBrowserEvaluateJavaScript(p_browser, t_script.text(), r_text);
    });
}

// A callback arrives as a handler of the module (or nothing, which clears
// it) and goes to the layer as the machine's closure of that handler, which
// lives as long as the handler value: the module keeps it.
namespace
{

bool CallbackOf(void **a, int p_index, void *&r_function)
{
    TQValueRef t_handler = In<TQValueRef>(a, p_index);
    r_function = nullptr;
    // No handler is a success with a null function, which SetCallback passes on to the setter to
    // clear the callback.
    if (t_handler == nullptr || t_handler == kTQNull)
        return true;
    // The type has to be settled before the cast to TQHandlerRef below. Any other kind of value
    // raises a script error.
    if (TQValueGetTypeCode(t_handler) != kTQValueTypeCodeHandler)
        return TQErrorThrowGeneric(TQSTR("a browser callback must be a handler"));
    return TQHandlerGetFunctionPtr(static_cast<TQHandlerRef>(t_handler), r_function);
}

template <typename Callback>
void SetCallback(void *r_result, void **a, bool (*p_setter)(TQBrowserRef, Callback, void *))
{
    void *t_function = nullptr;
    if (!CallbackOf(a, 1, t_function))
    {
        Answer(r_result, false);
        return;
    }
    // Callback is deduced from the setter's own parameter type. The cast checks nothing, so the
    // module's handler must be declared with the matching C signature. The context in argument 2
    // goes on unchanged.
    Answer(r_result, p_setter(In<TQBrowserRef>(a, 0), reinterpret_cast<Callback>(t_function), In<void *>(a, 2)));
}

}  // namespace

BROWSER_SHIM(TQBrowserSetNavigationRequestHandler)
{
    SetCallback(r_result, a, TQBrowserSetNavigationRequestHandler);
}

BROWSER_SHIM(TQBrowserSetNavigationHandler)
{
    SetCallback(r_result, a, TQBrowserSetNavigationHandler);
}

BROWSER_SHIM(TQBrowserSetJavaScriptHandler)
{
    SetCallback(r_result, a, TQBrowserSetJavaScriptHandler);
}

BROWSER_SHIM(TQBrowserSetProgressHandler)
{
    SetCallback(r_result, a, TQBrowserSetProgressHandler);
}

BROWSER_SHIM(TQBrowserNavigationRequestRetain)
{
    *static_cast<void **>(r_result) = TQBrowserNavigationRequestRetain(In<TQBrowserNavigationRequestRef>(a, 0));
}

BROWSER_SHIM(TQBrowserNavigationRequestRelease)
{
    (void)r_result;
    TQBrowserNavigationRequestRelease(In<TQBrowserNavigationRequestRef>(a, 0));
}

BROWSER_SHIM(TQBrowserNavigationRequestGetURL)
{
    // The layer's function already has the (object, out text) form, so it needs no lambda; the out
    // string is argument 1 because there is no extra argument.
    StringAnswer<TQBrowserNavigationRequestRef>(r_result, a, 1, TQBrowserNavigationRequestGetURL);
}

BROWSER_SHIM(TQBrowserNavigationRequestGetNavigationType)
{
    // The starting value is what the caller sees when the read fails without setting a type.
    TQBrowserNavigationType t_type = kTQBrowserNavigationTypeOther;
    bool t_done = TQBrowserNavigationRequestGetNavigationType(In<TQBrowserNavigationRequestRef>(a, 0), t_type);
    // Enumerations leave as 32-bit integers, so the module's cell must be that wide.
    Out<int32_t>(a, 1) = t_type;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserNavigationRequestIsFrame)
{
    bool t_is_frame = false;
    bool t_done = TQBrowserNavigationRequestIsFrame(In<TQBrowserNavigationRequestRef>(a, 0), t_is_frame);
    Out<bool>(a, 1) = t_is_frame;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserNavigationRequestContinue)
{
    Answer(r_result, TQBrowserNavigationRequestContinue(In<TQBrowserNavigationRequestRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserNavigationRequestCancel)
{
    Answer(r_result, TQBrowserNavigationRequestCancel(In<TQBrowserNavigationRequestRef>(a, 0)));
}

BROWSER_SHIM(TQBrowserListGetSize)
{
    uint32_t t_size = 0;
    bool t_done = TQBrowserListGetSize(In<TQBrowserListRef>(a, 0), t_size);
    Out<uint32_t>(a, 1) = t_size;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserListGetType)
{
    TQBrowserValueType t_type = kTQBrowserValueTypeNone;
    bool t_done = TQBrowserListGetType(In<TQBrowserListRef>(a, 0), In<uint32_t>(a, 1), t_type);
    // Written on failure too, where it stays the "none" type unless the layer changed it.
    Out<int32_t>(a, 2) = t_type;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserListGetBoolean)
{
    ListRead<bool>(r_result, a, TQBrowserListGetBoolean);
}

BROWSER_SHIM(TQBrowserListGetInteger)
{
    ListRead<int32_t>(r_result, a, TQBrowserListGetInteger);
}

BROWSER_SHIM(TQBrowserListGetDouble)
{
    ListRead<double>(r_result, a, TQBrowserListGetDouble);
}

BROWSER_SHIM(TQBrowserListGetUTF8String)
{
    uint32_t t_index = In<uint32_t>(a, 1);
    // The index is captured by value, and the out string is argument 2, after the list and the
    // index.
    StringAnswer<TQBrowserListRef>(r_result, a, 2, [t_index](TQBrowserListRef p_list, char *&r_text) {
        return TQBrowserListGetUTF8String(p_list, t_index, r_text);
    });
}

BROWSER_SHIM(TQBrowserListGetList)
{
    // T is the list reference the reader fills, and Cell is the plain pointer the module's cell
    // holds; after a failure that pointer is null.
    ListRead<TQBrowserListRef, void *>(r_result, a, TQBrowserListGetList);
}

BROWSER_SHIM(TQBrowserListGetDictionary)
{
    ListRead<TQBrowserDictionaryRef, void *>(r_result, a, TQBrowserListGetDictionary);
}

BROWSER_SHIM(TQBrowserDictionaryGetKeyCount)
{
    uint32_t t_count = 0;
    bool t_done = TQBrowserDictionaryGetKeyCount(In<TQBrowserDictionaryRef>(a, 0), t_count);
    Out<uint32_t>(a, 1) = t_count;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserDictionaryGetKey)
{
    uint32_t t_index = In<uint32_t>(a, 1);
    StringAnswer<TQBrowserDictionaryRef>(r_result, a, 2, [t_index](TQBrowserDictionaryRef p_dictionary, char *&r_text) {
        return TQBrowserDictionaryGetKey(p_dictionary, t_index, r_text);
    });
}

BROWSER_SHIM(TQBrowserDictionaryGetType)
{
    Utf8 t_key(In<TQStringRef>(a, 1));
    TQBrowserValueType t_type = kTQBrowserValueTypeNone;
    // A key that does not convert skips the look-up, leaving the "none" type and a false answer.
    bool t_done = t_key.ok() && TQBrowserDictionaryGetType(In<TQBrowserDictionaryRef>(a, 0), t_key.text(), t_type);
    Out<int32_t>(a, 2) = t_type;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserDictionaryGetBoolean)
{
    DictionaryRead<bool>(r_result, a, TQBrowserDictionaryGetBoolean);
}

BROWSER_SHIM(TQBrowserDictionaryGetInteger)
{
    DictionaryRead<int32_t>(r_result, a, TQBrowserDictionaryGetInteger);
}

BROWSER_SHIM(TQBrowserDictionaryGetDouble)
{
    DictionaryRead<double>(r_result, a, TQBrowserDictionaryGetDouble);
}

BROWSER_SHIM(TQBrowserDictionaryGetUTF8String)
{
    Utf8 t_key(In<TQStringRef>(a, 1));
    StringAnswer<TQBrowserDictionaryRef>(r_result, a, 2, [&t_key](TQBrowserDictionaryRef p_dictionary, char *&r_text) {
        // The key is tested inside the call, so a bad one counts as a failed call and StringAnswer
        // stores the empty string without a separate path.
        return t_key.ok() && TQBrowserDictionaryGetUTF8String(p_dictionary, t_key.text(), r_text);
    });
}

BROWSER_SHIM(TQBrowserDictionaryGetList)
{
    DictionaryRead<TQBrowserListRef, void *>(r_result, a, TQBrowserDictionaryGetList);
}

BROWSER_SHIM(TQBrowserDictionaryGetDictionary)
{
    DictionaryRead<TQBrowserDictionaryRef, void *>(r_result, a, TQBrowserDictionaryGetDictionary);
}

BROWSER_SHIM(TQBrowserListRelease)
{
    (void)r_result;
    TQBrowserListRelease(In<TQBrowserListRef>(a, 0));
}

BROWSER_SHIM(TQBrowserDictionaryRelease)
{
    (void)r_result;
    TQBrowserDictionaryRelease(In<TQBrowserDictionaryRef>(a, 0));
}

BROWSER_SHIM(TQBrowserListCreate)
{
    TQBrowserListRef t_list = nullptr;
    bool t_done = TQBrowserListCreate(t_list, 0);
    // The out cell is argument 0, as no object goes in. It is null when creation fails.
    Out<void *>(a, 0) = t_done ? t_list : nullptr;
    Answer(r_result, t_done);
}

BROWSER_SHIM(TQBrowserListAppendUTF8String)
{
    Utf8 t_value(In<TQStringRef>(a, 1));
    // A null string is not appended as an empty element: the list stays as it is and the answer is
    // false.
    Answer(r_result, t_value.ok() && TQBrowserListAppendUTF8String(In<TQBrowserListRef>(a, 0), t_value.text()));
}
