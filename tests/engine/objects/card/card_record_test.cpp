// The stored records of cards, groups and per-card data: hand-built records
// of every format the readers meet, writers that give them back byte for
// byte, cut records, children of classes that do not exist yet and nesting
// deeper than the reader takes.
#include "engine/objects/field/paragraph.h"
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object-record.h"
#include "engine/render/bitmap-effects.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/array.h"

#include <memory>
#include <vector>

// Walks the ring of entries starting at its head and ends when nextRef() comes back to that head,
// since a ring holds no null to stop at. A null ring runs the body zero times. The step reads var
// after the body, so the body must not free or unlink the entry, and the ring argument is
// evaluated twice.
#define TQ_FOR_EACH_CHILD_ENTRY(ring, var)                                                                    \
    for (TQObjectRef *var = (ring), *var##_first = (ring); var != nullptr;                                     \
         var = var->nextRef() == var##_first ? nullptr : var->nextRef())

namespace
{

using Bytes = std::vector<uint8_t>;

// Joins the parts in order. A braced part such as {kTQRecordTagCard} becomes a vector of that one
// byte, which lets tags and numbers be mixed in one call.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes t_all;
    for (const Bytes &t_part : parts)
        t_all.insert(t_all.end(), t_part.begin(), t_part.end());
    return t_all;
}

// Most significant byte first whatever the host: 1010 is 0x3F2 and gives 0, 0, 3, 242.
Bytes U32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Keeps the low 16 bits and drops the rest without a check, so a count or coordinate passed in has
// to fit.
Bytes U16(uint32_t v)
{
    return {uint8_t(v >> 8), uint8_t(v)};
}

// A string or name as the records store them: UTF-8 behind its count from
// 7000, else native text behind count + 1 with a NUL (0 alone when empty).
Bytes Str(uint32_t version, const std::string &text)
{
    // "Eins" gives 0, 4 and its four bytes from 7000, and 0, 5, the four bytes and a 0 before
    // that. The text is copied as it stands, so a caller with text beyond ASCII must pass it
    // already encoded for the version.
    if (version >= 7000)
        return Cat({U16(uint32_t(text.size())), Bytes(text.begin(), text.end())});
    // Without this case an empty old string would come out as count 1 and a NUL instead of the
    // single zero count.
    if (text.empty())
        return U16(0);
    return Cat({U16(uint32_t(text.size() + 1)), Bytes(text.begin(), text.end()), {0}});
}

// What a test varies in a base record. presence and after_rect belong together: a bit set in
// presence announces an optional field whose bytes the test must supply in after_rect, as 0x0400
// does for the ink byte 20. Nothing here checks that the two agree.
struct BaseFields
{
    uint32_t id;
    std::string name;
    uint32_t flags;
    TQRectangle rect;
    uint16_t presence = 0;
    Bytes after_rect = {};
};

// The base record of an object without colours, patterns or script.
Bytes Base(uint32_t version, const BaseFields &f)
{
    // The field order is the stored order, so nothing here can be moved. The optional bytes follow
    // the rectangle, although the presence word that announces them stands before it.
    Bytes t_bytes = Cat({U32(f.id), Str(version, f.name), U32(f.flags), U16(0), U16(0), U16(f.presence),
                         U16(uint16_t(f.rect.x)), U16(uint16_t(f.rect.y)), U16(f.rect.width), U16(f.rect.height),
                         f.after_rect});
    // The check byte is worked out from the flags and the id, so a record built with other flags
    // than the writer stores differs in this byte as well as in the flags word.
    if (version >= 2700)
        t_bytes.push_back(TQObjectRecordCheckByte(f.flags, f.id));
    return t_bytes;
}

// Takes everything from the start of the handle's memory up to its size, not from the current
// position. The result is a copy and stays valid once the handle is gone.
Bytes Contents(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

// Two versions lie below 2700, where Base leaves out the check byte, with 2699 right at that edge;
// the other two are at or above 7000, where Str changes to UTF-8.
const uint32_t kVersions[] = {2400, 2699, 7000, 8100};

constexpr uint32_t kCardFlags = 0x920;  // a fresh object's, but not opaque
// Visible, threeD, radio behaviour, traversal on; a background.
constexpr uint32_t kGroupBackgroundFlags = 0x6900 | kTQGroupFlagLabelStored;
// Each of the three flags announces a block behind the base record: the label, then four margins,
// then the bounding rectangle. NestedGroups has to supply the blocks in that order.
constexpr uint32_t kOuterFlags =
    kGroupBackgroundFlags | kTQGroupFlagMarginsStored | kTQGroupFlagBoundingRectFixed;

// Runs each test with the global stream settings the hand-built bytes need and offers the helpers
// for them. Save returns a record with its tag, Load takes one with its tag and skips it, so the
// output of one can go into the other; a card needs one more byte behind it, as its record has no
// end tag.
class CardRecord : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // This global makes the records use the byte order that U16 and U32 build. Reading and
        // writing both depend on it, so it is set before any record is touched and reset in
        // TearDown.
        TQStreamByteSwap = true;
        TQSaveOrigin = {0, 0};
    }
    // Clears what these tests added before the base fixture takes down the rest, the reverse of
    // SetUp.
    void TearDown() override
    {
        TQFontTableClear();
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }

    // A card of the stack with two controls of the stack on it.
    TQCard *CardWithControls()
    {
        // The controls are made right after the card, so their ids are the card's id + 1 and + 2.
        // Several tests count on that; another object created in between would break their
        // expected references.
        TQCard *t_card = NewCard(stack, "card");
        t_card->setName(TQNAME("Eins"));
        // Cleared so that an opaque bit in an old record can be seen to come from the writer or
        // the reader and not from the card.
        t_card->setFlag(false, kTQObjectFlagOpaque);
        Place(new HiliteControl, t_card, "first");
        Place(new HiliteControl, t_card, "second");
        return t_card;
    }

    // The record as bytes, tag included. A null part keeps the real ids; the pickle tests pass the
    // card itself as the part and get ids of 0. The status is tested with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    static Bytes Save(TQObject &object, uint32_t version, TQObject *part = nullptr)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(object.saveRecord(&t_handle, part, false, version), 0u) << version;
        return Contents(t_handle);
    }

    // Reads the record after its tag into a new object of the stack; the
    // status and what the handle has left.
    template <typename T>
    uint32_t Load(const Bytes &bytes, uint32_t version, std::unique_ptr<T> &r_object, uint64_t *r_left = nullptr)
    {
        // Replaces, and so frees, whatever object r_object held, which lets a test load into the
        // same pointer again and again.
        r_object = std::make_unique<T>();
        // The owner has to be known before the read, because a card's references are looked up
        // among the controls of its stack.
        r_object->setOwner(stack);
        EXPECT_FALSE(bytes.empty());
        // The readers are called once the tag is consumed, so the handle starts at the second
        // byte. bytes must therefore hold at least the tag.
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        uint32_t t_status = r_object->loadRecord(&t_handle, version);
        // The number of unread bytes shows where the reader stopped: 1 means that it looked at the
        // next object's tag and left it for its caller.
        if (r_left != nullptr)
            *r_left = t_handle.getSize() - t_handle.tell();
        return t_status;
    }

    // The ids of the card's entries in ring order, which is also the order their references are
    // stored in. A card without entries gives an empty list.
    static std::vector<uint32_t> EntryIds(TQCard &card)
    {
        std::vector<uint32_t> t_ids;
        TQ_FOR_EACH_CHILD_ENTRY(card.getObjects(), t_entry)
        t_ids.push_back(t_entry->getId());
        return t_ids;
    }

    // Outer background group with label, margins and bounds around an inner
    // background group with a label; what follows the inner group is the
    // caller's.
    static Bytes NestedGroups(uint32_t version, const Bytes &after_inner)
    {
        // The four margins are all different, as are the parts of the bounding rectangle, so a
        // reader or writer that swaps two of them is caught. The outer group is left open:
        // after_inner has to bring its end tag or whatever the test puts in its place.
        return Cat({{kTQRecordTagGroup},
                    Base(version, {1010, "Rahmen", kOuterFlags, TQRectangleMake(10, 20, 200, 100)}),
                    Str(version, "Titel"),
                    U16(1), U16(2), U16(3), U16(5),  // margins left, right, top, bottom
                    U16(12), U16(22), U16(150), U16(60),  // bounding rectangle
                    {kTQRecordTagGroup},
                    Base(version, {1011, "", kGroupBackgroundFlags, TQRectangleMake(30, 40, 50, 60)}),
                    Str(version, "Innen"),
                    {kTQRecordTagGroupEnd},
                    after_inner});
    }
};

