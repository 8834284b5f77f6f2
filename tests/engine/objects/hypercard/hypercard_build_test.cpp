// Building one native stack from an imported legacy card stack: cards in page
// order, a group per background, buttons and fields with their flags and
// texts, pictures, icons and cursors as images, sounds as audio clips.
#include "engine/objects/hypercard/hypercard-import.h"
#include "engine/objects/hypercard/hypercard-objects.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/object/object-ref.h"
#include "engine/runtime/file-handles.h"
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"
#include "tests/engine/objects/stack_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace hctest;

// Property ids passed to getProperty through Get. A test names a property by number, so each value
// has to agree with the id the engine uses for it.
constexpr uint32_t kPropertyTextFont = 298;
constexpr uint32_t kPropertyTextSize = 300;
constexpr uint32_t kPropertyTextStyle = 661;
constexpr uint32_t kPropertyStyle = 460;
constexpr uint32_t kPropertyTextAlign = 297;
constexpr uint32_t kPropertyMenuMode = 484;
constexpr uint32_t kPropertyHcStack = 352;
constexpr uint32_t kPropertyDynamicPaths = 353;
constexpr uint32_t kPropertyMargins = 491;

// Copies a string out as native, single-byte text: the length is asked first, the buffer is sized
// to it, and the characters are written over the zeros. A null string gives an empty result, so a
// missing text shows up as a failed comparison and not as a crash.
std::string Native(TQStringRef p_string)
{
    if (p_string == nullptr)
        return std::string();
    std::string t_text(TQStringGetLength(p_string), '\0');
    TQStringGetNativeChars(p_string, TQRangeMake(0, uindex_t(t_text.size())),
                           reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

std::string NameOf(TQObject *p_object)
{
    // An object without a name reads as "", the same as one whose name is empty.
    return p_object->getName() != nullptr ? Native(TQNameGetString(p_object->getName())) : std::string();
}

// The property as a script reads it, or "<fail>".
std::string Get(TQObject *p_object, uint32_t p_id)
{
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    if (!p_object->getProperty(t_ctxt, 0, p_id, nullptr, false, t_value))
        return "<fail>";
    TQValueRef t_ref = nullptr;
    std::string t_text =
        t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref) ? stacktest::Text(t_ref) : "<none>";
    // The text has been copied into a std::string by now, so both the converted value and the raw
    // one can be let go before returning.
    TQValueRelease(t_ref);
    TQExecValueFree(t_value);
    return t_text;
}

// Collects a circular list into a vector. The last element's next() leads back to the first, so
// the loop tests after the step: a ring of one is pushed once and stops, and a null start gives an
// empty vector. The casts are unchecked, so T must fit the elements the caller goes on to use as
// T.
template <typename T, typename Of>
std::vector<T *> Ring(Of *p_first)
{
    std::vector<T *> t_objects;
    T *t_each = static_cast<T *>(p_first);
    if (t_each != nullptr)
        do
        {
            t_objects.push_back(t_each);
            t_each = static_cast<T *>(t_each->next());
        } while (t_each != static_cast<T *>(p_first));
    return t_objects;
}

// The paragraphs of a text, each as its runs "text/style" with the style
// word, size and font where a run sets them.
std::string Runs(TQParagraph *p_ring)
{
    std::string t_out;
    for (TQParagraph *t_paragraph : Ring<TQParagraph>(p_ring))
    {
        t_out += "[";
        TQTextBlock *t_first = t_paragraph->getBlocks();
        TQTextBlock *t_block = t_first;
        if (t_block != nullptr)
            do
            {
                // A block's index and size count UTF-16 units within its own paragraph, not within
                // the whole field. In a paragraph "cd" styled from its second letter, the blocks
                // are (0, 1) and (1, 1).
                std::u16string t_chars =
                    t_paragraph->getText().substr(size_t(t_block->getIndex()), size_t(t_block->getSize()));
                TQStringRef t_string = nullptr;
                if (TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_chars.data()),
                                            uindex_t(t_chars.size()), t_string))
                {
                    t_out += Native(t_string);
                    TQValueRelease(t_string);
                }
                // Each getter returns false when the block doesn't set that attribute, and then
                // nothing is appended. Style, size and font come in that order, so a block with
                // all three reads "text/87/14/Times;" and a plain one just "text;".
                uint16_t t_style = 0, t_size = 0;
                TQNameRef t_font = nullptr;
                if (t_block->getTextStyle(t_style))
                    t_out += "/" + std::to_string(t_style);
                if (t_block->getTextSize(t_size))
                    t_out += "/" + std::to_string(t_size);
                if (t_block->getTextFont(t_font))
                    t_out += "/" + Native(TQNameGetString(t_font));
                t_out += ";";
                // Blocks form a ring too, so the walk ends on coming back to t_first. A paragraph
                // without blocks skips the loop and prints as "[]".
                t_block = static_cast<TQTextBlock *>(t_block->next());
            } while (t_block != t_first);
        t_out += "]";
    }
    return t_out;
}

