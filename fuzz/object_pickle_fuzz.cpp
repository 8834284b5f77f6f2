// Object pickles from outside bytes (the clipboard, drag and drop): blocks of
// any version, legacy blocks of three forms, cards with their controls,
// groups nested however deep and stacks with substacks. The bytes come as
// another program's clipboard contents would: stored under the objects type
// of the raw clipboard and taken back out by the engine clipboard, unchanged.
// Whatever the bytes, unpickling fails leaving nothing behind or gives
// objects that pickle, read back and pickle again to the same length. Read
// as styled text, bytes that hold one field content convert to every text
// form the clipboard offers.
#include "fuzz/fuzz-support.h"
#include "fuzz/stack-fuzz.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/runtime/clipboard.h"
#include "foundation/data.h"
#include "platform/linux/clipboard-types.h"

using fuzz::Check;

namespace
{

TQStack *s_destination = nullptr;

bool StartEngine()
{
    static TQClipboardConverters s_converters = {};
    TQFieldFillClipboardConverters(s_converters);
    TQClipboardSetConverters(&s_converters);
    // The clipboard names its data as the Linux program's does.
    static const TQClipboardPlatformSeam s_names = {nullptr, nullptr, nullptr, &TQLinuxClipboardTypeNames()};
    TQClipboardSetPlatformSeam(&s_names);
    // Per-card data read lands on the destination's current card.
    s_destination = fuzz::StartStackEngine();
    return s_destination != nullptr && s_destination->ensureCard();
}

TQDataRef Repickle(TQObject *object)
{
    TQDataRef t_data = nullptr;
    Check(TQObjectPickleSingle(object, 0, t_data), "an object read does not pickle");
    return t_data;
}

TQObject *Unpickle(TQDataRef data)
{
    TQObject *t_ring = TQObjectUnpickle(data, s_destination);
    Check(TQFontTableGetCount() == 0, "font table left behind");
    return t_ring;
}

// The bytes through a clipboard, as a paste reads them.
TQDataRef ThroughClipboard(TQDataRef bytes)
{
    static TQClipboard *s_clipboard = new TQClipboard(new TQLocalRawClipboard);
    s_clipboard->lock();
    s_clipboard->clear();
    TQRawClipboardItem *t_item = s_clipboard->getWritableItem();
    Check(t_item != nullptr, "no clipboard item");
    TQStringRef t_type = s_clipboard->getRawClipboard()->getKnownTypeString(kTQRawClipboardKnownTypeObjects);
    Check(t_item->addRepresentation(t_type, bytes), "bytes not stored");
    s_clipboard->unlock();
    TQDataRef t_pickle = nullptr;
    Check(s_clipboard->hasObjects() && s_clipboard->copyAsObjects(t_pickle), "objects not on the clipboard");
    Check(TQDataGetLength(t_pickle) == TQDataGetLength(bytes), "the clipboard changed the bytes");
    return t_pickle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("object_pickle_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = StartEngine();
    Check(s_started, "engine start-up failed");

    TQDataRef t_input = fuzz::Bytes(data, size);
    TQDataRef t_pasted = ThroughClipboard(t_input);
    TQValueRelease(t_input);
    TQObject *t_ring = Unpickle(t_pasted);
    TQValueRelease(t_pasted);
    TQObject *t_object = t_ring;
    if (t_object != nullptr)
        do
        {
            // The first pickle may drop what the read could not keep; from
            // then on the pickle is stable.
            TQDataRef t_first = Repickle(t_object);
            TQObject *t_again = Unpickle(t_first);
            Check(t_again != nullptr && t_again->next() == t_again, "a pickle written does not read");
            TQDataRef t_second = Repickle(t_again);
            TQObject *t_third = Unpickle(t_second);
            Check(t_third != nullptr, "a pickle written does not read");
            TQDataRef t_last = Repickle(t_third);
            Check(TQDataGetLength(t_last) == TQDataGetLength(t_second), "a pickle changed on the way back");
            TQValueRelease(t_first);
            TQValueRelease(t_second);
            TQValueRelease(t_last);
            TQObjectPickleFreeObjects(t_again);
            TQObjectPickleFreeObjects(t_third);
            t_object = static_cast<TQObject *>(t_object->next());
        } while (t_object != t_ring);
    TQObjectPickleFreeObjects(t_ring);

    TQDataRef t_styled = fuzz::Bytes(data, size);
    static TQField *s_field = new TQField;
    TQParagraph *t_paragraphs = TQFieldUnpickleParagraphs(t_styled, s_field);
    Check(TQFontTableGetCount() == 0, "font table left behind");
    if (t_paragraphs != nullptr)
    {
        TQStringRef t_text = nullptr, t_html = nullptr;
        TQDataRef t_rtf = nullptr;
        TQArrayRef t_array = nullptr;
        Check(TQClipboardConvertStyledTextToText(t_styled, t_text), "styled text gives no text");
        Check(TQClipboardConvertStyledTextToHTML(t_styled, t_html), "styled text gives no HTML");
        Check(TQClipboardConvertStyledTextToRTF(t_styled, t_rtf), "styled text gives no RTF");
        Check(TQClipboardConvertStyledTextToStyledArray(t_styled, t_array), "styled text gives no array");
        TQValueRelease(t_text);
        TQValueRelease(t_html);
        TQValueRelease(t_rtf);
        TQValueRelease(t_array);
        TQParagraphFreeRing(t_paragraphs);
    }
    TQValueRelease(t_styled);
    TQDeletionPoolDrain();
    return fuzz::Finish();
}