// ---- cards ----

TEST_F(CardRecord, CardWritesOpaqueBitAndReferences)
{
    for (uint32_t t_version : kVersions)
    {
        // A new card for each version, because saving for an old one changes the ink of the card
        // in memory.
        TQCard *t_card = CardWithControls();
        t_card->setInk(20);
        bool t_old = t_version < 2700;
        // The ink byte is 20 for the old versions too. What differs there is the opaque bit in the
        // stored flags and the missing check byte.
        const Bytes t_expected =
            Cat({{kTQRecordTagCard},
                 Base(t_version, {t_card->getId(), "Eins", t_old ? kCardFlags | kTQObjectFlagOpaque : kCardFlags,
                                  TQRectangleMake(0, 0, 400, 300), 0x0400, {20}}),
                 {kTQRecordTagObjectRef}, U32(t_card->getId() + 1),
                 {kTQRecordTagObjectRef}, U32(t_card->getId() + 2)});
        EXPECT_EQ(Save(*t_card, t_version), t_expected) << t_version;
        // Only the file was opaque; old engines lose the ink.
        EXPECT_EQ(t_card->getFlags(), kCardFlags) << t_version;
        // After an old save the card itself is at ink 3 although the record just written says 20.
        EXPECT_EQ(t_card->getInk(), t_old ? 3 : 20) << t_version;
    }
}