// The paragraphs a field keeps for the card id, or none.
TQParagraph *CardText(TQField *p_field, uint32_t p_card_id)
{
    // Records are matched by card id, and id 0 stands for the text the background itself holds.
    // When no record matches, the null result makes Runs return "", so the test fails on the
    // comparison instead of following a bad pointer.
    for (TQCardData *t_record : Ring<TQCardData>(p_field->getCardTexts()))
        if (t_record->getId() == p_card_id)
            return t_record->getParagraphs();
    return nullptr;
}

// Surrounds each test with the global state set up here: the control templates, a template stack
// and a default stack. TearDown undoes these steps in exactly the reverse order of SetUp.
class HyperCardBuild : public stacktest::StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        // A failed assertion here makes the framework skip the test body, though TearDown still
        // runs.
        ASSERT_TRUE(TQControlTemplatesCreate());
        g_template_stack = new TQStack;
        TQObjectHandleAssign(g_default_stack, MainStack("Main"));
    }
    void TearDown() override
    {
        // The default stack is let go first, while the stack it refers to still exists; the base
        // fixture is torn down last.
        TQObjectHandleAssign(g_default_stack, nullptr);
        delete g_template_stack;
        // Clearing the pointer keeps a later test from finding the address of a deleted stack.
        g_template_stack = nullptr;
        TQControlTemplatesDestroy();
        StackFixture::TearDown();
    }

    // Runs a whole import from bytes in memory and returns the new stack, or null when none was
    // made, which callers check with ASSERT_NE. The path matters as well: its last component,
    // "Home" by default, becomes the stack's name when the file brings none.
    TQStack *Import(const Bytes &p_file, const char *p_path = "/stacks/Home")
    {
        TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(p_file.data(), uint32_t(p_file.size()));
        TQStack *t_stack = nullptr;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value, and because the handle below has to be closed on failure too. The
        // importer's log is printed with the mismatch.
        EXPECT_EQ(TQHyperCardImport(p_path, t_handle, t_stack), 0u) << LogText();
        TQFileHandleClose(t_handle);
        return t_stack;
    }

    TQControl *Control(TQStack *p_stack, uint32_t p_id)
    {
        // Looks through controls of any type, so the caller checks getType() before casting
        // further. Null comes back for an id the stack doesn't have.
        return static_cast<TQControl *>(p_stack->findControlById(kTQObjectTypeAnyControl, p_id));
    }

    // The ids a card's object list holds, in order.
    static std::vector<uint32_t> ObjectIds(TQCard *p_card)
    {
        std::vector<uint32_t> t_ids;
        // Walked by hand because these entries link through nextRef(), which Ring doesn't call.
        // The entries are references to controls, so one group can be listed on several cards.
        TQObjectRef *t_first = p_card->getObjects();
        TQObjectRef *t_entry = t_first;
        if (t_entry != nullptr)
            do
            {
                t_ids.push_back(t_entry->getId());
                t_entry = t_entry->nextRef();
            } while (t_entry != t_first);
        return t_ids;
    }
};

