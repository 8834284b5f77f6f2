// Object pickles: cards, groups and stacks written as blocks and read back to
// objects whose records are the same, the legacy block's three forms, and
// malformed or cut pickles that leave nothing behind.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/objects/storage/object-save-version.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes DataBytes(TQDataRef data)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    return Bytes(t_bytes, t_bytes + TQDataGetLength(data));
}

TQDataRef MakeData(const Bytes &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return t_data;
}

uint32_t BigEndianAt(const Bytes &bytes, size_t offset)
{
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           uint32_t(bytes[offset + 3]);
}

void PutBigEndian(Bytes &x_bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        x_bytes[offset + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

uint32_t RingCount(TQObject *ring)
{
    uint32_t t_count = 0;
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            t_count++;
            t_object = static_cast<TQObject *>(t_object->next());
        } while (t_object != ring);
    return t_count;
}

std::string NameOf(TQObject *object)
{
    return object->getName() != nullptr ? NativeText(TQNameGetString(object->getName())) : "";
}

// A group whose own version is newer than the formats of older engines.
class NewerGroup : public TQGroup
{
public:
    uint32_t minimumSaveVersion() const override { return 8000; }
};

class ObjectPickle : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        TQStreamByteSwap = true;
    }
    void TearDown() override
    {
        TQFontTableClear();
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }

    // The record as the stack file would hold it: with a card, its
    // controls after it.
    static Bytes Record(TQObject *object, uint32_t version = 8100)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(object->saveRecord(&t_handle, nullptr, false, version), 0u);
        if (object->getType() == kTQObjectTypeCard)
        {
            EXPECT_EQ(static_cast<TQCard *>(object)->saveObjects(&t_handle, nullptr, version), 0u);
        }
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        return Bytes(t_bytes, t_bytes + t_handle.getSize());
    }

    // A group of the stack on the card holding a group that holds another.
    TQGroup *NestedGroups(TQCard *card)
    {
        TQGroup *t_outer = Place(new TQGroup, card, "outer");
        t_outer->setName(TQNAME("Aussen"));
        t_outer->setRect(TQRectangleMake(10, 20, 200, 100));
        TQGroup *t_middle = new TQGroup;
        t_middle->setName(TQNAME("Mitte"));
        t_middle->setId(stack->allocateObjectId());
        TQGroup *t_inner = new TQGroup;
        t_inner->setName(TQNAME("Innen"));
        t_inner->setId(stack->allocateObjectId());
        t_middle->setChildren(t_inner);
        t_outer->setChildren(t_middle);
        return t_outer;
    }

    Bytes Pickle(TQObject *object, uint32_t part = 0)
    {
        TQDataRef t_data = nullptr;
        EXPECT_TRUE(TQObjectPickleSingle(object, part, t_data));
        Bytes t_bytes = t_data != nullptr ? DataBytes(t_data) : Bytes();
        if (t_data != nullptr)
            TQValueRelease(t_data);
        return t_bytes;
    }

    TQObject *Unpickle(const Bytes &bytes)
    {
        TQDataRef t_data = MakeData(bytes);
        TQObject *t_ring = TQObjectUnpickle(t_data, stack);
        TQValueRelease(t_data);
        return t_ring;
    }
};

TEST_F(ObjectPickle, CardRoundTripsToAnEqualCard)
{
    TQCard *t_card = NewCard(stack, "card");
    t_card->setName(TQNAME("Karte"));
    TQStringRef t_script = MakeString("on openCard\nend openCard");
    t_card->setScript(t_script);
    TQValueRelease(t_script);
    NestedGroups(t_card);
    Bytes t_pickle = Pickle(t_card);
    ASSERT_GE(t_pickle.size(), 12u);
    EXPECT_EQ(std::string(t_pickle.begin(), t_pickle.begin() + 8), "KWEX8100");
    // The length word is big-endian and counts the rest of the block.
    EXPECT_EQ(BigEndianAt(t_pickle, 8), t_pickle.size() - 12);

    TQObject *t_ring = Unpickle(t_pickle);
    ASSERT_NE(t_ring, nullptr);
    EXPECT_EQ(RingCount(t_ring), 1u);
    ASSERT_EQ(t_ring->getType(), kTQObjectTypeCard);
    EXPECT_EQ(Record(t_ring), Record(t_card));
    TQObject *t_copy = static_cast<TQCard *>(t_ring)->getObjects()->getObject();
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(NameOf(t_copy), "Aussen");
    TQObjectPickleFreeObjects(t_ring);
    EXPECT_EQ(t_ring, nullptr);
}