// The read side of the test above: an old record gets the opaque bit and ink 3 on loading, a newer
// one keeps what it stores, and the top moves from 22 to 0 in each version.
TEST_F(CardRecord, HandBuiltCardsRead)
{
    TQCard *t_source = CardWithControls();
    // The records refer to controls that really exist in the stack, so that the references can be
    // followed to their objects at the end of the loop.
    uint32_t t_first = t_source->getId() + 1;
    for (uint32_t t_version : kVersions)
    {
        // Stored with its top away from 0 and ink 20; the next object's tag
        // ends the references.
        const Bytes t_record =
            Cat({{kTQRecordTagCard},
                 Base(t_version, {2000, "Zwei", kCardFlags, TQRectangleMake(0, 22, 400, 300), 0x0400, {20}}),
                 {kTQRecordTagObjectRef}, U32(t_first),
                 {kTQRecordTagObjectRef}, U32(t_first + 1),
                 {kTQRecordTagButton}});
        std::unique_ptr<TQCard> t_card;
        uint64_t t_left = 0;
        ASSERT_EQ(Load(t_record, t_version, t_card, &t_left), 0u) << t_version;
        // One byte is left, the button tag: the reader has to see it to know that the references
        // are over, and must not use it up.
        EXPECT_EQ(t_left, 1u) << t_version;
        bool t_old = t_version < 2700;
        EXPECT_EQ(t_card->getFlags(), t_old ? kCardFlags | kTQObjectFlagOpaque : kCardFlags) << t_version;
        EXPECT_EQ(t_card->getInk(), t_old ? 3 : 20) << t_version;
        EXPECT_EQ(t_card->getRect().y, 0) << t_version;
        EXPECT_EQ(EntryIds(*t_card), (std::vector<uint32_t>{t_first, t_first + 1})) << t_version;
        // The references find the stack's controls.
        EXPECT_EQ(Tag(t_card->getObjects()->getObject()), "first") << t_version;
        EXPECT_EQ(Tag(t_card->getObjects()->nextRef()->getObject()), "second") << t_version;
    }
}

// A card with no entries but a named property set: the entry ring stays null, the set survives,
// and the lookup finds "Lib" under "lib" because it is asked to ignore case.
TEST_F(CardRecord, CardWithoutEntriesAndWithSetsReadsBack)
{
    for (uint32_t t_version : kVersions)
    {
        TQCard *t_card = NewCard(stack, "plain");
        TQCustomPropertySet *t_set = nullptr;
        ASSERT_TRUE(t_card->findOrCreateCustomPropertySet(TQNAME("Lib"), false, t_set));
        ASSERT_TRUE(t_set->ensureArray());
        ASSERT_TRUE(TQArrayStoreValue(t_set->array, false, TQNAME("k"), TQSTR("v")));
        Bytes t_bytes = Save(*t_card, t_version);
        // A card record has no end tag, so a byte that starts no reference must follow it. It is
        // taken off again before the bytes are compared.
        t_bytes.push_back(kTQRecordTagGroup);
        std::unique_ptr<TQCard> t_loaded;
        uint64_t t_left = 0;
        ASSERT_EQ(Load(t_bytes, t_version, t_loaded, &t_left), 0u) << t_version;
        EXPECT_EQ(t_left, 1u) << t_version;
        EXPECT_EQ(t_loaded->getObjects(), nullptr) << t_version;
        TQCustomPropertySet *t_found = nullptr;
        EXPECT_TRUE(t_loaded->findCustomPropertySet(TQNAME("lib"), false, t_found)) << t_version;
        t_bytes.pop_back();
        // Equal at the first attempt for old versions as well, unlike the card in the next test,
        // which has no property set to begin with.
        EXPECT_EQ(Save(*t_loaded, t_version), t_bytes) << t_version;
    }
}

TEST_F(CardRecord, CardWriteReadWriteIsIdentical)
{
    TQCard *t_card = CardWithControls();
    for (uint32_t t_version : kVersions)
    {
        Bytes t_first = Save(*t_card, t_version);
        // Stands for the next object's tag. Data that just stops behind a reference is an error to
        // the reader, as the cut records further down show.
        t_first.push_back(0);
        std::unique_ptr<TQCard> t_loaded;
        ASSERT_EQ(Load(t_first, t_version, t_loaded), 0u) << t_version;
        t_first.pop_back();
        Bytes t_second = Save(*t_loaded, t_version);
        // An old file's reader gives every object an unnamed property set,
        // which the next write marks; from then on the record is stable.
        if (t_version >= 7000)
        {
            EXPECT_EQ(t_second, t_first) << t_version;
        }
        // The second round starts from what the first load wrote, so it holds for old versions
        // too: whatever their reader adds is already in this record.
        t_second.push_back(0);
        ASSERT_EQ(Load(t_second, t_version, t_loaded), 0u) << t_version;
        t_second.pop_back();
        EXPECT_EQ(Save(*t_loaded, t_version), t_second) << t_version;
    }
}