TEST_F(HyperCardBuild, SampleBecomesOneStackOfCardsGroupsPartsAndImages)
{
    TQStack *t_stack = Import(SampleBlocks());
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(NameOf(t_stack), "Home");
    EXPECT_EQ(t_stack->getRect().width, 400);
    EXPECT_EQ(t_stack->getRect().height, 300);
    EXPECT_EQ(Native(t_stack->getScript()), "on openStack\n  put 1 <= 2\nend openStack");
    EXPECT_TRUE(t_stack->getLegacyAddressing());
    EXPECT_EQ(Get(t_stack, kPropertyHcStack), "true");
    EXPECT_EQ(Get(t_stack, kPropertyDynamicPaths), "true");

    // Page order, with the mark from the page entry.
    std::vector<TQCard *> t_cards = Ring<TQCard>(t_stack->getCards());
    // Card 3001 comes before 3000, so neither ascending ids nor chance could pass for page order
    // here.
    ASSERT_EQ(t_cards.size(), 2u);
    EXPECT_EQ(t_cards[0]->getId(), 3001u);
    EXPECT_NE(t_cards[0]->getFlags() & kTQCardFlagMark, 0u);
    EXPECT_EQ(t_cards[1]->getId(), 3000u);
    EXPECT_EQ(t_cards[1]->getFlags() & kTQCardFlagMark, 0u);
    EXPECT_EQ(NameOf(t_cards[1]), "First");
    EXPECT_EQ(Native(t_cards[1]->getScript()), "on mouseUp\n  if 1 <> 2 then beep\nend mouseUp");

    // Background group, picture, then the card's own button.
    std::vector<uint32_t> t_ids = ObjectIds(t_cards[1]);
    // The group and the picture keep the ids they had in the file, 2000 and 4000, so those can be
    // tested directly. The button's id is given out during the import and is taken from the list.
    ASSERT_EQ(t_ids.size(), 3u);
    EXPECT_EQ(t_ids[0], 2000u);
    EXPECT_EQ(t_ids[1], 4000u);
    TQControl *t_button = Control(t_stack, t_ids[2]);
    ASSERT_NE(t_button, nullptr);
    EXPECT_EQ(t_button->getType(), kTQObjectTypeButton);
    // Part ids are small numbers that repeat from one card or background to the next, so they
    // can't serve as ids in a stack. The control gets a fresh id above those in use, here above
    // 4000, and the part's own number, 2, stays readable as the alternate id.
    EXPECT_EQ(t_button->getAltId(), 2u);
    EXPECT_GT(t_button->getId(), 4000u);
    EXPECT_EQ(NameOf(t_button), "Go");
    EXPECT_EQ(ObjectIds(t_cards[0]), std::vector<uint32_t>{2000u});

    TQGroup *t_group = static_cast<TQGroup *>(Control(t_stack, 2000));
    ASSERT_NE(t_group, nullptr);
    ASSERT_EQ(t_group->getType(), kTQObjectTypeGroup);
    EXPECT_EQ(NameOf(t_group), "Paper");
    EXPECT_TRUE(t_group->getBackgroundBehavior());
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagSharedBehavior, 0u);
    // The field sits inside the group and not in the card's list, which is why it is reached
    // through the group's children.
    std::vector<TQControl *> t_children = Ring<TQControl>(t_group->getChildren());
    ASSERT_EQ(t_children.size(), 1u);
    TQField *t_field = static_cast<TQField *>(t_children[0]);
    ASSERT_EQ(t_field->getType(), kTQObjectTypeField);
    EXPECT_EQ(t_field->getAltId(), 1u);
    // The background's own text, and the card's with its bold Times 14 run.
    EXPECT_EQ(Runs(CardText(t_field, 0)), "[shared;]");
    // The literal is split after \xE4 because a hex escape takes in all the hex digits that
    // follow, and the "dc" of "dchen" would be read as part of it.
    EXPECT_EQ(Runs(CardText(t_field, 3000)), "[M\xE4" "dchen/87/14/Times;]");

    TQImage *t_picture = static_cast<TQImage *>(Control(t_stack, 4000));
    ASSERT_NE(t_picture, nullptr);
    EXPECT_EQ(t_picture->getType(), kTQObjectTypeImage);
    EXPECT_EQ(t_picture->getRect().width, 32);
    EXPECT_EQ(t_picture->getRect().height, 2);

    // New ids follow the highest one used.
    EXPECT_EQ(t_stack->getId(), t_button->getId() > t_field->getId() ? t_button->getId() : t_field->getId());
}

