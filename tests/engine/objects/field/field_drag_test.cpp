// Drags of a field's selected text and drops into fields and onto the card,
// through the root object's drag entry points and a UI driver whose drag
// loop carries the pointer to a point of the same window and drops there.

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/field/real-fonts.h"

#include "engine/objects/field/field-drag.h"
#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/drag-state.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr TQWindowId kWindow = 0x4721;

// Its drag loop enters the window, moves to the drop point and drops.
class DroppingDriver : public TQUIDriver
{
public:
    TQPoint drop_at = {0, 0};
    uint32_t allowed = 0;
    // Runs while the pointer rests at the drop point, before the drop.
    std::function<void()> hovering;
    std::vector<uint32_t> cursors;
    int drags = 0;
    // The size of the picture the loop was given to show, and its offset.
    uint32_t image_width = 0, image_height = 0;
    TQPoint image_offset = {0, 0};
    uint32_t dragDrop(TQWindowId window, uint32_t allowed_actions, TQImageBitmap *image, const TQPoint *offset) override
    {
        drags++;
        allowed = allowed_actions;
        image_width = image != nullptr ? image->width : 0;
        image_height = image != nullptr ? image->height : 0;
        image_offset = offset != nullptr ? *offset : TQPoint{0, 0};
        g_dispatch->windowDragEnter(window);
        (void)g_dispatch->windowDragMove(window, int16_t(drop_at.x - 1), drop_at.y);
        uint32_t t_action = g_dispatch->windowDragMove(window, drop_at.x, drop_at.y);
        if (hovering)
            hovering();
        if (t_action == 0)
        {
            g_dispatch->windowDragLeave(window);
            return 0;
        }
        return g_dispatch->windowDrop(window);
    }
    // Standard cursor n is the pointer n + 1.
    TQCursor *getStandardCursor(uint32_t index) override
    {
        return reinterpret_cast<TQCursor *>(uintptr_t(index) + 1);
    }
    void setCursor(TQWindowId, TQCursor *cursor) override
    {
        cursors.push_back(uint32_t(reinterpret_cast<uintptr_t>(cursor)) - 1);
    }
};

