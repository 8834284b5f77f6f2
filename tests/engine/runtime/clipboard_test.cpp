/*
 * Checks the clipboard's locking, publishing and type conversion against a fake platform clipboard
 * that counts pulls and pushes. The first lock pulls in the platform's contents, changes gather
 * while a lock is held, and the last unlock publishes them if there are any; an add made with no
 * lock held publishes by itself. A test steers this through the fake's public fields, set before
 * the lock, and reads back the raw types or the converted text. The URI list tests call the
 * conversion functions directly. Strings and data made by the helpers belong to the caller, who
 * must release them.
 */
#include "engine/runtime/clipboard.h"

#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TQStringRef Text(const std::string &utf8)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8.data()), uindex_t(utf8.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

std::string Utf8(TQStringRef string)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQStringEncode(string, kTQStringEncodingUTF8, false, t_data));
    std::string t_bytes(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    TQValueRelease(t_data);
    return t_bytes;
}

TQDataRef Bytes(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()), t_data));
    return t_data;
}

std::string BytesOf(TQDataRef data)
{
    // The length is passed along, so embedded NULs, as in UTF-16 data, survive into the
    // comparison.
    return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), TQDataGetLength(data));
}

// A platform clipboard whose ownership, publishing and other programs'
// contents the test decides.
class FakeRawClipboard : public TQLocalRawClipboard
{
public:
    bool pushUpdates() override
    {
        // Counted before the refusal, so this tells the attempts, not the successes. A refused
        // push skips notePushed, and the changes stay marked as unpublished.
        pushes++;
        if (refuse_push)
            return false;
        notePushed();
        return true;
    }
    bool pullUpdates() override
    {
        pulls++;
        // Contents the program itself owns are left as they are. Having nothing foreign is no
        // error either: the pull succeeds without adding an item.
        if (isOwned() || (foreign_text.empty() && foreign_types.empty()))
            return true;
        // Another program's contents: read-only.
        TQRawClipboardItem *t_item = beginExternalItem();
        // foreign_types wins over foreign_text, and its types are appended in the order given, so
        // a test can put an alias ahead of the engine's own name.
        if (!foreign_types.empty())
        {
            for (const auto &[t_type, t_bytes] : foreign_types)
            {
                TQStringRef t_name = Text(t_type);
                TQDataRef t_bytes_data = Bytes(t_bytes);
                EXPECT_TRUE(appendFetched(*t_item, t_name, t_bytes_data));
                TQValueRelease(t_name);
                TQValueRelease(t_bytes_data);
            }
            return true;
        }
        TQDataRef t_data = Bytes(foreign_text);
        EXPECT_TRUE(appendFetched(*t_item, getKnownTypeString(kTQRawClipboardKnownTypeUTF8String), t_data));
        TQValueRelease(t_data);
        return true;
    }
    void setOwnedFlag(bool owned) { setOwned(owned); }

    int pushes = 0;
    int pulls = 0;
    bool refuse_push = false;
    std::string foreign_text;
    // Other types another program offers, in its order.
    std::vector<std::pair<std::string, std::string>> foreign_types;
};

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        raw = new FakeRawClipboard;
        // The fixture keeps its own reference, so the fake outlives the clipboard, which is
        // deleted first in TearDown.
        raw->retain();
        clipboard = new TQClipboard(raw);
    }
    void TearDown() override
    {
        delete clipboard;
        raw->release();
    }

    // Asks the fake directly and lists the types in their stored order; no item gives an empty
    // list. The cast picks the const overload, whose item still comes with a reference, dropped
    // through the const_cast.
    std::vector<std::string> Types()
    {
        std::vector<std::string> t_types;
        const TQRawClipboardItem *t_item = static_cast<const TQRawClipboard *>(raw)->getItemAtIndex(0);
        if (t_item == nullptr)
            return t_types;
        for (uindex_t i = 0; i < t_item->getRepresentationCount(); i++)
            t_types.push_back(Utf8(t_item->getRepresentationAtIndex(i)->getTypeString()));
        const_cast<TQRawClipboardItem *>(t_item)->release();
        return t_types;
    }

    std::string CopyText()
    {
        TQStringRef t_text = nullptr;
        if (!clipboard->copyAsText(t_text))
            return "<none>";
        std::string t_result = Utf8(t_text);
        TQValueRelease(t_text);
        return t_result;
    }

    FakeRawClipboard *raw = nullptr;
    TQClipboard *clipboard = nullptr;
};