// The writer batches references; a card of several batches keeps them all,
// in layer order.
TEST_F(CardRecord, ManyReferencesKeepTheirOrder)
{
    TQCard *t_card = NewCard(stack, "card");
    std::vector<uint32_t> t_ids;
    // Each reference takes 5 bytes, a tag and a 4-byte id, so 600 of them come to 3000 bytes.
    for (int i = 0; i < 600; i++)
        t_ids.push_back(Place(new HiliteControl, t_card, "control")->getId());
    Bytes t_bytes = Save(*t_card, 8100);
    Bytes t_references;
    for (uint32_t t_id : t_ids)
        t_references = Cat({t_references, {kTQRecordTagObjectRef}, U32(t_id)});
    // Guards the subtraction below, which would otherwise point before the start of the record.
    ASSERT_GT(t_bytes.size(), t_references.size());
    // Compares the tail alone; what stands before the references is checked by the other card
    // tests.
    EXPECT_EQ(Bytes(t_bytes.end() - ptrdiff_t(t_references.size()), t_bytes.end()), t_references);
    t_bytes.push_back(0);
    std::unique_ptr<TQCard> t_loaded;
    ASSERT_EQ(Load(t_bytes, 8100, t_loaded), 0u);
    EXPECT_EQ(EntryIds(*t_loaded), t_ids);
}

// ---- groups ----

TEST_F(CardRecord, HandBuiltNestedGroupsRead)
{
    for (uint32_t t_version : kVersions)
    {
        // Properly ended, then the caller's byte.
        Bytes t_record = NestedGroups(t_version, {kTQRecordTagGroupEnd, kTQRecordTagCard});
        std::unique_ptr<TQGroup> t_outer;
        uint64_t t_left = 0;
        ASSERT_EQ(Load(t_record, t_version, t_outer, &t_left), 0u) << t_version;
        EXPECT_EQ(t_left, 1u) << t_version;
        EXPECT_EQ(NativeText(t_outer->getLabel()), "Titel") << t_version;
        EXPECT_EQ(t_outer->getLeftMargin(), 1);
        EXPECT_EQ(t_outer->getRightMargin(), 2);
        EXPECT_EQ(t_outer->getTopMargin(), 3);
        EXPECT_EQ(t_outer->getBottomMargin(), 5);
        // The inner group lies at 30, 40 and is 50 by 60, so 12, 22, 150, 60 cannot have been
        // worked out from the children and must be the stored rectangle.
        TQRectangle t_bounds = t_outer->getContentRect();
        EXPECT_EQ(t_bounds.x, 12);
        EXPECT_EQ(t_bounds.y, 22);
        EXPECT_EQ(t_bounds.width, 150);
        EXPECT_EQ(t_bounds.height, 60);
        // A background shares itself; a nested group is never one.
        EXPECT_NE(t_outer->getFlags() & kTQGroupFlagSharedBehavior, 0u) << t_version;
        TQControl *t_inner = t_outer->getFirstChild();
        ASSERT_NE(t_inner, nullptr);
        ASSERT_EQ(t_inner->getType(), kTQObjectTypeGroup);
        // A single child is a ring of one and is its own neighbour.
        EXPECT_EQ(t_inner->next(), t_inner);
        EXPECT_EQ(t_inner->getOwner(), t_outer.get());
        EXPECT_EQ(NativeText(static_cast<TQGroup *>(t_inner)->getLabel()), "Innen") << t_version;
        // The inner record stores the flags of a background, so the reader has to change both bits
        // for a group inside another.
        EXPECT_EQ(t_inner->getFlags() & (kTQGroupFlagNotBackground | kTQGroupFlagSharedBehavior),
                  kTQGroupFlagNotBackground);

        // Ended by a byte that starts no child: the group ends there and
        // leaves the byte.
        t_record = NestedGroups(t_version, {kTQRecordTagCard, 0});
        ASSERT_EQ(Load(t_record, t_version, t_outer, &t_left), 0u) << t_version;
        // Both bytes are left, the one that ended the group and the one behind it.
        EXPECT_EQ(t_left, 2u) << t_version;
        EXPECT_NE(t_outer->getFirstChild(), nullptr);
    }
}

// Builds by setters the two groups that NestedGroups writes by hand, so the reader and the writer
// are held to the same bytes.
TEST_F(CardRecord, GroupWriterGivesTheHandBuiltBytes)
{
    for (uint32_t t_version : kVersions)
    {
        TQGroup t_outer;
        t_outer.setId(1010);
        t_outer.setName(TQNAME("Rahmen"));
        // A new group is not a background, while the hand-built records describe backgrounds.
        t_outer.setFlag(false, kTQGroupFlagNotBackground);
        t_outer.setFlag(true, kTQObjectFlagVisible);
        t_outer.setLabelProperty(TQSTR("Titel"));
        // The struct takes left, top, right, bottom, but the record stores left, right, top,
        // bottom. So 1, 3, 2, 5 here matches 1, 2, 3, 5 in NestedGroups.
        t_outer.setMargins(TQControlMargins{true, 1, 3, 2, 5});
        TQRectangle t_bounds = TQRectangleMake(12, 22, 150, 60);
        ASSERT_TRUE(t_outer.setBoundingRect(&t_bounds));
        t_outer.setRect(TQRectangleMake(10, 20, 200, 100));
        TQGroup *t_inner = new TQGroup;
        t_inner->setId(1011);
        t_inner->setFlag(false, kTQGroupFlagNotBackground);
        t_inner->setFlag(true, kTQObjectFlagVisible);
        t_inner->setLabelProperty(TQSTR("Innen"));
        t_inner->setRect(TQRectangleMake(30, 40, 50, 60));
        t_outer.setChildren(t_inner);
        EXPECT_EQ(Save(t_outer, t_version), NestedGroups(t_version, {kTQRecordTagGroupEnd})) << t_version;
    }
}