TEST_F(ObjectPickle, PastedCardJoinsTheStackWithNewIds)
{
    TQCard *t_card = NewCard(stack, "card");
    NestedGroups(t_card);
    TQObject *t_ring = Unpickle(Pickle(t_card, t_card->getId()));
    ASSERT_NE(t_ring, nullptr);
    TQCard *t_pasted = static_cast<TQCard *>(t_ring);
    // Written for its own card, the card's record carries no ids.
    EXPECT_EQ(t_pasted->getId(), 0u);
    t_pasted->paste();
    EXPECT_EQ(t_pasted->getOwner(), stack);
    EXPECT_NE(t_pasted->getId(), 0u);
    TQObject *t_group = t_pasted->getObjects()->getObject();
    ASSERT_NE(t_group, nullptr);
    EXPECT_EQ(stack->findControlById(kTQObjectTypeGroup, t_group->getId()), t_group);
}

TEST_F(ObjectPickle, GroupWithNestedGroupsRoundTrips)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = NestedGroups(t_card);
    TQObject *t_ring = Unpickle(Pickle(t_group));
    ASSERT_NE(t_ring, nullptr);
    ASSERT_EQ(t_ring->getType(), kTQObjectTypeGroup);
    EXPECT_EQ(Record(t_ring), Record(t_group));
    TQGroup *t_middle = static_cast<TQGroup *>(static_cast<TQGroup *>(t_ring)->getFirstChild());
    ASSERT_NE(t_middle, nullptr);
    EXPECT_EQ(NameOf(t_middle), "Mitte");
    ASSERT_NE(static_cast<TQGroup *>(t_middle)->getFirstChild(), nullptr);
    EXPECT_EQ(NameOf(static_cast<TQGroup *>(t_middle)->getFirstChild()), "Innen");
    TQObjectPickleFreeObjects(t_ring);
}

// An image on a card travels with its picture and hot spot.
TEST_F(ObjectPickle, ImagesTravelWithTheirPictures)
{
    TQCard *t_card = NewCard(stack, "card");
    TQImage *t_image = Place(new TQImage, t_card, "img");
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageBitmapCreate(2, 2, t_bitmap));
    TQImageBitmapFill(t_bitmap, 0xFF336699);
    ASSERT_TRUE(t_image->setBitmap(t_bitmap, true));
    TQImageBitmapDestroy(t_bitmap);
    t_image->setHotSpot(2, 1);
    for (TQObject *t_object : {static_cast<TQObject *>(t_card), static_cast<TQObject *>(t_image)})
    {
        Bytes t_pickle = Pickle(t_object);
        TQObject *t_ring = Unpickle(t_pickle);
        ASSERT_NE(t_ring, nullptr);
        EXPECT_EQ(Record(t_ring), Record(t_object));
        TQObjectPickleFreeObjects(t_ring);
    }
    TQObject *t_ring = Unpickle(Pickle(t_image));
    ASSERT_NE(t_ring, nullptr);
    ASSERT_EQ(t_ring->getType(), kTQObjectTypeImage);
    TQImage *t_copy = static_cast<TQImage *>(t_ring);
    EXPECT_EQ(t_copy->getHotX(), 2);
    TQImageBitmap *t_pixels = nullptr;
    ASSERT_TRUE(t_copy->copyRenderedBitmap(t_pixels));
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 1, 1), 0xFF336699u);
    TQImageBitmapDestroy(t_pixels);
    TQObjectPickleFreeObjects(t_ring);
}

TEST_F(ObjectPickle, StackTravelsWithItsCardsAndSubstacks)
{
    TQStack *t_main = NewStack("Haupt");
    TQCard *t_card = NewCard(t_main, "card");
    NestedGroups(t_card);
    TQStack *t_sub = new TQStack;
    t_sub->setName(TQNAME("Neben"));
    t_main->appendSubstack(t_sub);
    NewCard(t_sub, "subcard");

    TQObject *t_ring = Unpickle(Pickle(t_main));
    ASSERT_NE(t_ring, nullptr);
    ASSERT_EQ(t_ring->getType(), kTQObjectTypeStack);
    TQStack *t_copy = static_cast<TQStack *>(t_ring);
    EXPECT_EQ(NameOf(t_copy), "Haupt");
    ASSERT_NE(t_copy->getCurrentCard(), nullptr);
    ASSERT_NE(t_copy->getSubstacks(), nullptr);
    EXPECT_EQ(NameOf(t_copy->getSubstacks()), "Neben");
    EXPECT_NE(t_copy->getSubstacks()->getCurrentCard(), nullptr);
    TQObjectPickleFreeObjects(t_ring);
}