TEST(UriList, EncodesPathsAsFileUris)
{
    // Each line of the list ends in CR LF, the last too. Slashes stay, and bytes above 127 are
    // escaped one by one, so C3 A9 becomes %C3%A9. A percent sign has to become %25, as decoding
    // would take a bare one for the start of an escape.
    const struct
    {
        const char *paths;
        const char *uris;
    } kCases[] = {
        {"/x/a b+c/\xC3\xA9.txt", "file:///x/a%20b%2Bc/%C3%A9.txt\r\n"},
        {"/a\n/b/c-d_e.f*", "file:///a\r\nfile:///b/c-d_e.f*\r\n"},
        {"/tmp/50%", "file:///tmp/50%25\r\n"},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_paths = Text(t_case.paths);
        TQDataRef t_data = nullptr;
        ASSERT_TRUE(TQRawClipboardEncodeUriList(t_paths, t_data)) << t_case.paths;
        EXPECT_EQ(BytesOf(t_data), t_case.uris);
        // And back to the same paths.
        TQStringRef t_back = nullptr;
        ASSERT_TRUE(TQRawClipboardDecodeUriList(t_data, t_back));
        EXPECT_EQ(Utf8(t_back), t_case.paths);
        TQValueRelease(t_back);
        TQValueRelease(t_data);
        TQValueRelease(t_paths);
    }
}

TEST(UriList, DecodesOrRefusesWhole)
{
    // The host is dropped and the path kept, a plus sign stays a plus, and a line that is not a
    // file URI passes through unchanged. The last line needs no CR LF. One bad line refuses the
    // whole list: a host without a path, an escape cut short such as %2, or digits that are not
    // hex such as %zz.
    const struct
    {
        const char *uris;
        bool decodes;
        const char *paths;
    } kCases[] = {
        {"file://host/x/y\r\n", true, "/x/y"},
        {"file:///a+b\r\n", true, "/a+b"},
        {"http://example.com/a\r\nfile:///b\r\n", true, "http://example.com/a\n/b"},
        {"file:///x%41", true, "/xA"},
        {"file://host\r\n", false, ""},
        {"file:///a\r\nfile://host\r\n", false, ""},
        {"file:///a%2", false, ""},
        {"file:///a%", false, ""},
        {"file:///a%zz\r\n", false, ""},
    };
    for (const auto &t_case : kCases)
    {
        TQDataRef t_data = Bytes(t_case.uris);
        TQStringRef t_paths = nullptr;
        EXPECT_EQ(TQRawClipboardDecodeUriList(t_data, t_paths), t_case.decodes) << t_case.uris;
        if (t_paths != nullptr)
        {
            EXPECT_EQ(Utf8(t_paths), t_case.paths);
        }
        TQValueRelease(t_paths);
        TQValueRelease(t_data);
    }
}

TEST(UriList, CopiedFilesFormHasCopyLineAndNul)
{
    TQDataRef t_list = Bytes("file:///a\r\nfile:///b\r\n");
    TQDataRef t_copied = nullptr;
    ASSERT_TRUE(TQGdkUriListToCopiedFiles(t_list, t_copied));
    // The length is given because the closing NUL counts: 5 for the copy line, 10 for the first
    // URI with its newline, 9 for the second without one and 1 for the NUL make 25.
    EXPECT_EQ(BytesOf(t_copied), std::string("copy\nfile:///a\nfile:///b\0", 25));
    TQValueRelease(t_copied);
    TQValueRelease(t_list);
    TQDataRef t_empty = Bytes("");
    EXPECT_FALSE(TQGdkUriListToCopiedFiles(t_empty, t_copied));
    TQValueRelease(t_empty);
}