TEST_F(HyperCardBuild, ResourcesBecomeIconAndCursorGroupsAndAudioClips)
{
    // This file carries its own name and a resource part beside the stack data. The name "Sounds"
    // wins over the "Home" of the default path.
    TQStack *t_stack = Import(MacBinary("Sounds", SampleBlocks(), SampleResources()));
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(NameOf(t_stack), "Sounds");

    TQGroup *t_icons = nullptr, *t_cursors = nullptr;
    // The two groups are found by name among the stack's controls, since they appear on no card
    // and their ids aren't known to the test.
    for (TQObject *t_control : Ring<TQObject>(t_stack->getControls()))
        if (t_control->getType() == kTQObjectTypeGroup)
        {
            if (NameOf(t_control) == "HC Icons")
                t_icons = static_cast<TQGroup *>(t_control);
            if (NameOf(t_control) == "HC cursors")
                t_cursors = static_cast<TQGroup *>(t_control);
        }
    ASSERT_NE(t_icons, nullptr);
    ASSERT_NE(t_cursors, nullptr);
    // Images keep their resource ids. They are laid out side by side: the first is 32 wide, so the
    // second starts at x = 32.
    std::vector<TQImage *> t_icon_images = Ring<TQImage>(t_icons->getChildren());
    ASSERT_EQ(t_icon_images.size(), 2u);
    EXPECT_EQ(t_icon_images[0]->getId(), 200u);
    EXPECT_EQ(NameOf(t_icon_images[0]), "Stop");
    EXPECT_EQ(t_icon_images[0]->getRect().width, 32);
    EXPECT_EQ(t_icon_images[1]->getId(), 201u);
    EXPECT_EQ(t_icon_images[1]->getRect().x, 32);
    std::vector<TQImage *> t_cursor_images = Ring<TQImage>(t_cursors->getChildren());
    ASSERT_EQ(t_cursor_images.size(), 1u);
    // The two coordinates differ, so mixing up horizontal and vertical would fail here.
    EXPECT_EQ(t_cursor_images[0]->getHotX(), 6);
    EXPECT_EQ(t_cursor_images[0]->getHotY(), 4);
    // Neither group is on a card.
    for (TQCard *t_card : Ring<TQCard>(t_stack->getCards()))
        EXPECT_EQ(t_card->findObjectEntry(t_icons), nullptr);

    // Finding the clip by name also proves that the resource's name was carried over, as its id,
    // 400, was.
    TQAudioClip *t_clip =
        static_cast<TQAudioClip *>(t_stack->findClipByName(kTQObjectTypeAudioClip, TQSTR("Boing")));
    ASSERT_NE(t_clip, nullptr);
    EXPECT_EQ(t_clip->getId(), 400u);
    EXPECT_EQ(t_clip->getSamples().size, 6u);
    EXPECT_EQ(t_clip->getSamples().rate, 22050);
    EXPECT_EQ(t_clip->getSamples().channels, 1);
}

// One part as stored in the file, with what the built control must show. An empty style or font
// leaves that property unchecked, and a flag in neither flags_on nor flags_off is not tested.
struct PartCase
{
    const char *what;
    PartSpec part;
    // Properties as scripts read them: "style", "textAlign", "textFont".
    const char *style;
    const char *align;
    const char *font;
    // All bits of flags_on must be set and all bits of flags_off clear.
    uint32_t flags_on;
    uint32_t flags_off;
    // Compared for buttons alone; 0 means that no icon is set.
    uint32_t icon;
};