TEST_F(CardRecord, GroupWriteReadWriteIsIdentical)
{
    for (uint32_t t_version : kVersions)
    {
        TQGroup t_outer;
        t_outer.setId(1010);
        // The last character is outside ASCII, so the label takes different bytes before and from
        // 7000 and has to come back the same from both.
        t_outer.setLabelProperty(TQSTR("Titel \xE4"));
        t_outer.setMargins(TQControlMargins{false, 9, 0, 0, 0});
        // The negative left edge checks that a coordinate keeps its sign through 16 bits: -3 is
        // stored as 0xFFFD.
        TQRectangle t_bounds = TQRectangleMake(-3, 4, 70, 80);
        ASSERT_TRUE(t_outer.setBoundingRect(&t_bounds));
        t_outer.setLayerMode(kTQLayerModeScrolling);
        t_outer.setRect(TQRectangleMake(1, 2, 3, 4));
        TQGroup *t_inner = new TQGroup;
        t_inner->setId(1011);
        t_inner->setName(TQNAME("Innen"));
        t_inner->setClipsToRect(true);
        t_inner->setRect(TQRectangleMake(5, 6, 7, 8));
        t_outer.setChildren(t_inner);

        Bytes t_first = Save(t_outer, t_version);
        std::unique_ptr<TQGroup> t_loaded;
        // No byte has to be added here as for cards, because a group record closes with its own
        // end tag.
        ASSERT_EQ(Load(t_first, t_version, t_loaded), 0u) << t_version;
        Bytes t_second = Save(*t_loaded, t_version);
        // As for cards: old files' readers add an empty unnamed set.
        if (t_version >= 7000)
        {
            EXPECT_EQ(t_second, t_first) << t_version;
        }
        ASSERT_EQ(Load(t_second, t_version, t_loaded), 0u) << t_version;
        EXPECT_EQ(Save(*t_loaded, t_version), t_second) << t_version;
        EXPECT_EQ(NativeText(t_loaded->getLabel()), "Titel \xE4") << t_version;
        EXPECT_EQ(t_loaded->getLeftMargin(), 9);
        // The layer mode and the group's own block ride in the extended
        // block, which old files lack for the group's part.
        EXPECT_EQ(t_loaded->getLayerMode(), kTQLayerModeScrolling) << t_version;
        TQControl *t_child = t_loaded->getFirstChild();
        ASSERT_NE(t_child, nullptr);
        EXPECT_EQ((static_cast<TQGroup *>(t_child)->getGroupOptions() & kTQGroupOptionClipsToRect) != 0,
                  t_version >= 2700)
            << t_version;
    }
}

// Four margins of 4 are what a group has anyway. The reader takes them in, since the flag says
// they are there, and then drops the flag.
TEST_F(CardRecord, DefaultMarginsReadBackAsNotStored)
{
    Bytes t_record = Cat({{kTQRecordTagGroup},
                          Base(8100, {1010, "", 0x1006900 | kTQGroupFlagMarginsStored, TQRectangleMake(0, 0, 9, 9)}),
                          U16(4), U16(4), U16(4), U16(4), {kTQRecordTagGroupEnd}});
    std::unique_ptr<TQGroup> t_group;
    ASSERT_EQ(Load(t_record, 8100, t_group), 0u);
    EXPECT_EQ(t_group->getFlags() & kTQGroupFlagMarginsStored, 0u);
}

TEST_F(CardRecord, GroupClipsToRectBlockBytes)
{
    TQGroup t_group;
    t_group.setId(1010);
    t_group.setClipsToRect(true);
    t_group.setRect(TQRectangleMake(0, 0, 10, 10));
    // The group's own tag (clipsToRect, no bytes) is the whole block.
    const Bytes t_expected =
        Cat({{kTQRecordTagGroup},
             Base(8100, {1010, "", 0x1006900, TQRectangleMake(0, 0, 10, 10), 0x0010, Cat({U32(4), U32(1)})}),
             {kTQRecordTagGroupEnd}});
    EXPECT_EQ(Save(t_group, 8100), t_expected);
}

TEST_F(CardRecord, ChildrenOfClassesToComeFailTheRead)
{
    const uint8_t t_tags[] = {kTQRecordTagPlayer,
                              kTQRecordTagWidget};
    for (uint8_t t_tag : t_tags)
    {
        // The odd child sits two groups down, so its error has to pass through the inner group to
        // the outer one. The record is otherwise complete, with both end tags, so the failure
        // cannot come from missing data.
        Bytes t_record = Cat({{kTQRecordTagGroup}, Base(8100, {1010, "", 0x1006900, TQRectangleMake(0, 0, 9, 9)}),
                              {kTQRecordTagGroup}, Base(8100, {1011, "", 0x1006900, TQRectangleMake(0, 0, 9, 9)}),
                              {t_tag}, Base(8100, {1012, "", 0x960, TQRectangleMake(0, 0, 9, 9)}),
                              {kTQRecordTagGroupEnd, kTQRecordTagGroupEnd}});
        std::unique_ptr<TQGroup> t_group;
        EXPECT_EQ(Load(t_record, 8100, t_group), 2u) << int(t_tag);
    }
}