TEST_F(ObjectPickle, SeveralObjectsAreSeveralBlocksInOrder)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_first = Place(new TQGroup, t_card, "first");
    t_first->setName(TQNAME("Erste"));
    TQGroup *t_second = Place(new TQGroup, t_card, "second");
    t_second->setName(TQNAME("Zweite"));
    TQObjectPickleContext *t_context = TQObjectPickleBegin(false);
    ASSERT_NE(t_context, nullptr);
    TQObjectPickleAddObject(t_context, t_first, 0);
    TQObjectPickleAddObject(t_context, t_second, 0);
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQObjectPickleEnd(t_context, t_data));
    Bytes t_bytes = DataBytes(t_data);
    TQValueRelease(t_data);

    TQObject *t_ring = Unpickle(t_bytes);
    ASSERT_EQ(RingCount(t_ring), 2u);
    EXPECT_EQ(NameOf(t_ring), "Erste");
    EXPECT_EQ(NameOf(static_cast<TQObject *>(t_ring->next())), "Zweite");
    TQObjectPickleFreeObjects(t_ring);

    // A second block claiming more than is left spoils the first too.
    size_t t_second_block = 12 + BigEndianAt(t_bytes, 8);
    Bytes t_long = t_bytes;
    PutBigEndian(t_long, t_second_block + 8, BigEndianAt(t_bytes, t_second_block + 8) + 1);
    EXPECT_EQ(Unpickle(t_long), nullptr);
}

TEST_F(ObjectPickle, CutAnywhereLeavesNothing)
{
    TQCard *t_card = NewCard(stack, "card");
    NestedGroups(t_card);
    Bytes t_pickle = Pickle(t_card);
    for (size_t t_size = 1; t_size < t_pickle.size(); t_size++)
    {
        Bytes t_cut(t_pickle.begin(), t_pickle.begin() + long(t_size));
        EXPECT_EQ(Unpickle(t_cut), nullptr) << t_size;
        // With a length that matches, the record itself is read cut.
        if (t_size >= 12)
        {
            PutBigEndian(t_cut, 8, uint32_t(t_size - 12));
            EXPECT_EQ(Unpickle(t_cut), nullptr) << "block of " << t_size;
        }
    }
}

TEST_F(ObjectPickle, MalformedBlocksFail)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "group");
    Bytes t_good = Pickle(t_group);
    TQObject *t_ring = Unpickle(t_good);
    ASSERT_NE(t_ring, nullptr);
    TQObjectPickleFreeObjects(t_ring);
    struct Case
    {
        const char *what;
        size_t offset;
        Bytes bytes;
    };
    // The record tag follows the character-set byte and the empty font
    // table's count.
    const Case t_cases[] = {
        {"no header", 0, {'X', 'W', 'E', 'X'}},
        {"version before pickles", 4, {'2', '4', '0', '0'}},
        {"version after this engine's", 4, {'8', '2', '0', '0'}},
        {"a tag of no object", 15, {kTQRecordTagGroupEnd}},
        {"a clip, not built yet", 15, {kTQRecordTagAudioClip}},
        {"end byte not 0", t_good.size() - 1, {1}},
    };
    ASSERT_EQ(t_good[15], kTQRecordTagGroup);
    for (const Case &t_case : t_cases)
    {
        Bytes t_bad = t_good;
        std::copy(t_case.bytes.begin(), t_case.bytes.end(), t_bad.begin() + long(t_case.offset));
        EXPECT_EQ(Unpickle(t_bad), nullptr) << t_case.what;
    }
    EXPECT_EQ(Unpickle(Bytes()), nullptr);
}