TEST_F(HyperCardBuild, ButtonAndFieldLooksFollowTheirStyleAndFlags)
{
    // In the cases below, a button stored with bit 0x10 of flags_low expects this flag off, and
    // the check box without that bit expects it on: the stored bit has the opposite sense.
    const uint32_t kShared = kTQButtonFlagSharedHilite;
    const uint32_t kBorder3D = kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagThreeD;
    // The order of the rows counts, because the checks after the loop pick controls by position.
    // Icon 1004 maps to 342, and the unknown 7777 falls back to 330. The check box and the pop-up
    // also store a number in icon_id, 1000 and 2, yet expect icon 0, since neither shows one.
    const PartCase kCases[] = {
        {"default button with a built-in icon", PartSpec{.kind = 1, .id = 1, .flags_low = 0x10, .style = 9, .icon_id = 1004},
         "standard", "left", "textfont",
         kTQButtonFlagDefault | kTQButtonFlagShowIcon | kTQObjectFlagShowBorder | kTQButtonFlagArmBorder, kShared, 342},
        {"unknown built-in icon", PartSpec{.kind = 1, .id = 2, .flags_low = 0x10, .icon_id = 7777}, "rectangle", "left",
         "textfont", kTQObjectFlagThreeD | kTQButtonFlagShowIcon, kTQObjectFlagShowBorder, 330},
        {"check box, shared hilite", PartSpec{.kind = 1, .id = 3, .style = 5, .icon_id = 1000}, "checkbox", "left", "",
         kShared | kTQObjectFlagThreeD, kTQButtonFlagShowIcon, 0},
        {"pop-up", PartSpec{.kind = 1, .id = 4, .flags_low = 0x90, .style = 11, .title_width = 40, .icon_id = 2},
         "", "center", "", kTQButtonFlagShowName | kBorder3D | kTQButtonKindMenu, 0, 0},
        {"shared-text field", PartSpec{.kind = 2, .id = 5, .flags_high = 0x08, .style = 2}, "", "left", "",
         kTQFieldFlagSharedText | kTQFieldFlagLockText | kTQObjectFlagShowBorder, kTQFieldFlagShowLines, 0},
        {"scrolling field in Times", PartSpec{.kind = 2, .id = 6, .flags_low = 0x40, .style = 7, .align = 0xFF, .font_id = 20},
         "", "right", "Times", kTQObjectFlagOpaque | kTQObjectFlagShowBorder, kTQFieldFlagShowLines, 0},
        {"auto-select field with wide margins", PartSpec{.kind = 2, .id = 8, .flags_high = 0x01, .flags_low = 0xB0},
         "", "left", "", kTQFieldFlagLockText | kTQObjectFlagTraversalOn | kTQObjectFlagThreeD, kTQObjectFlagOpaque, 0},
        {"hidden locked field", PartSpec{.kind = 2, .id = 7, .flags_high = 0x81, .style = 4, .align = 1, .text_size = 10},
         "", "center", "helvetica", kTQFieldFlagLockText | kTQObjectFlagShadow,
         kTQObjectFlagVisible | kTQObjectFlagTraversalOn, 0},
    };
    CardSpec t_card;
    for (const PartCase &t_case : kCases)
        t_card.parts.push_back(t_case.part);
    // The font block ties id 20 to "Times", which is how the scrolling field's font_id of 20 ends
    // up as a font name.
    TQStack *t_stack = Import(Stack({StackBlock(2, 0, 0, ""), FontBlock({{20, "Times"}}), CardBlock(2, false, t_card),
                                     TailBlock()}));
    ASSERT_NE(t_stack, nullptr);
    TQCard *t_built = static_cast<TQCard *>(t_stack->getCards());
    std::vector<uint32_t> t_ids = ObjectIds(t_built);
    // One entry comes before the parts in the card's list, so the control for case i is at i + 1.
    ASSERT_EQ(t_ids.size(), 1 + std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); i++)
    {
        const PartCase &t_case = kCases[i];
        SCOPED_TRACE(t_case.what);
        TQControl *t_control = Control(t_stack, t_ids[i + 1]);
        ASSERT_NE(t_control, nullptr);
        EXPECT_EQ(t_control->getAltId(), t_case.part.id);
        EXPECT_EQ(t_control->getRect().width, 100);
        EXPECT_EQ(t_control->getRect().height, 20);
        // Comparing with the whole mask, and not with zero, demands every flag in it; a plain
        // non-zero test would pass with just one of them set.
        EXPECT_EQ(t_control->getFlags() & t_case.flags_on, t_case.flags_on);
        EXPECT_EQ(t_control->getFlags() & t_case.flags_off, 0u);
        if (*t_case.style != '\0')
        {
            EXPECT_EQ(Get(t_control, kPropertyStyle), t_case.style);
        }
        EXPECT_EQ(Get(t_control, kPropertyTextAlign), t_case.align);
        if (*t_case.font != '\0')
        {
            EXPECT_EQ(Get(t_control, kPropertyTextFont), t_case.font);
        }
        if (t_control->getType() == kTQObjectTypeButton)
        {
            EXPECT_EQ(static_cast<TQButton *>(t_control)->getIconId(kTQButtonIconIcon), t_case.icon);
        }
    }
    // Index 4 is case 3, the pop-up. Its title_width of 40 becomes the width of the label.
    TQButton *t_popup = static_cast<TQButton *>(Control(t_stack, t_ids[4]));
    EXPECT_EQ(Get(t_popup, kPropertyMenuMode), "option");
    EXPECT_EQ(t_popup->getLabelWidth(), 40);
    TQField *t_scrolling = static_cast<TQField *>(Control(t_stack, t_ids[6]));
    EXPECT_NE(t_scrolling->getFlags() & kTQFieldFlagVScrollbar, 0u);
    // The flag alone isn't enough: the scrollbar object itself must have been created.
    ASSERT_NE(t_scrolling->getScrollbar(true), nullptr);
    // Index 7 is case 6, the auto-select field.
    TQControl *t_wide = Control(t_stack, t_ids[7]);
    EXPECT_EQ(Get(t_wide, kPropertyMargins), "14");
    // autoSelect is the list behaviour; multipleHilites has no constant of its own.
    EXPECT_EQ(t_wide->getFlags() & (kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | 0x1000000u),
              kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | 0x1000000u);
    // Index 8 is case 7, the field stored with a text_size of 10.
    EXPECT_EQ(Get(Control(t_stack, t_ids[8]), kPropertyTextSize), "10");
}