// The layer mode and the bitmap effects of the extended block: a group
// with a drop shadow and a colour overlay loads and saves byte for byte; an
// effects block whose length is short of what its kinds need is refused
// without reading past it.
TEST_F(CardRecord, ControlPartsOfTheExtendedBlock)
{
    // One part of the base block: its bit in the tag, its bytes, and the status, layer mode and
    // effect kinds that the read should give.
    struct Case
    {
        uint32_t parts;
        Bytes data;
        uint32_t status;
        uint8_t layer_mode;
        uint32_t kinds;
    };
    const Bytes t_effects = {0, 19, 0, 17, 0xbf, 0, 0, 0, 0x06, 0x0a, 0x00, 0x3c, 0x00, 0x0b, 0x80, 0xff, 0, 0, 0x60};
    const Case t_cases[] = {{0x08, {kTQLayerModeContainer}, 0, kTQLayerModeContainer, 0},
                            {0x04, t_effects, 0, 0, 17},
                            {0x04, {0, 6, 0, 17, 0xbf, 0}, 2, 0, 0}};
    for (const Case &t_case : t_cases)
    {
        // The group's own empty tag, then the base block.
        Bytes t_block =
            Cat({U32(0), U32((uint32_t(t_case.data.size()) << 8) | t_case.parts), t_case.data});
        Bytes t_record = Cat({{kTQRecordTagGroup},
                              Base(8100, {1010, "", 0x1006900, TQRectangleMake(0, 0, 9, 9), 0x0010,
                                          Cat({U32(uint32_t(t_block.size())), t_block})}),
                              {kTQRecordTagGroupEnd}});
        std::unique_ptr<TQGroup> t_group;
        ASSERT_EQ(Load(t_record, 8100, t_group), t_case.status) << t_case.parts;
        if (t_case.status == 0)
        {
            EXPECT_EQ(t_group->getLayerMode(), t_case.layer_mode);
            const TQBitmapEffects *t_read = t_group->getBitmapEffects();
            // A group without effects returns null, which counts as no kinds.
            EXPECT_EQ(t_read != nullptr ? t_read->kinds : 0u, t_case.kinds);
            EXPECT_EQ(Save(*t_group, 8100), t_record);
        }
    }
}

// The child is 50 wide in both rounds. An outer width of 50 is just what the child needs, so
// border and opacity go; at 60 there is room to spare and both stay.
TEST_F(CardRecord, Version1000GroupFittingItsChildrenLosesBorderAndOpacity)
{
    for (uint16_t t_width : {50, 60})
    {
        Bytes t_record = Cat({{kTQRecordTagGroup},
                              Base(1000, {1010, "", 0x1006960, TQRectangleMake(10, 10, t_width, 50)}),
                              {kTQRecordTagGroup},
                              Base(1000, {1011, "", 0x1006900, TQRectangleMake(10, 10, 50, 50)}),
                              {kTQRecordTagGroupEnd, kTQRecordTagGroupEnd}});
        std::unique_ptr<TQGroup> t_group;
        ASSERT_EQ(Load(t_record, 1000, t_group), 0u);
        // No bounding rectangle is stored, so the content is what the child covers: it starts at
        // 10 and is 50 wide in both rounds, whatever the width of the outer group.
        TQRectangle t_content = t_group->getContentRect();
        EXPECT_EQ(t_content.x, 10);
        EXPECT_EQ(t_content.width, 50);
        uint32_t t_look = kTQObjectFlagShowBorder | kTQObjectFlagOpaque;
        EXPECT_EQ(t_group->getFlags() & t_look, t_width == 50 ? 0u : t_look) << t_width;
    }
}

TEST_F(CardRecord, NestingBeyondTheLimitIsRefused)
{
    // Tries both sides of the limit: a record of exactly that depth has to load in full, and one
    // level more has to be refused.
    for (uint32_t t_depth : {kTQGroupRecordDepthLimit, kTQGroupRecordDepthLimit + 1})
    {
        Bytes t_record;
        for (uint32_t i = 0; i < t_depth; i++)
        {
            Bytes t_group = Cat({{kTQRecordTagGroup},
                                 Base(8100, {1010 + i, "", 0x1006900, TQRectangleMake(0, 0, 9, 9)})});
            t_record.insert(t_record.end(), t_group.begin(), t_group.end());
        }
        // The opening records are strung together without any end, which nests each in the one
        // before; all the ends follow here at once.
        t_record.insert(t_record.end(), t_depth, kTQRecordTagGroupEnd);
        std::unique_ptr<TQGroup> t_outer;
        uint32_t t_status = Load(t_record, 8100, t_outer);
        if (t_depth > kTQGroupRecordDepthLimit)
        {
            EXPECT_EQ(t_status, 2u);
            continue;
        }
        ASSERT_EQ(t_status, 0u);
        // The outermost group counts as a level, so the limit includes it.
        uint32_t t_levels = 1;
        for (TQControl *t_child = t_outer->getFirstChild(); t_child != nullptr;
             t_child = static_cast<TQGroup *>(t_child)->getFirstChild())
            t_levels++;
        EXPECT_EQ(t_levels, t_depth);
    }
}