TEST_F(ClipboardTest, NestedLocksPullOnceAndPublishOnceAtTheLastUnlock)
{
    clipboard->lock();
    clipboard->lock();
    // The second lock only deepens the nesting; pulling again there could replace contents while
    // they are in use.
    EXPECT_EQ(raw->pulls, 1);
    TQStringRef t_text = Text("a");
    ASSERT_TRUE(clipboard->addText(t_text));
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    clipboard->unlock();
    EXPECT_EQ(raw->pushes, 0);
    clipboard->unlock();
    EXPECT_EQ(raw->pushes, 1);
    // Nothing changed: no publication.
    clipboard->lock();
    clipboard->unlock();
    EXPECT_EQ(raw->pushes, 1);
    EXPECT_EQ(raw->pulls, 2);
    // A lock that skips the pull.
    clipboard->lock(true);
    clipboard->unlock();
    EXPECT_EQ(raw->pulls, 2);
}

TEST_F(ClipboardTest, RefusedPublicationIsRetriedAtTheNextLastUnlock)
{
    raw->refuse_push = true;
    TQStringRef t_text = Text("a");
    // With no lock held the add publishes by itself, and it still succeeds when the platform
    // refuses: the text is kept and waits.
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    EXPECT_EQ(raw->pushes, 1);
    EXPECT_TRUE(clipboard->hasUnpublishedChanges());
    raw->refuse_push = false;
    // An empty lock and unlock is enough for the retry, as the unpublished mark outlived the
    // refused push.
    clipboard->lock();
    clipboard->unlock();
    EXPECT_EQ(raw->pushes, 2);
    EXPECT_FALSE(clipboard->hasUnpublishedChanges());
}

TEST_F(ClipboardTest, PrivateDataFollowsOwnership)
{
    TQDataRef t_value = Bytes("secret");
    ASSERT_TRUE(clipboard->setPrivateData(reinterpret_cast<TQValueRef>(t_value)));
    EXPECT_FALSE(clipboard->isEmpty());
    // This first lock pulls while the clipboard is still owned, so the private data must survive
    // it.
    clipboard->lock();
    clipboard->unlock();
    EXPECT_TRUE(clipboard->hasPrivateData());
    // Another program took the clipboard: the next first lock drops it.
    raw->lostOwnership();
    raw->foreign_text = "theirs";
    clipboard->lock();
    EXPECT_FALSE(clipboard->hasPrivateData());
    EXPECT_TRUE(raw->isExternalData());
    clipboard->unlock();
    TQValueRelease(t_value);
}

TEST_F(ClipboardTest, AddingToAnotherProgramsContentsStartsAfresh)
{
    raw->setOwnedFlag(false);
    raw->foreign_text = "theirs";
    EXPECT_EQ(CopyText(), "theirs");
    // The item read is read-only.
    clipboard->lock();
    TQRawClipboardItem *t_item = raw->getItemAtIndex(0);
    ASSERT_NE(t_item, nullptr);
    TQStringRef t_type = Text("text/plain");
    TQDataRef t_data = Bytes("x");
    EXPECT_FALSE(t_item->addRepresentation(t_type, t_data));
    t_item->release();
    clipboard->unlock();
    TQValueRelease(t_type);
    TQValueRelease(t_data);

    // With the foreign text gone a later pull brings in nothing, so the pickle's type has to stand
    // alone and the contents have to count as the program's own.
    raw->foreign_text.clear();
    TQDataRef t_pickle = Bytes("objects");
    ASSERT_TRUE(clipboard->addObjects(t_pickle));
    TQValueRelease(t_pickle);
    EXPECT_FALSE(raw->isExternalData());
    EXPECT_EQ(Types(), std::vector<std::string>{"application/x-kwexland"});
    EXPECT_TRUE(raw->isOwned());
}

TEST_F(ClipboardTest, TextGoesOutUnderEveryLinuxTextTypeInOrder)
{
    TQStringRef t_text = Text("hello");
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    const std::vector<std::string> kTypes = {"UTF8_STRING", "UTF-8", "text/plain;charset=utf-8",
                                             "text/plain;charset=UTF-8", "text/plain;charset=utf-16",
                                             "STRING", "TEXT", "text/plain"};
    EXPECT_EQ(Types(), kTypes);
    // Again: the data is replaced, the order kept.
    t_text = Text("bye");
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    EXPECT_EQ(Types(), kTypes);
    EXPECT_EQ(CopyText(), "bye");
    TQDataRef t_utf16 = nullptr;
    ASSERT_TRUE(clipboard->copyRawType(kTQRawClipboardKnownTypeUTF16String, t_utf16));
    // "bye" is three UTF-16 units of 2 bytes. A length of 6 shows that "hello", which would take
    // 10, was replaced here too, and that no byte-order mark is stored.
    EXPECT_EQ(TQDataGetLength(t_utf16), 6u);
    TQValueRelease(t_utf16);
}