TEST_F(HyperCardBuild, StyleRunsCoverParagraphParts)
{
    CardSpec t_card;
    t_card.parts.push_back(PartSpec{.kind = 2, .id = 1});
    // Run offsets count from the start of the whole text, with the return included: a is 0, b 1,
    // the return 2, c 3 and d 4. Style 1 therefore reaches over the paragraph break and covers
    // "ab" and "c", and style 2 begins at "d", splitting the second paragraph in two.
    t_card.texts.push_back(TextSpec{-1, "ab\rcd", {{0, 1}, {4, 2}}});
    // A negative number means a part of the card itself. The card has no part 9, so this text has
    // no field to go to, and the import must still succeed.
    t_card.texts.push_back(TextSpec{-9, "lost", {}});
    TQStack *t_stack = Import(Stack({StackBlock(2, 0, 0, ""), StyleBlock({{1, 0, 0x0100, 0xFFFF}, {2, 0, 0x0200, 0xFFFF}}),
                                     CardBlock(2, false, t_card), TailBlock()}));
    ASSERT_NE(t_stack, nullptr);
    TQCard *t_built = static_cast<TQCard *>(t_stack->getCards());
    TQField *t_field = static_cast<TQField *>(Control(t_stack, ObjectIds(t_built)[1]));
    ASSERT_NE(t_field, nullptr);
    // Style bits 0x0100 come out as 87 and 0x0200 as 341. No size or font follows, so the style
    // entries leave both unset.
    EXPECT_EQ(Runs(CardText(t_field, 1000)), "[ab/87;][c/87;d/341;]");
}

TEST_F(HyperCardBuild, ButtonTextsBecomeHilitesOrMenuText)
{
    CardSpec t_background;
    t_background.id = 2;
    // Its own hilite per card; shared and hilited; shared with a menu.
    t_background.parts = {PartSpec{.kind = 1, .id = 1, .flags_low = 0x10}, PartSpec{.kind = 1, .id = 2, .flags_low = 0x40},
                          PartSpec{.kind = 1, .id = 3}};
    t_background.texts.push_back(TextSpec{3, "one\rtwo", {}});
    CardSpec t_on, t_off;
    t_on.id = 10;
    t_off.id = 11;
    t_on.background_id = t_off.background_id = 2;
    // A positive number refers to a part of the background. The same button 1 gets "1" on card 10
    // and "0" on card 11, and for a button with separate hilites these texts are on and off, not
    // words to show.
    t_on.texts.push_back(TextSpec{1, "1", {}});
    t_off.texts.push_back(TextSpec{1, "0", {}});
    TQStack *t_stack = Import(Stack({StackBlock(2, 0, 0, ""), CardBlock(2, true, t_background),
                                     CardBlock(2, false, t_on), CardBlock(2, false, t_off), TailBlock()}));
    ASSERT_NE(t_stack, nullptr);
    // The group takes over the background's id, 2.
    TQGroup *t_group = static_cast<TQGroup *>(Control(t_stack, 2));
    ASSERT_NE(t_group, nullptr);
    std::vector<TQButton *> t_buttons = Ring<TQButton>(t_group->getChildren());
    ASSERT_EQ(t_buttons.size(), 3u);
    EXPECT_EQ(t_buttons[0]->getFlags() & kTQButtonFlagSharedHilite, 0u);
    EXPECT_EQ(t_buttons[0]->getCardHilite(10), 1);
    EXPECT_EQ(t_buttons[0]->getCardHilite(11), 0);
    EXPECT_NE(t_buttons[1]->getFlags() & kTQButtonFlagSharedHilite, 0u);
    // A shared hilite is kept under card id 0, the same convention the field texts use.
    EXPECT_EQ(t_buttons[1]->getCardHilite(0), 1);
    EXPECT_EQ(t_buttons[2]->getCardHilite(0), 0);
    // The text "one\rtwo" of a button with a shared hilite becomes its menu, one item a line, with
    // the returns turned into line feeds.
    EXPECT_EQ(Native(t_buttons[2]->getMenuText()), "one\ntwo");
    EXPECT_NE(t_buttons[2]->getFlags() & kTQButtonFlagHasMenuText, 0u);
}