class FieldDrag : public CardFixture
{
protected:
    void SetUp() override
    {
        TQFontInitialize();
        CardFixture::SetUp();
        fonts.install();
        card = NewCard(stack, "card");
        OpenInWindow();
        stack->setWindow(kWindow);
        from = NewField("from", TQRectangleMake(10, 10, 300, 60), "alpha beta gamma");
        to = NewField("to", TQRectangleMake(10, 120, 300, 60), "one two");
        g_modifier_state = 0;
        g_undo_list.clear();
        saved_driver = g_ui_driver;
        g_ui_driver = &driver;
        log.clear();
    }
    void TearDown() override
    {
        g_ui_driver = saved_driver;
        g_undo_list.clear();
        g_modifier_state = 0;
        g_drag_state = TQDragState();
        TQClipboardGetDragBoard()->clear();
        from->close();
        to->close();
        stack->setWindow(0);
        CardFixture::TearDown();
    }
    TQField *NewField(const char *tag, TQRectangle rect, const char *text)
    {
        TQField *t_field = Place(new TQField, card, tag);
        t_field->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0);
        t_field->setRect(rect);
        t_field->setFlag(true, kTQObjectFlagVisible | kTQObjectFlagTraversalOn);
        t_field->open();
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
        EXPECT_TRUE(t_field->setPlainText(0, t_text));
        TQValueRelease(t_text);
        t_field->layoutAll(true);
        return t_field;
    }
    static std::string Text(TQField *field)
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(field->copyText(0, t_text));
        char *t_chars = nullptr;
        EXPECT_TRUE(TQStringConvertToCString(t_text, t_chars));
        std::string t_result = t_chars != nullptr ? t_chars : "";
        free(t_chars);
        TQValueRelease(t_text);
        return t_result;
    }
    // The card point just after the character at offset of the field.
    static TQPoint PointAfter(TQField *field, int32_t offset)
    {
        TQRectangle t_caret = field->getCaretRect(offset);
        return TQPoint{int16_t(t_caret.x + 1), int16_t(t_caret.y + t_caret.height / 2)};
    }
    // The field's [start, end) dragged to the point.
    void Drag(TQField *source, int32_t start, int32_t end, TQPoint to_point)
    {
        // As a press in the focused field's selection leaves it.
        ASSERT_TRUE(source->selectTextRange(start, end, true, true));
        source->setState(true, kTQFieldStatePendingDrag);
        source->dragStart();
        driver.drop_at = to_point;
        root->windowDragStart(kWindow);
    }
    // The messages of the drag where each was heard first: neither its
    // passing along the path nor its repeats.
    std::string DragMessages() const
    {
        std::string t_kept, t_previous;
        size_t t_at = 0;
        while (t_at < log.size())
        {
            size_t t_bar = log.find('|', t_at);
            std::string t_entry = log.substr(t_at, t_bar - t_at);
            std::string t_tag = t_entry.substr(0, t_entry.find(':'));
            std::string t_message = t_entry.substr(t_entry.find(':') + 1);
            bool t_passed = t_message == t_previous && (t_tag == "card" || t_tag == "stack");
            if (t_message.rfind("drag", 0) == 0 && !t_passed)
                t_kept += t_entry + "|";
            t_previous = t_message;
            t_at = t_bar + 1;
        }
        return t_kept;
    }

    RealFontsInstalled fonts;
    DroppingDriver driver;
    TQUIDriver *saved_driver = nullptr;
    TQCard *card = nullptr;
    TQField *from = nullptr;
    TQField *to = nullptr;
};

TEST_F(FieldDrag, TextMovedToAnotherFieldGoesInThereAndLeavesItsOwn)
{
    // "beta " after "one ".
    Drag(from, 6, 11, PointAfter(to, 4));
    EXPECT_EQ(driver.allowed, 3u);
    EXPECT_EQ(Text(to), "one beta two");
    EXPECT_EQ(Text(from), "alpha gamma");
    EXPECT_EQ(DragMessages(), "from:dragStart|card:dragEnter|to:dragEnter|to:dragMove|to:dragMove|to:dragDrop|from:dragEnd|");
    EXPECT_FALSE(TQFieldIsDropTarget(to));
    EXPECT_FALSE(TQFieldIsDraggingText(from));
    EXPECT_EQ(g_drag_source, nullptr);
    // The last edit, the deletion from the source, is what undo puts back.
    EXPECT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(from), "alpha beta gamma");
}

TEST_F(FieldDrag, TextCopiedWithControlLeavesTheSourceAlone)
{
    g_modifier_state = 0x02;
    Drag(from, 0, 6, PointAfter(to, 7));
    EXPECT_EQ(Text(to), "one twoalpha ");
    EXPECT_EQ(Text(from), "alpha beta gamma");
    // The inserted text is selected.
    EXPECT_EQ(to->getSelectionStart(), 7);
    EXPECT_EQ(to->getSelectionEnd(), 13);
}

TEST_F(FieldDrag, TextMovedWithinItsFieldIsOneUndo)
{
    // "alpha " to the end: "beta gammaalpha ".
    Drag(from, 0, 6, PointAfter(from, 16));
    EXPECT_EQ(Text(from), "beta gammaalpha ");
    EXPECT_EQ(DragMessages(), "from:dragStart|card:dragEnter|from:dragEnter|from:dragMove|from:dragMove|from:dragDrop|from:dragEnd|");
    EXPECT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(from), "alpha beta gamma");
    // Undo again redoes the move.
    EXPECT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(from), "beta gammaalpha ");
}