TEST_F(ClipboardTest, PlainTextReplacesStyledText)
{
    TQDataRef t_styled = Bytes("styled");
    ASSERT_TRUE(clipboard->addStyledText(t_styled));
    TQValueRelease(t_styled);
    EXPECT_TRUE(clipboard->hasStyledText());
    TQStringRef t_text = Text("plain");
    // Styled text left beside new plain text would offer two different contents at once, so adding
    // plain text drops it.
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    EXPECT_FALSE(clipboard->hasStyledText());
    EXPECT_TRUE(clipboard->hasPlainText());
}

TEST_F(ClipboardTest, LineEndingsAndSeparatorsAreNormalisedOnTheWayIn)
{
    clipboard->lock();
    TQRawClipboardItem *t_item = clipboard->getWritableItem();
    ASSERT_NE(t_item, nullptr);
    // These bytes go in through the item, past addText, with their separators as they stand. CR LF
    // and a lone CR must read as LF, U+2028 as a vertical tab and U+2029 as LF. The literal is
    // split because a hex escape would otherwise take in the d or e that follows.
    TQDataRef t_data = Bytes("a\r\nb\rc\xE2\x80\xA8" "d\xE2\x80\xA9" "e");
    ASSERT_TRUE(t_item->addRepresentation(raw->getKnownTypeString(kTQRawClipboardKnownTypeUTF8String), t_data));
    TQValueRelease(t_data);
    clipboard->unlock();
    EXPECT_EQ(CopyText(), "a\nb\nc\vd\ne");
}

// Programs that offer a kind under one of its other Linux names alone, and
// HTML as UTF-16 behind a byte-order mark, are read as that kind.
TEST_F(ClipboardTest, AliasTypesAndUtf16HtmlOfAnotherProgramReadAsTheirKinds)
{
    struct Case
    {
        const char *type;
        std::string bytes;
        uint32_t known_type;
        // What the converting call must give, while copyRawType must hand over bytes untouched,
        // byte-order mark included.
        std::string read;
    } const kCases[] = {
        {"application/rtf", "{\\rtf1 r}", kTQRawClipboardKnownTypeRTF, "{\\rtf1 r}"},
        {"text/richtext", "{\\rtf1 q}", kTQRawClipboardKnownTypeRTF, "{\\rtf1 q}"},
        {"text/plain;charset=utf-8", "\xC3\xA9", kTQRawClipboardKnownTypeUTF8String, "\xC3\xA9"},
        {"text/plain", "abc", kTQRawClipboardKnownTypeISO8859_1String, "abc"},
        {"text/html", std::string("\xFF\xFE<\0b\0>\0\xE9\0", 10), kTQRawClipboardKnownTypeHTML, "<b>\xC3\xA9"},
        {"text/html", std::string("\xFE\xFF\0<\0i\0>", 8), kTQRawClipboardKnownTypeHTML, "<i>"},
        {"text/html", "<u>", kTQRawClipboardKnownTypeHTML, "<u>"},
    };
    raw->setOwnedFlag(false);
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.type);
        // The contents are set before the lock, whose pull reads them. That lock ends with each
        // round, so the next one is a first lock again and pulls the new case.
        raw->foreign_types = {{t_case.type, t_case.bytes}};
        TQClipboardLock t_lock(*clipboard);
        TQDataRef t_raw = nullptr;
        ASSERT_TRUE(clipboard->copyRawType(t_case.known_type, t_raw));
        EXPECT_EQ(BytesOf(t_raw), t_case.bytes);
        TQValueRelease(t_raw);
        if (t_case.known_type == kTQRawClipboardKnownTypeHTML)
        {
            TQStringRef t_html = nullptr;
            ASSERT_TRUE(clipboard->copyAsHTML(t_html));
            EXPECT_EQ(Utf8(t_html), t_case.read);
            TQValueRelease(t_html);
            EXPECT_TRUE(clipboard->hasHTML());
        }
        else if (t_case.known_type == kTQRawClipboardKnownTypeRTF)
            EXPECT_TRUE(clipboard->hasRTF() && clipboard->hasStyledText());
        else
            EXPECT_EQ(CopyText(), t_case.read);
    }
    // The engine's own name comes first when both are there.
    raw->foreign_types = {{"text/plain;charset=utf-8", "alias"}, {"UTF8_STRING", "own"}};
    TQClipboardLock t_lock(*clipboard);
    // The alias stands first in the offer, so getting "own" shows that the choice follows the
    // engine's order and not the other program's.
    EXPECT_EQ(CopyText(), "own");
}

