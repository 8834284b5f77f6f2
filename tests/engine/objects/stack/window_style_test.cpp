// The style a stack's window gets from its mode, width, resizable setting
// and decorations: what every desktop turns into its own window hints.

#include "engine/objects/stack/window-mode.h"
#include "engine/objects/stack/window-style.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The style in words: kind, "unmanaged", the frame's parts ("frameless"
// without any), then what the user may do after "may", and "above" and
// "modal".
std::string Words(const TQWindowStyle &style)
{
    static const char *const kKinds[] = {"document", "palette", "dialog", "dropdown", "popup", "combo", "tooltip"};
    std::string t_words = kKinds[int(style.kind)];
    auto t_add = [&t_words](bool on, const char *word) {
        if (on)
            t_words += std::string(" ") + word;
    };
    t_add(!style.managed, "unmanaged");
    t_add(!style.border && !style.resize_handles && !style.title_bar && !style.menu && !style.minimise_button &&
              !style.maximise_button,
          "frameless");
    t_add(style.border, "border");
    t_add(style.resize_handles, "handles");
    t_add(style.title_bar, "title");
    t_add(style.menu, "menu");
    t_add(style.minimise_button, "min");
    t_add(style.maximise_button, "max");
    t_words += " may";
    t_add(style.resizable, "resize");
    t_add(style.movable, "move");
    t_add(style.minimisable, "min");
    t_add(style.maximisable, "max");
    t_add(style.closable, "close");
    t_add(style.keep_above, "above");
    t_add(style.modal, "modal");
    return t_words;
}

TEST(WindowStyle, ByModeWithoutExplicitDecorations)
{
    struct Case
    {
        int32_t mode;
        uint16_t width;
        bool resizable;
        const char *style;
    } const kCases[] = {
        {kTQWindowModeToplevel, 200, true, "document handles title menu min max may resize move min max close"},
        {kTQWindowModeToplevel, 200, false, "document border title menu min may move min close"},
        // 96 pixels or less: no minimise button, and a resizable window
        // cannot be minimised at all.
        {kTQWindowModeToplevelLocked, 96, true, "document handles title menu max may resize move max close"},
        {kTQWindowModeModeless, 96, false, "document border title menu may move min close"},
        // A drawer has a document's frame but places itself.
        {kTQWindowModeDrawer, 300, false, "dialog unmanaged border title menu min may move min close"},
        // A palette has the narrow frame whatever its width.
        {kTQWindowModePalette, 400, false, "palette border title menu may move min close"},
        {kTQWindowModeModal, 300, true, "dialog handles title max may resize move max close modal"},
        {kTQWindowModeSheet, 300, false, "dialog border title may move min close modal"},
        // Centred: framed, resize handles and all, but nothing may be done to it.
        {kTQWindowModeCentered, 200, true, "document unmanaged handles title max may"},
        {kTQWindowModePulldown, 100, false, "dropdown unmanaged border title may move min close"},
        {kTQWindowModeOption, 100, false, "popup unmanaged border title may move min close"},
        {kTQWindowModeComboList, 100, false, "combo unmanaged border title may move min close"},
        {kTQWindowModeTooltip, 100, false, "tooltip unmanaged border title may move min close"},
        {kTQWindowModeDefault, 300, false, "document border title may move min close"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << t_case.mode << " width " << t_case.width);
        EXPECT_EQ(Words(TQWindowStyleFor(t_case.mode, t_case.width, t_case.resizable, false, 0)), t_case.style);
    }
}

TEST(WindowStyle, ExplicitDecorationsDecideTheFrameWhateverTheMode)
{
    struct Case
    {
        uint16_t word;
        bool resizable;
        const char *style;
    } const kCases[] = {
        // The title brings the border; nothing can close the window.
        {0x01, false, "palette border title may move"},
        {0x01, true, "palette border handles title may resize move"},
        {0x02, false, "palette menu may move"},
        {0x1F, false, "palette border title menu min max may move min max close"},
        // No frame at all, but the window keeps what may be done to it.
        {0x3E, true, "palette frameless may resize move min max close"},
        // Nothing to frame: only moving, and only with some bit set.
        {0x100, true, "palette frameless may move above"},
        {0x000, true, "palette frameless may"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "word " << t_case.word);
        EXPECT_EQ(Words(TQWindowStyleFor(kTQWindowModePalette, 300, t_case.resizable, true, t_case.word)),
                  t_case.style);
    }
    // Keep-above holds with the default decorations too.
    EXPECT_TRUE(TQWindowStyleFor(kTQWindowModeToplevel, 300, false, false, 0x100).keep_above);
}

}  // namespace