TEST_F(FieldDrag, ADropInsideTheDraggedTextMovesNothing)
{
    Drag(from, 0, 10, PointAfter(from, 3));
    EXPECT_EQ(Text(from), "alpha beta gamma");
    EXPECT_EQ(DragMessages(), "from:dragStart|card:dragEnter|from:dragEnter|from:dragMove|from:dragMove|from:dragDrop|from:dragEnd|");
    EXPECT_TRUE(g_undo_list.isEmpty());
}

TEST_F(FieldDrag, AHandledDragDropStopsTheInsertionButDragEndStillComes)
{
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "to" && message == "dragDrop" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    Drag(from, 6, 11, PointAfter(to, 4));
    EXPECT_EQ(Text(to), "one two");
    // The handler took the moved text: it leaves its field all the same.
    EXPECT_EQ(Text(from), "alpha gamma");
    EXPECT_NE(log.find("from:dragEnd|"), std::string::npos);
}

TEST_F(FieldDrag, AHandledDragEnterLeavesTheFieldOutOfTheDrop)
{
    // The field then takes no text and nobody set an action: no drop.
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "to" && message == "dragEnter" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    Drag(from, 6, 11, PointAfter(to, 3));
    EXPECT_EQ(Text(to), "one two");
    EXPECT_EQ(Text(from), "alpha beta gamma");
    EXPECT_EQ(log.find("dragDrop"), std::string::npos);
    EXPECT_NE(log.find("from:dragEnd|"), std::string::npos);
}

TEST_F(FieldDrag, TheCardTakesADropItsScriptAccepts)
{
    // "dragEnter" on the card sets the action, as "set the acceptDrop" does.
    answer = [](const std::string &tag, const std::string &message) {
        if (tag == "card" && message == "dragEnter")
        {
            g_drag_state.drop_action = 2;
            return kTQMessageStatusHandled;
        }
        return kTQMessageStatusNotHandled;
    };
    Drag(from, 0, 5, TQPoint{350, 250});
    EXPECT_EQ(DragMessages(), "from:dragStart|card:dragEnter|card:dragMove|card:dragDrop|from:dragEnd|");
    EXPECT_EQ(Text(from), "alpha beta gamma");
}

TEST_F(FieldDrag, ALockedFieldWithoutASelectionStartsNoTextDrag)
{
    from->setFlag(true, kTQFieldFlagLockText);
    from->setSelection(0, 0, false);
    from->dragStart();
    EXPECT_EQ(log, "from:dragStart|card:dragStart|stack:dragStart|");
    EXPECT_TRUE(TQClipboardGetDragBoard()->isEmpty());
    // An unlocked field without a pending drag says nothing at all.
    log.clear();
    to->dragStart();
    EXPECT_EQ(log, "");
}

// Whether the window's pixel is dark (ink, or the caret over the white
// ground).
bool Dark(const PixelSurface &window, int32_t x, int32_t y)
{
    uint32_t t_pixel = window.pixels[size_t(y) * size_t(window.width) + size_t(x)];
    return ((t_pixel >> 16) & 0xFF) < 0x80 && ((t_pixel >> 8) & 0xFF) < 0x80 && (t_pixel & 0xFF) < 0x80;
}

TEST_F(FieldDrag, TheDropCaretStandsAtTheCharacterUnderThePointer)
{
    // Between "one " and "two": no ink there but the caret's.
    const TQRectangle t_caret = to->getCaretRect(4);
    const int32_t t_middle = t_caret.y + t_caret.height / 2;
    stack->dirtyAll();
    stack->update();
    bool t_drawn = false, t_ground = true;
    driver.hovering = [&] {
        EXPECT_TRUE(TQFieldIsDropTarget(to));
        EXPECT_EQ(TQFieldDropCaretOffset(), 4);
        stack->update();
        t_drawn = Dark(*window, t_caret.x, t_middle);
        t_ground = Dark(*window, t_caret.x - 2, t_middle);
    };
    Drag(from, 6, 11, PointAfter(to, 4));
    EXPECT_TRUE(t_drawn);
    EXPECT_FALSE(t_ground);
    EXPECT_EQ(Text(to), "one beta two");
    // After the drop the caret is the target's selection, no drag's.
    EXPECT_FALSE(TQFieldIsDropTarget(to));
    stack->update();
    EXPECT_FALSE(Dark(*window, t_caret.x, t_middle));
}