TEST_F(ClipboardTest, FileListsTravelAsUriListsAndReadBackAsText)
{
    TQStringRef t_paths = Text("/x/a b\n/y");
    ASSERT_TRUE(clipboard->addFileList(t_paths));
    TQValueRelease(t_paths);
    std::vector<std::string> t_types = Types();
    // Text follows the three file types, so a program that takes no files can still paste the
    // paths. With fewer than four types the indexing below would run past the end.
    ASSERT_GE(t_types.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(t_types.begin(), t_types.begin() + 3),
              (std::vector<std::string>{"text/uri-list", "x-special/gnome-copied-files",
                                        "application/x-kde-cutselection"}));
    EXPECT_EQ(t_types[3], "UTF8_STRING");
    EXPECT_TRUE(clipboard->hasFileList());
    TQStringRef t_back = nullptr;
    ASSERT_TRUE(clipboard->copyAsFileList(t_back));
    EXPECT_EQ(Utf8(t_back), "/x/a b\n/y");
    TQValueRelease(t_back);
}

TEST_F(ClipboardTest, ClearUnderALockEmptiesAndPublishesOnce)
{
    TQStringRef t_text = Text("a");
    ASSERT_TRUE(clipboard->addText(t_text));
    TQValueRelease(t_text);
    int t_pushes = raw->pushes;
    clipboard->clear();
    EXPECT_TRUE(clipboard->isEmpty());
    EXPECT_EQ(raw->pushes, t_pushes + 1);
    EXPECT_EQ(CopyText(), "<none>");
    // The kinds Linux does not name are refused, adding nothing.
    TQDataRef t_bmp = Bytes("BM");
    EXPECT_FALSE(clipboard->addBMP(t_bmp));
    EXPECT_FALSE(clipboard->addWinMetafile(t_bmp));
    TQValueRelease(t_bmp);
    EXPECT_TRUE(Types().empty());
}

TEST_F(ClipboardTest, ItemRulesOfTheOneItemClipboard)
{
    // While the first item exists a second createNewItem gives null, and an item made elsewhere is
    // turned away by addItem. Adding does not take over the caller's reference, so both are
    // released here.
    TQRawClipboardItem *t_item = raw->createNewItem();
    ASSERT_NE(t_item, nullptr);
    EXPECT_EQ(raw->createNewItem(), nullptr);
    TQRawClipboardItem *t_other = new TQRawClipboardItem(raw, false);
    EXPECT_FALSE(raw->addItem(t_other));
    EXPECT_TRUE(raw->addItem(t_item));
    t_other->release();
    t_item->release();
}

TEST(ClipboardGlobals, DragBoardStaysLockedAndKeepsPrivateData)
{
    TQClipboard *t_board = TQClipboardGetDragBoard();
    ASSERT_NE(t_board, nullptr);
    EXPECT_TRUE(TQClipboardIsDragboard(t_board));
    EXPECT_FALSE(TQClipboardIsDragboard(TQClipboardGetSystem()));
    EXPECT_TRUE(t_board->isLocked());
    TQStringRef t_text = Text("dragged");
    ASSERT_TRUE(t_board->addText(t_text));
    TQValueRelease(t_text);
    // Its own lock never ends, so adds wait for an explicit publication.
    EXPECT_TRUE(t_board->hasUnpublishedChanges());
    EXPECT_TRUE(t_board->pushUpdates(false));
    EXPECT_FALSE(t_board->hasUnpublishedChanges());
    // The board is shared by the whole process, so it is emptied here lest its contents reach
    // another test.
    t_board->clear();
}

}  // namespace