TEST_F(HyperCardBuild, PagesChooseTheCardsAndFileOrderRulesWithoutThem)
{
    CardSpec t_first, t_second;
    t_first.id = 10;
    t_second.id = 11;
    // The file holds cards 10 and 11, but its page lists just 11. Card 10 must be left out
    // although its block is there and sound.
    Bytes t_with_pages = Stack({StackBlock(2, 0, 0, ""), ListBlock(2, 8), PageBlock({{11, 0}}, 8),
                                CardBlock(2, false, t_first), CardBlock(2, false, t_second), TailBlock()});
    TQStack *t_paged = Import(t_with_pages);
    ASSERT_NE(t_paged, nullptr);
    std::vector<TQCard *> t_cards = Ring<TQCard>(t_paged->getCards());
    ASSERT_EQ(t_cards.size(), 1u);
    EXPECT_EQ(t_cards[0]->getId(), 11u);

    // Without pages the blocks' order in the file decides. Card 11 is written first here, so
    // sorting by id would give the wrong result.
    TQStack *t_plain = Import(Stack({StackBlock(2, 0, 0, ""), CardBlock(2, false, t_second),
                                     CardBlock(2, false, t_first), TailBlock()}));
    ASSERT_NE(t_plain, nullptr);
    t_cards = Ring<TQCard>(t_plain->getCards());
    ASSERT_EQ(t_cards.size(), 2u);
    EXPECT_EQ(t_cards[0]->getId(), 11u);
    EXPECT_EQ(t_cards[1]->getId(), 10u);
}

TEST_F(HyperCardBuild, HiddenPictureAndFailedImportsMakeNoStack)
{
    CardSpec t_card;
    t_card.bitmap_id = 5;
    // The flag hides the picture but doesn't drop it: the image is still built, under the bitmap's
    // id, 5, and merely lacks the visible flag.
    t_card.flags = kTQHyperCardHidePicture;
    // One row of 32 pixels at one bit each is 4 bytes, which matches the 1 by 32 rectangle given
    // below.
    Bytes t_rows(4, 0xFF);
    TQStack *t_stack = Import(Stack({StackBlock(2, 0, 0, ""), CardBlock(2, false, t_card),
                                     BitmapBlock(2, 5, {0, 0, 0, 0}, {0, 0, 1, 32}, {}, EncodeRows(t_rows, 4)),
                                     TailBlock()}));
    ASSERT_NE(t_stack, nullptr);
    TQControl *t_picture = Control(t_stack, 5);
    ASSERT_NE(t_picture, nullptr);
    EXPECT_EQ(t_picture->getFlags() & kTQObjectFlagVisible, 0u);

    Bytes t_bad = Stack({StackBlock(3, 0, 0, ""), TailBlock()});
    // Calls the importer directly because Import expects a result of 0. A stack block of format 3
    // gives 2 and leaves the stack pointer null; closing the handle remains the caller's job after
    // a failure.
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_bad.data(), uint32_t(t_bad.size()));
    TQStack *t_none = nullptr;
    EXPECT_EQ(TQHyperCardImport("/x/bad", t_handle, t_none), 2u);
    EXPECT_EQ(t_none, nullptr);
    TQFileHandleClose(t_handle);
}

TEST(HyperCardIcons, BuiltInIdsMapToTheEngineIcons)
{
    // Ids outside the mapping fall back to 330, as 1 does here and 7777 did above. The row for
    // 24694 gives 330 too, so it can't tell a real entry from the fallback.
    const uint32_t kRows[][2] = {{24694, 330}, {2002, 361}, {1000, 344}, {1004, 342}, {1005, 343}, {1, 330}};
    for (const auto &t_row : kRows)
        EXPECT_EQ(TQHyperCardMapIcon(t_row[0]), t_row[1]) << t_row[0];
}

}  // namespace