TEST_F(FieldDrag, HeldBeyondTheTextTheDropCaretScrollsIt)
{
    // Twenty lines in a field that shows a few, a wide border below them.
    std::string t_lines;
    for (int i = 1; i <= 20; i++)
        t_lines += "line " + std::to_string(i) + (i < 20 ? "\n" : "");
    TQField *t_long = NewField("long", TQRectangleMake(10, 200, 300, 60), t_lines.c_str());
    t_long->setBorderWidth(10);
    t_long->layoutAll(true);
    const TQRectangle t_text = t_long->getTextRect();
    const TQPoint t_below = {int16_t(t_text.x + 20), int16_t(t_text.y + t_text.height + 4)};
    ASSERT_LT(t_below.y, t_long->getRect().y + t_long->getRect().height);
    std::vector<int32_t> t_scrolls;
    int32_t t_caret = -1;
    driver.hovering = [&] {
        ASSERT_TRUE(TQFieldIsDropTarget(t_long));
        for (int i = 0; i < 3; i++)
        {
            t_long->timer(kTQInternal2Name, nullptr);
            t_scrolls.push_back(t_long->getVScroll());
        }
        t_caret = TQFieldDropCaretOffset();
    };
    Drag(from, 6, 11, t_below);
    ASSERT_EQ(t_scrolls.size(), 3u);
    EXPECT_GT(t_scrolls[0], 0);
    EXPECT_GT(t_scrolls[1], t_scrolls[0]);
    EXPECT_GT(t_scrolls[2], t_scrolls[1]);
    // The text went in where the caret stood last, not under the pointer
    // of the text scrolled since.
    EXPECT_EQ(Text(t_long).find("beta "), size_t(t_caret));
    // Once the drag is over the timer stops scrolling.
    const int32_t t_scrolled = t_long->getVScroll();
    t_long->timer(kTQInternal2Name, nullptr);
    EXPECT_EQ(t_long->getVScroll(), t_scrolled);
    t_long->close();
}

TEST_F(FieldDrag, TheArrowShowsOverTheSelectionThatCanBeDragged)
{
    ASSERT_TRUE(from->selectTextRange(6, 11, true, true));
    const TQPoint t_over = PointAfter(from, 7), t_beside = PointAfter(from, 13);
    driver.cursors.clear();
    (void)stack->mouseMove(t_over.x, t_over.y);
    ASSERT_FALSE(driver.cursors.empty());
    EXPECT_EQ(driver.cursors.back(), 1u);
    (void)stack->mouseMove(t_beside.x, t_beside.y);
    EXPECT_EQ(driver.cursors.back(), 9u);
    // Leaving the text gives the I-beam back.
    (void)stack->mouseMove(5, 290);
    EXPECT_EQ(driver.cursors.back(), 8u);
}

std::string Html(TQField *field)
{
    std::string t_html;
    EXPECT_TRUE(TQParagraphsExportHtmlText(field->getParagraphs(), 0, INT32_MAX, false, t_html));
    return t_html;
}