// Every record cut short anywhere fails with an error or the end of the
// data, and frees what it built (the sanitizer build checks).
TEST_F(CardRecord, CutRecordsFailCleanly)
{
    TQCard *t_card = CardWithControls();
    for (uint32_t t_version : kVersions)
    {
        const Bytes t_records[] = {
            Save(*t_card, t_version),
            NestedGroups(t_version, {kTQRecordTagGroupEnd}),
        };
        for (const Bytes &t_record : t_records)
            for (size_t t_size = 1; t_size < t_record.size(); t_size++)
            {
                Bytes t_cut(t_record.begin(), t_record.begin() + ptrdiff_t(t_size));
                uint32_t t_status;
                if (t_record[0] == kTQRecordTagCard)
                {
                    std::unique_ptr<TQCard> t_loaded;
                    t_status = Load(t_cut, t_version, t_loaded);
                }
                else
                {
                    std::unique_ptr<TQGroup> t_loaded;
                    t_status = Load(t_cut, t_version, t_loaded);
                }
                // EXPECT, not ASSERT, so that one bad cut does not hide the others; the message
                // names version, record and length.
                EXPECT_TRUE(t_status == 2 || t_status == 3)
                    << t_version << " " << int(t_record[0]) << " cut at " << t_size << ": " << t_status;
            }
    }
}

// ---- a pickled card with its controls ----

TEST_F(CardRecord, CardObjectsTravelWithTheCard)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "group");
    t_group->setName(TQNAME("Gruppe"));
    TQGroup *t_inner = new TQGroup;
    t_inner->setName(TQNAME("Innen"));
    // Placing a control gives it an id, but a child put into a group by hand needs one from the
    // stack. A real id here makes the 0 in the pickle mean something.
    t_inner->setId(stack->allocateObjectId());
    t_group->setChildren(t_inner);

    TQMemoryFileHandle t_handle;
    // Passing the card as the part makes this a pickle. The order is fixed: first the card's
    // record, then the records of its controls, then a 0 that ends them.
    ASSERT_EQ(t_card->saveRecord(&t_handle, t_card, false, 8100), 0u);
    ASSERT_EQ(t_card->saveObjects(&t_handle, t_card, 8100), 0u);
    ASSERT_EQ(TQFileHandleWriteUInt8(0, &t_handle), 0u);
    Bytes t_bytes = Contents(t_handle);

    for (bool t_paste : {false, true})
    {
        TQMemoryFileHandle t_input(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
        // Held by a plain pointer because its owner depends on the round: the test deletes it in
        // the first, and pasting gives it to the stack in the second. Unlike in Load, no owner is
        // set before the read.
        TQCard *t_loaded = new TQCard;
        ASSERT_EQ(t_loaded->loadRecord(&t_input, 8100), 0u);
        ASSERT_EQ(t_loaded->loadObjects(&t_input, 8100), 0u);
        EXPECT_EQ(t_input.getSize() - t_input.tell(), 1u);
        // Ids are written as 0 for a pickle.
        EXPECT_EQ(t_loaded->getId(), 0u);
        // The entry now points to the control read from the pickle, not to the original in the
        // stack. Until the paste that control belongs to the loaded card.
        TQObject *t_copy = t_loaded->getObjects()->getObject();
        ASSERT_NE(t_copy, nullptr);
        EXPECT_EQ(NativeText(TQNameGetString(t_copy->getName())), "Gruppe");
        EXPECT_EQ(t_copy->getOwner(), t_loaded);
        if (!t_paste)
        {
            // Not pasted, the card frees its controls itself.
            delete t_loaded;
            continue;
        }
        TQ_FOR_EACH_CHILD(static_cast<TQControl *>(stack->getControls()), t_control)
        t_control->setFlag(true, kTQCardFlagMark);
        // Pasting moves the card into the stack and gives new ids to the card, its group and the
        // group nested in that, all of which came in as 0. The stack can then find the copy by its
        // id.
        t_loaded->paste();
        EXPECT_EQ(t_loaded->getOwner(), stack);
        EXPECT_NE(t_loaded->getId(), 0u);
        EXPECT_NE(t_copy->getId(), 0u);
        EXPECT_EQ(stack->findControlById(kTQObjectTypeGroup, t_copy->getId()), t_copy);
        TQControl *t_copied_inner = static_cast<TQGroup *>(t_copy)->getFirstChild();
        ASSERT_NE(t_copied_inner, nullptr);
        EXPECT_NE(t_copied_inner->getId(), 0u);
    }
}