TEST_F(ObjectPickle, LegacyBlockGivesTheNewestFormThatReads)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "group");
    // Only the 7000 form holds the name whole.
    TQStringRef t_unicode = nullptr;
    ASSERT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>("\xe6\x97\xa5\xe6\x9c\xac"), 6,
                                        kTQStringEncodingUTF8, false, t_unicode));
    TQNameRef t_unicode_name = nullptr;
    ASSERT_TRUE(TQNameCreateAndRelease(t_unicode, t_unicode_name));
    t_group->setName(t_unicode_name);
    TQValueRelease(t_unicode_name);

    TQObjectPickleContext *t_context = TQObjectPickleBegin(true);
    TQObjectPickleAddObject(t_context, t_group, 0);
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQObjectPickleEnd(t_context, t_data));
    Bytes t_legacy = DataBytes(t_data);
    TQValueRelease(t_data);
    ASSERT_GE(t_legacy.size(), 12u);
    EXPECT_EQ(std::string(t_legacy.begin(), t_legacy.begin() + 8), "KWEX2700");
    EXPECT_EQ(BigEndianAt(t_legacy, 8), t_legacy.size() - 12);
    // Three forms, each longer than nothing, make a block longer than the
    // current form alone.
    EXPECT_GT(t_legacy.size(), 2 * Pickle(t_group).size());

    TQObject *t_ring = Unpickle(t_legacy);
    ASSERT_EQ(RingCount(t_ring), 1u);
    EXPECT_EQ(Record(t_ring), Record(t_group));
    TQObjectPickleFreeObjects(t_ring);

    // With the 7000 form cut short, the 5500 form is what reads.
    Bytes t_cut(t_legacy.begin(), t_legacy.end() - 1);
    PutBigEndian(t_cut, 8, uint32_t(t_cut.size() - 12));
    t_ring = Unpickle(t_cut);
    ASSERT_EQ(RingCount(t_ring), 1u);
    EXPECT_NE(Record(t_ring), Record(t_group));
    EXPECT_EQ(t_ring->getType(), kTQObjectTypeGroup);
    TQObjectPickleFreeObjects(t_ring);
}

TEST_F(ObjectPickle, ObjectsNewerThanOldFormatsAreNotLegacy)
{
    TQCard *t_card = NewCard(stack, "card");
    NewerGroup *t_group = Place(new NewerGroup, t_card, "group");
    EXPECT_EQ(TQObjectGetMinimumSaveVersion(t_group), 8000u);
    TQObjectPickleContext *t_context = TQObjectPickleBegin(true);
    TQObjectPickleAddObject(t_context, t_group, 0);
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQObjectPickleEnd(t_context, t_data));
    Bytes t_bytes = DataBytes(t_data);
    TQValueRelease(t_data);
    EXPECT_EQ(std::string(t_bytes.begin(), t_bytes.begin() + 8), "KWEX8100");
}

TEST_F(ObjectPickle, EmptyPickleIsEmptyData)
{
    TQObjectPickleContext *t_context = TQObjectPickleBegin(true);
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQObjectPickleEnd(t_context, t_data));
    EXPECT_TRUE(TQDataIsEmpty(t_data));
    TQValueRelease(t_data);
}

// ---- the save version an object tree needs ----

TEST_F(ObjectPickle, SaveVersionIsTheNewestAnyObjectNeeds)
{
    TQCard *t_card = NewCard(stack, "card");
    NestedGroups(t_card);
    EXPECT_EQ(stack->getMinimumSaveVersion(), 2400u);
    EXPECT_EQ(t_card->getRequiredSaveVersion(), 2400u);

    // Deep in a substack.
    TQStack *t_sub = new TQStack;
    t_sub->setName(TQNAME("Neben"));
    stack->appendSubstack(t_sub);
    TQCard *t_sub_card = NewCard(t_sub, "subcard");
    TQGroup *t_outer = Place(new TQGroup, t_sub_card, "outer");
    t_outer->setChildren(new NewerGroup);
    EXPECT_EQ(stack->getMinimumSaveVersion(), 8000u);
    EXPECT_EQ(t_card->getRequiredSaveVersion(), 2400u);
    EXPECT_EQ(t_sub_card->getRequiredSaveVersion(), 8000u);
}

TEST_F(ObjectPickle, SavingPicksTheFormatTheStackNeeds)
{
    std::string t_folder;
    ASSERT_TRUE(testsupport::MakeTempFolder("pickles", t_folder));
    std::string t_file = std::string(t_folder) + "/saved.stack";
    TQStack *t_saved = NewStack("Saved");
    TQCard *t_card = NewCard(t_saved, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "group");
    TQStringRef t_path = MakeString(t_file.c_str());
    auto t_header = [&]() {
        std::string t_bytes(8, '\0');
        FILE *t_stream = fopen(t_file.c_str(), "rb");
        if (t_stream == nullptr || fread(t_bytes.data(), 1, 8, t_stream) != 8)
            t_bytes = "<unread>";
        if (t_stream != nullptr)
            fclose(t_stream);
        return t_bytes;
    };
    ASSERT_EQ(root->saveStack(t_saved, t_path, -1), 0u);
    EXPECT_EQ(t_header(), "KWEX7000");
    t_group->setChildren(new NewerGroup);
    ASSERT_EQ(root->saveStack(t_saved, t_path, -1), 0u);
    EXPECT_EQ(t_header(), "KWEX8100");
    TQValueRelease(t_path);
    remove(t_file.c_str());
    rmdir(t_folder.c_str());
}

}  // namespace