// The dragged text keeps its styles, moved to another field, copied within
// its own, and offered to other programs as styled data first.
TEST_F(FieldDrag, StyledTextKeepsItsStylesWhereItIsDropped)
{
    TQStringRef t_html = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("alpha <b>beta</b> gamma", t_html));
    ASSERT_TRUE(from->setCardParagraphs(TQFieldImportHTML(from, t_html), 0));
    TQValueRelease(t_html);
    from->layoutAll(true);
    bool t_styled_on_board = false;
    driver.hovering = [&] { t_styled_on_board = TQClipboardGetDragBoard()->hasStyledTextData(); };
    Drag(from, 6, 11, PointAfter(to, 4));
    EXPECT_TRUE(t_styled_on_board);
    EXPECT_EQ(Text(to), "one beta two");
    EXPECT_NE(Html(to).find("<b>beta</b>"), std::string::npos) << Html(to);
    EXPECT_EQ(Text(from), "alpha gamma");
    // Undo of the insertion takes it out whole.
    g_undo_list.clear();
    g_modifier_state = 0x02;
    Drag(to, 4, 9, PointAfter(to, 0));
    EXPECT_EQ(Text(to), "beta one beta two");
    EXPECT_NE(Html(to).find("<b>beta</b> one <b>beta</b> two"), std::string::npos) << Html(to);
    EXPECT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(to), "one beta two");
}

TEST_F(FieldDrag, TheDragShowsThePictureAScriptChose)
{
    TQImage *t_picture = Place(new TQImage, card, "picture");
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageBitmapCreateCleared(7, 5, t_bitmap));
    ASSERT_TRUE(t_picture->setBitmap(t_bitmap, true));
    TQImageBitmapDestroy(t_bitmap);
    // As "set the dragImage" and "the dragImageOffset" in "dragStart" do.
    answer = [&](const std::string &tag, const std::string &message) {
        if (tag == "from" && message == "dragStart")
        {
            g_drag_state.image_id = t_picture->getId();
            g_drag_state.image_offset = TQPoint{3, 2};
        }
        return kTQMessageStatusNotHandled;
    };
    Drag(from, 6, 11, PointAfter(to, 4));
    EXPECT_EQ(driver.image_width, 7u);
    EXPECT_EQ(driver.image_height, 5u);
    EXPECT_EQ(driver.image_offset.x, 3);
    EXPECT_EQ(driver.image_offset.y, 2);
    EXPECT_EQ(Text(to), "one beta two");
    // An id that names no image shows none; the drag goes on.
    answer = [&](const std::string &tag, const std::string &message) {
        if (tag == "to" && message == "dragStart")
            g_drag_state.image_id = 999999;
        return kTQMessageStatusNotHandled;
    };
    Drag(to, 0, 4, PointAfter(from, 0));
    EXPECT_EQ(driver.image_width, 0u);
    EXPECT_EQ(Text(from), "one alpha gamma");
}

TEST_F(FieldDrag, AWidgetDragsOnlyThroughTheWidgetLayer)
{
    HiliteControl *t_widget = Place(new HiliteControl(kTQObjectTypeWidget), card, "widget");
    t_widget->setRect(TQRectangleMake(320, 10, 40, 40));
    auto t_start = [&] {
        TQClipboard *t_board = TQClipboardGetDragBoard();
        t_board->clear();
        ASSERT_TRUE(t_board->addText(TQSTR("w")));
        TQObjectHandleAssign(g_drag_source, t_widget);
        driver.drop_at = PointAfter(to, 0);
        root->windowDragStart(kWindow);
    };
    // Without the layer the drag is refused: no loop, nothing left behind.
    t_start();
    EXPECT_EQ(driver.drags, 0);
    EXPECT_TRUE(TQClipboardGetDragBoard()->isEmpty());
    EXPECT_EQ(g_drag_source, nullptr);
    static TQControl *s_told = nullptr;
    s_told = nullptr;
    TQDispatchSetWidgetDragStart([](TQControl *widget) { s_told = widget; });
    t_start();
    TQDispatchSetWidgetDragStart(nullptr);
    EXPECT_EQ(s_told, t_widget);
    EXPECT_EQ(driver.drags, 1);
    EXPECT_EQ(Text(to), "wone two");
}

}  // namespace