TEST_F(CardRecord, PickledControlsOfClassesToComeFail)
{
    TQCard *t_card = NewCard(stack, "card");
    Place(new HiliteControl, t_card, "button");
    TQMemoryFileHandle t_handle;
    ASSERT_EQ(t_card->saveRecord(&t_handle, t_card, false, 8100), 0u);
    // The field's record is added by hand behind the card's, with id 0 as in a pickle. The closing
    // 0 makes the data complete, so it is the field itself that fails the read.
    Bytes t_bytes = Cat({Contents(t_handle), {kTQRecordTagField},
                         Base(8100, {0, "", 0x960, TQRectangleMake(0, 0, 9, 9)}), {0}});
    TQMemoryFileHandle t_input(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
    TQCard t_loaded;
    // The card's own record still loads without error; it ends at the field's tag, and the failure
    // belongs to loadObjects.
    ASSERT_EQ(t_loaded.loadRecord(&t_input, 8100), 0u);
    EXPECT_EQ(t_loaded.loadObjects(&t_input, 8100), 2u);
}

// ---- per-card data ----

TEST_F(CardRecord, CardDataRecords)
{
    // Each case gives a record both as calls on an object and as bytes. Where fill is null there
    // is nothing to write, and the bytes are only read.
    struct Case
    {
        uint8_t tag;
        std::function<void(TQCardData &)> fill;
        Bytes bytes;  // with the caller's next byte
        uint32_t status;
    };
    const Case t_cases[] = {
        {kTQRecordTagButtonCardData, [](TQCardData &d) { d.setHilite(true); }, Cat({{9}, U32(1005), {1, 4}}), 0},
        {kTQRecordTagButtonCardData, [](TQCardData &) {}, Cat({{9}, U32(1005), {0, 4}}), 0},
        // Legacy raw text behind a 4-byte count + 1 and its NUL.
        {kTQRecordTagFieldCardData,
         [](TQCardData &d) {
             // The text has to come from new[] because the record takes it over; nothing in the
             // test frees it. The 4 bytes are three characters and the NUL, the same 4 that the
             // stored count gives.
             char *t_text = new char[4];
             memcpy(t_text, "a\nb", 4);
             d.setRawText(t_text);
         },
         Cat({{11}, U32(0x80000000u | 1005), U32(4), {'a', '\n', 'b', 0, 4}}), 0},
        // Without paragraphs the record ends at the next byte.
        {kTQRecordTagFieldCardData, [](TQCardData &) {}, Cat({{11}, U32(1005), {4}}), 0},
        // Paragraph records up to the next other byte.
        {kTQRecordTagFieldCardData,
         [](TQCardData &d) {
             // A record without paragraphs gets one when asked for it, so the text can be set
             // straight away. The case above does not ask and saves none.
             TQParagraph *t_paragraphs = d.getParagraphs();
             t_paragraphs->setText(u"x");
         },
         Cat({{11}, U32(1005), {kTQRecordTagParagraph, 0, 1, 'x', 13}, U32(0x27000008), {0, 0}, U32(0), U32(2), {4}}),
         0},
        // A paragraph cut short fails the record.
        {kTQRecordTagFieldCardData, nullptr, Cat({{11}, U32(1005), {kTQRecordTagParagraphNew, 0}}), 2},
    };
    for (const Case &t_case : t_cases)
    {
        if (t_case.fill)
        {
            TQCardData t_data(1005);
            t_case.fill(t_data);
            TQMemoryFileHandle t_output;
            ASSERT_EQ(t_data.save(&t_output, t_case.tag, false, 8100), 0u);
            // The last byte of each case stands for the caller's next tag and is not part of what
            // the writer gives.
            EXPECT_EQ(Contents(t_output), Bytes(t_case.bytes.begin(), t_case.bytes.end() - 1));
        }
        TQMemoryFileHandle t_input(t_case.bytes.data() + 1, uint32_t(t_case.bytes.size() - 1));
        // Starts under id 0, so the 1005 checked below must have come from the record. For raw
        // text this also shows that the top bit of the stored id is a mark and is taken off.
        TQCardData t_read(0);
        ASSERT_EQ(t_read.load(&t_input, t_case.tag, 8100), t_case.status);
        if (t_case.status != 0)
            continue;
        EXPECT_EQ(t_input.getSize() - t_input.tell(), 1u);
        EXPECT_EQ(t_read.getId(), 1005u);
        if (t_case.fill)
        {
            TQMemoryFileHandle t_again;
            ASSERT_EQ(t_read.save(&t_again, t_case.tag, false, 8100), 0u);
            // Raw text that was read is written as raw text again, mark included, even for version
            // 8100.
            EXPECT_EQ(Contents(t_again), Bytes(t_case.bytes.begin(), t_case.bytes.end() - 1));
        }
    }
}

// Saving with a card id of 0 writes the whole ring under the real ids. Saving with 1006 picks that
// one record and stores it under 0, as a pickled card has no id of its own.
TEST_F(CardRecord, CardDataForOneCardIsWrittenUnderIdZero)
{
    TQCardData *t_ring = nullptr;
    for (uint32_t t_id : {1005u, 1006u})
    {
        TQCardData *t_record = new TQCardData(t_id);
        // The two records differ in their hilite, so the byte behind the id shows which one was
        // picked.
        t_record->setHilite(t_id == 1006);
        t_record->appendToList(t_ring);
    }
    TQMemoryFileHandle t_all, t_one;
    ASSERT_EQ(TQCardDataSaveRing(t_ring, kTQRecordTagButtonCardData, 0, &t_all, 8100), 0u);
    ASSERT_EQ(TQCardDataSaveRing(t_ring, kTQRecordTagButtonCardData, 1006, &t_one, 8100), 0u);
    EXPECT_EQ(Contents(t_all), Cat({{9}, U32(1005), {0}, {9}, U32(1006), {1}}));
    EXPECT_EQ(Contents(t_one), Cat({{9}, U32(0), {1}}));
    // The ring owns its records, and the saves leave it intact, so it is freed once at the end.
    TQCardDataFreeRing(t_ring);
}

}  // namespace
