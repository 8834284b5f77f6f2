// What other X clients hand the engine: a selection owner's TARGETS reply
// and the data of each target it lists, which fill the selection clipboard
// as a transfer does and are read back in every kind; and the window
// manager's root-window properties, the working area and a client's strut,
// which narrow a display's working area. Whatever the bytes, the clipboard
// reads cleanly, and a working area never leaves its viewport nor grows.
//
// Input: a selector byte (bit 0: the reply's type is ATOM; bits 1-2: format
// 8, 16, 32 or 24); four signed 32-bit items of the working area, twelve of
// the strut, and the screen's width and height (15 bits of 16 each); the
// TARGETS reply (a 16-bit big-endian length, then its bytes); then each
// target's data in the same form.
#include "fuzz/clipboard-fuzz.h"

#include "platform/linux/gdk-driver-screens.h"
#include "platform/linux/x-selection-targets.h"

using fuzz::Check;

namespace
{

long Item(fuzz::Input &x_input)
{
    uint32_t t_bits = 0;
    for (int i = 0; i < 4; i++)
        t_bits = (t_bits << 8) | x_input.Byte();
    // X hands format-32 items as C longs holding 32-bit values.
    return long(int32_t(t_bits));
}

bool Inside(const TQRectangle &inner, const TQRectangle &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

void CheckWorkareas(fuzz::Input &x_input)
{
    long t_workarea[4], t_strut[12];
    for (long &t_item : t_workarea)
        t_item = Item(x_input);
    for (long &t_item : t_strut)
        t_item = Item(x_input);
    // Screens fit the engine's rectangles, whose origins are 16-bit signed.
    auto t_extent = [&] {
        uint16_t t_high = x_input.Byte();
        return uint16_t((t_high << 8 | x_input.Byte()) & 0x7fff);
    };
    uint16_t t_width = t_extent();
    uint16_t t_height = t_extent();
    TQRectangle t_viewport = {0, 0, t_width, t_height};
    TQDisplay t_displays[2] = {{0, t_viewport, t_viewport, 1.0f}, {1, t_viewport, t_viewport, 1.0f}};
    t_displays[0].workarea = TQGdkWorkareaFromProperty(t_workarea, t_viewport);
    Check(Inside(t_displays[0].workarea, t_viewport), "working area beyond its viewport");
    const TQRectangle t_before[2] = {t_displays[0].workarea, t_displays[1].workarea};
    TQGdkApplyStrut(t_strut, t_width, t_height, t_displays, 2);
    for (int i = 0; i < 2; i++)
        Check(t_displays[i].workarea.width == 0 || Inside(t_displays[i].workarea, t_before[i]),
              "a strut grew the working area");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("x_client_data_fuzz", size, 1 << 16) || size == 0)
        return 0;
    static const bool s_started = fuzz::StartClipboardEngine();
    Check(s_started, "engine start failed");
    fuzz::Input t_input(data, size);
    static const int32_t kFormats[] = {8, 16, 32, 24};
    uint8_t t_selector = t_input.Byte();
    CheckWorkareas(t_input);

    // An exact copy, so that a read past the end is seen.
    std::string t_reply_bytes = fuzz::Block(t_input);
    std::vector<uint8_t> t_reply(t_reply_bytes.begin(), t_reply_bytes.end());
    std::vector<uintptr_t> t_targets;
    (void)TQGdkParseTargets(
        t_reply.empty() ? nullptr : t_reply.data(), uindex_t(t_reply.size()), (t_selector & 1) != 0,
        kFormats[(t_selector >> 1) & 3],
        [](void *context, uintptr_t target) { static_cast<std::vector<uintptr_t> *>(context)->push_back(target); },
        &t_targets);
    // Each atom names a type; its data follows in order, as each target is
    // fetched in turn.
    fuzz::ForeignContents t_contents;
    for (uintptr_t t_target : t_targets)
    {
        if (t_contents.size() == 16)
            break;
        std::string t_choice(1, char(t_target & 0xff));
        fuzz::Input t_type(reinterpret_cast<const uint8_t *>(t_choice.data()), 1);
        t_contents.emplace_back(fuzz::ChooseType(t_type), fuzz::Block(t_input));
    }
    fuzz::ForeignRawClipboard::Contents() = t_contents;
    fuzz::CopyEveryKind(*TQClipboardGetSelection());
    fuzz::ForeignRawClipboard::Contents().clear();
    return fuzz::Finish();
}
