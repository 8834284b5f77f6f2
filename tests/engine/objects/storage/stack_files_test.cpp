// Stack files: byte-exact saves against fixtures written by hand, reading
// them back, the backup on a failed write, script-only stacks, the search
// for stack files and deployed start-up.
#include "engine/objects/storage/stack-files.h"

#include "engine/objects/group/group.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-record.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/system.h"
#include "tests/engine/objects/stack_fixture.h"
#include "tests/support/read_size_handle.h"
#include "tools/capsule/capsule-writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <utility>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stacktest
{
namespace
{

using Bytes = std::vector<uint8_t>;

// Reads lower-case hex digits in pairs and skips every other character, so the spaces in the
// fixtures only group the bytes. A pair may even straddle a space: "0 2" gives the single byte 02.
// An upper-case digit counts as a skipped character, and a last digit without a partner adds no
// byte, so fixtures need lower case and an even count.
Bytes Hex(const char *text)
{
    Bytes t_bytes;
    // -1 means that no high digit is waiting. For "1f" the first pass stores 1 here, and the
    // second pushes 1 * 16 + 15 = 31 and sets it back to -1.
    int t_high = -1;
    for (const char *p = text; *p != '\0'; p++)
    {
        int v;
        if (*p >= '0' && *p <= '9')
            v = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            v = *p - 'a' + 10;
        else
            continue;
        if (t_high < 0)
            t_high = v;
        else
        {
            t_bytes.push_back(uint8_t(t_high * 16 + v));
            t_high = -1;
        }
    }
    return t_bytes;
}

// Copies the characters without a closing zero byte. Where the format wants a count before the
// text, the caller adds it.
Bytes Ascii(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes t_all;
    for (const Bytes &t_part : parts)
        t_all.insert(t_all.end(), t_part.begin(), t_part.end());
    return t_all;
}

// Stream buffer iterators pass white space through untouched, which binary files need. A file that
// can't be opened gives an empty vector, so a missing file shows up as a failed comparison and not
// as an error of its own.
Bytes ReadFile(const std::string &path)
{
    std::ifstream t_in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

// Replaces whatever the path held. The stream closes when it goes out of scope, so the bytes are
// in the file by the time the caller goes on to load it.
void WriteFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream t_out(path, std::ios::binary | std::ios::trunc);
    t_out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Turns bytes into spaced hex text, so that a failed EXPECT_EQ prints two strings that can be
// compared by eye and searched for the first difference.
std::string Dump(const Bytes &bytes)
{
    std::string t_text;
    // Two digits, a space and the closing zero fill the four bytes exactly; a longer format would
    // be cut off by snprintf.
    char t_hex[4];
    for (uint8_t b : bytes)
    {
        snprintf(t_hex, sizeof t_hex, "%02x ", b);
        t_text += t_hex;
    }
    return t_text;
}

// The caller owns the reference that comes back and must release it with TQValueRelease. The
// length is passed along, so the text needs no closing zero.
TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_string));
    return t_string;
}

// Gives each test an empty folder of its own, a fresh TQresult for the engine's error texts, and
// the byte order that stack files need. Tests save and load through the helpers here and read the
// reason for a refusal with Result().
class StackFilesTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        // mkdtemp writes the final name over the XXXXXX, so this has to be a writable array and
        // can't be a pointer to a literal.
        char t_template[] = "/tmp/stackfiles.XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        folder = t_template;
        // PlainScriptFileRunsAsTheOnlyStack ends with this set to true, so it is cleared both here
        // and in TearDown to keep tests independent of their order.
        g_command_line_script = false;
        // Stack files are big-endian, as engine start-up arranges.
        TQStreamByteSwap = std::endian::native == std::endian::little;
    }
    // The folder goes first, then the base fixture, and TQresult last, so that the variable still
    // exists while the base fixture takes down what it set up.
    void TearDown() override
    {
        std::string t_command = "rm -rf '" + folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        StackFixture::TearDown();
        TQresult->destroy();
        TQresult = nullptr;
        g_command_line_script = false;
    }
    std::string Path(const char *name) const { return folder + "/" + name; }
    std::string Result() const
    {
        TQValueRef t_value = nullptr;
        if (!TQresult->copyValue(t_value))
            return "<none>";
        std::string t_result = Text(t_value);
        TQValueRelease(t_value);
        return t_result;
    }
    // A stack that is not the main stack, so that it may be saved.
    TQStack *SavableStack(const char *name)
    {
        // The first stack made becomes the main stack, which saveStack refuses with "can't save
        // into standalone". "Application" takes that place once; on later calls, as in the loops
        // over versions, it is already there and only the named stack is made.
        if (root->getStacks() == nullptr)
            MainStack("Application");
        return MainStack(name);
    }
    // Calls writeStackFile directly, while the tests of refusals and of script-only stacks go
    // through saveStack. The status is 0 on success and 2 for the failures tested here, with the
    // reason in Result().
    uint32_t Save(TQStack *stack, const std::string &path, uint32_t version)
    {
        TQStringRef t_path = Str(path);
        uint32_t t_status = root->writeStackFile(stack, t_path, version);
        TQValueRelease(t_path);
        return t_status;
    }
    // Gives null for any status but 0, so callers assert on the pointer and print Result() for the
    // reason. The stack that comes back may be one that was already open, as
    // SameNameFromAnotherFileAsksToReload shows.
    TQStack *Load(const std::string &path)
    {
        TQStringRef t_path = Str(path);
        TQStack *t_stack = nullptr;
        uint32_t t_status = root->loadStackFile(t_path, t_stack);
        TQValueRelease(t_path);
        return t_status == 0 ? t_stack : nullptr;
    }

    std::string folder;
};

// A new stack as the writer lays it out at 8100, field by field.
TEST_F(StackFilesTest, FreshStackAt8100IsByteExact)
{
    TQStack *t_stack = SavableStack("Main");
    ASSERT_EQ(Save(t_stack, Path("main.kwx"), 8100), 0u) << Result();
    // Numbers are big-endian and the name's count leaves out any closing zero: "Main" is 0004 and
    // four letters. Likewise 021f is 2 * 256 + 31 = 543, and 0100 in the rectangle is 256.
    Bytes t_expected = Join({
        Ascii("KWEX8100"),
        Hex("00 02 0000"),                    // character set, kind, reserved string
        Hex("03"),                            // stack tag
        Hex("000003e9"),                      // id 1001
        Hex("0004"), Ascii("Main"),           // name
        Hex("01200840"),                      // flags of a new stack
        Hex("0000 0000 0010"),                // mask, colours, presence: extended block
        Hex("0000 0000 0100 0100"),           // rectangle 0, 0, 256, 256
        Hex("00000004 00000000"),             // extended block: the stack's empty block
        Hex("87"),                            // check byte
        Hex("00000000"),                      // two empty strings
        Hex("00000000"),                      // icon
        Hex("021f"),                          // decorations 543
        Hex("0020 0020 ffff ffff"),           // minimum and maximum size
        Hex("0000"),                          // externals
        Hex("0000"),                          // font table
        Hex("00"),                            // end byte
    });
    EXPECT_EQ(Dump(ReadFile(Path("main.kwx"))), Dump(t_expected));
    // A successful save also gives the stack the path it was written to.
    // SameNameFromAnotherFileAsksToReload has to undo this.
    EXPECT_EQ(Text(t_stack->getFileName()), Path("main.kwx"));
}

// The record of a new stack named so, as in the fixture above, without the
// end byte.
Bytes FreshRecord(const std::string &name)
{
    // The name's count is split into two bytes by hand, high byte first: "Sub" gives 00 03. The id
    // 1001 and the check byte 87 are the same for "Main" and "Sub", so neither depends on the name
    // or on being a substack.
    return Join({
        Hex("03 000003e9"),
        Bytes{uint8_t(name.size() >> 8), uint8_t(name.size())}, Ascii(name),
        Hex("01200840 0000 0000 0010 0000 0000 0100 0100 00000004 00000000 87"),
        Hex("00000000 00000000 021f 0020 0020 ffff ffff 0000 0000"),
    });
}

// A substack's record follows its main stack's owned records; the format
// of these fields is the same at 7000 and 8100.
TEST_F(StackFilesTest, StackWithSubstackIsByteExact)
{
    for (uint32_t t_version : {7000u, 8100u})
    {
        TQStack *t_stack = SavableStack("Main");
        Substack(t_stack, "Sub");
        ASSERT_EQ(Save(t_stack, Path("main.kwx"), t_version), 0u) << Result();
        // The end byte closes the whole file and not each record, which is why FreshRecord leaves
        // it out and it appears once, after the last substack.
        Bytes t_expected = Join({Ascii(t_version == 7000 ? "KWEX7000" : "KWEX8100"), Hex("00 02 0000"),
                                 FreshRecord("Main"), FreshRecord("Sub"), Hex("00")});
        Bytes t_written = ReadFile(Path("main.kwx"));
        EXPECT_EQ(Dump(t_written), Dump(t_expected)) << t_version;

        // Read back (under another name, so that it is a stack of its own)
        // and written again, the bytes stay.
        root->destroyStack(t_stack, true);
        // The first stack must be destroyed before this. While it is open, loading the same name
        // from the same file hands back the open stack, and the file would never be read.
        TQStack *t_read = Load(Path("main.kwx"));
        ASSERT_NE(t_read, nullptr) << Result();
        ASSERT_NE(t_read->getSubstacks(), nullptr);
        EXPECT_EQ(Text(t_read->getSubstacks()->getName()), "Sub");
        EXPECT_EQ(t_read->getSubstacks()->getOwner(), t_read);
        // Reading a main stack with substacks sets this flag on it in memory. The byte comparison
        // below then shows that the flag does not change what is written.
        EXPECT_NE(t_read->getStackFlags() & kTQStackFlag2HeldForSubstacks, 0u);
        ASSERT_EQ(Save(t_read, Path("again.kwx"), t_version), 0u) << Result();
        // Compares the raw bytes of the second save with the first, so a field that is read
        // wrongly or dropped on the way through memory shows here.
        EXPECT_EQ(ReadFile(Path("again.kwx")), t_written);
        root->destroyStack(t_read, true);
    }
}

// Reading a file whose end byte is not 0, or that is newer than the engine,
// is refused with the reason, and leaves no stack behind.
TEST_F(StackFilesTest, BrokenFilesAreRefused)
{
    // A stack has to be open for the last case. With none open, a file that is neither stack nor
    // script-only text is taken as a plain script and becomes "kwxScript" instead of being
    // refused.
    MainStack("Application");
    struct Case
    {
        // The four cases fail at different points: at the end byte after a whole record, at a
        // version one above 8100, at an end of file before the reserved string, and at the header
        // itself.
        Bytes bytes;
        const char *result;
    } t_cases[] = {
        {Join({Ascii("KWEX8100"), Hex("00 02 0000"), FreshRecord("Main"), Hex("01")}),
         "stack is corrupted, check for ~ backup file"},
        {Join({Ascii("KWEX8101"), Hex("00 02 0000"), FreshRecord("Main"), Hex("00")}),
         "stack was produced by a newer version"},
        {Join({Ascii("KWEX8100"), Hex("00 02")}), "stack is corrupted, check for ~ backup file"},
        {Ascii("neither a stack nor a script\n"), "file is not a stack"},
    };
    for (const Case &t_case : t_cases)
    {
        TQMemoryFileHandle t_handle(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        TQStack *t_stack = nullptr;
        EXPECT_EQ(root->readStackFromMemory(nullptr, nullptr, &t_handle, t_stack), 2u);
        EXPECT_EQ(Result(), t_case.result);
        // The first case reads a complete "Main" record before it fails, so this checks that a
        // stack already built is not left among the open ones.
        EXPECT_EQ(root->findStackInStacks(TQSTR("Main")), nullptr);
    }
}

// The same name from another file sends "reloadStack" and keeps the stack
// that is open.
TEST_F(StackFilesTest, SameNameFromAnotherFileAsksToReload)
{
    TQStack *t_app = MainStack("Application");
    // The handler logs its first parameter and a fixed word, so "Lib,reload|" in the log proves
    // both that the message came and that it carried the stack's name. Each entry in the log ends
    // with "|".
    AddCard(t_app, "c", "on reloadStack a, b\n note a, \"reload\"\nend reloadStack");
    // The message goes to the default stack, so that stack must be the one whose card has the
    // handler.
    TQObjectHandleAssign(g_default_stack, t_app);
    TQStack *t_lib = SavableStack("Lib");
    ASSERT_EQ(Save(t_lib, Path("lib.kwx"), 8100), 0u);
    ASSERT_EQ(Save(t_lib, Path("copy.kwx"), 8100), 0u);
    // The last save left the stack with the path of copy.kwx. Without clearing it, loading
    // copy.kwx would be a load of the same name from the same file, and no "reloadStack" would be
    // sent.
    t_lib->setFileName(TQSTR(""));
    TQStack *t_again = Load(Path("copy.kwx"));
    EXPECT_EQ(t_again, t_lib);
    EXPECT_EQ(log, "Lib,reload|");
    // Cleared before TearDown, so that the global handle does not carry this test's stack into the
    // next test.
    TQObjectHandleAssign(g_default_stack, nullptr);
}

// A stack with a title, a stack-file list, link colours and a substack
// reads back and writes the same bytes, at both formats.
TEST_F(StackFilesTest, StackWithSubstackRoundTrips)
{
    for (uint32_t t_version : {7000u, 8100u})
    {
        TQStack *t_stack = SavableStack("Main");
        t_stack->setLabel(TQSTR("A title"));
        // Only "Lib,lib.kwx" has both a name and a path. "nopath," has an empty path and "nocomma"
        // has no path at all, and both are dropped, as the check after loading shows.
        ASSERT_TRUE(t_stack->setStackFilesFromText(TQSTR("Lib,lib.kwx\nnopath,\nnocomma")));
        // All nine colour numbers differ, so a swapped colour or channel can't pass unseen: green
        // 5 can only come from {4, 5, 6}. One name is set and two are null, to cover both forms in
        // the file.
        TQStackLinkAttributes t_link{{1, 2, 3}, nullptr, {4, 5, 6}, TQSTR("red"), {7, 8, 9}, nullptr, true};
        ASSERT_TRUE(t_stack->setLinkAttributes(&t_link));
        TQStack *t_sub = Substack(t_stack, "Sub");
        t_sub->setScript(TQSTR("on x\nend x"));
        std::string t_first = Path("first.kwx"), t_second = Path("second.kwx");
        ASSERT_EQ(Save(t_stack, t_first, t_version), 0u) << Result();
        Bytes t_bytes = ReadFile(t_first);
        // Guards the next check, which takes the first eight bytes as the header.
        ASSERT_GE(t_bytes.size(), 8u);
        EXPECT_EQ(std::string(t_bytes.begin(), t_bytes.begin() + 8), t_version == 7000 ? "KWEX7000" : "KWEX8100");
        // Frees the name "Main" for the load that follows and for the next round of the loop.
        root->destroyStack(t_stack, true);

        TQStack *t_read = Load(t_first);
        ASSERT_NE(t_read, nullptr) << Result();
        EXPECT_EQ(Text(t_read->getLabel()), "A title");
        TQStringRef t_files = nullptr;
        // Hands over a new reference, which the test releases after the comparison.
        ASSERT_TRUE(t_read->getStackFilesText(t_files));
        EXPECT_EQ(Text(t_files), "Lib,lib.kwx");
        TQValueRelease(t_files);
        ASSERT_NE(t_read->getLinkAttributes(), nullptr);
        EXPECT_EQ(t_read->getLinkAttributes()->hilite_color.green, 5);
        EXPECT_EQ(t_read->getLinkAttributes()->color_name, nullptr);
        ASSERT_NE(t_read->findSubstack(TQSTR("Sub")), nullptr);
        EXPECT_EQ(Text(t_read->findSubstack(TQSTR("Sub"))->getScript()), "on x\nend x");
        ASSERT_EQ(Save(t_read, t_second, t_version), 0u) << Result();
        EXPECT_EQ(Dump(ReadFile(t_second)), Dump(t_bytes));
        root->destroyStack(t_read, true);
    }
}

// Cards, a background on two of them and a substack read back and write the
// same bytes again.
TEST_F(StackFilesTest, StackWithCardsAndASharedBackgroundRoundTrips)
{
    for (uint32_t t_version : {7000u, 8100u})
    {
        TQStack *t_stack = SavableStack("Cards");
        Card *t_first = AddCard(t_stack, "one", "on openCard\nend openCard");
        Card *t_second = AddCard(t_stack, "two");
        (void)AddCard(t_stack, "three");
        // A group shared by cards belongs to the stack: it takes its id from the stack, has the
        // stack as owner and stands among the stack's controls. The cards only add it as an
        // object, here the first two of three.
        TQGroup *t_background = new TQGroup;
        t_background->setId(t_stack->allocateObjectId());
        t_background->setName(TQNAME("bg"));
        t_background->setOwner(t_stack);
        t_stack->appendControl(t_background);
        t_first->addObject(t_background);
        t_second->addObject(t_background);
        // The group is on two cards, so this sets its shared flag, by the rule that
        // SharedGroupsAfterLoading checks. It runs before the save so that the file already holds
        // the flags of a shared group.
        t_stack->markSharedGroups();
        TQStack *t_sub = Substack(t_stack, "Sub");
        (void)AddCard(t_sub, "inner");
        // Taken while the group still exists; once the stack is destroyed only the id is left to
        // find the group in the stack that is read back.
        uint32_t t_group_id = t_background->getId();
        std::string t_first_path = Path("cards-a.kwx"), t_second_path = Path("cards-b.kwx");
        ASSERT_EQ(Save(t_stack, t_first_path, t_version), 0u) << Result();
        Bytes t_bytes = ReadFile(t_first_path);
        root->destroyStack(t_stack, true);

        TQStack *t_read = Load(t_first_path);
        ASSERT_NE(t_read, nullptr) << Result();
        uint32_t t_cards = 0;
        ASSERT_TRUE(t_read->countObjects(kTQObjectTypeCard, nullptr, t_cards));
        // Counts the main stack's own three cards. The substack's card "inner" is not among them.
        EXPECT_EQ(t_cards, 3u);
        TQObject *t_group = t_read->findControlById(kTQObjectTypeGroup, t_group_id);
        ASSERT_NE(t_group, nullptr);
        EXPECT_EQ(Text(TQNameGetString(t_group->getName())), "bg");
        ASSERT_NE(t_read->findSubstack(TQSTR("Sub")), nullptr);
        ASSERT_EQ(Save(t_read, t_second_path, t_version), 0u) << Result();
        EXPECT_EQ(Dump(ReadFile(t_second_path)), Dump(t_bytes)) << t_version;
        root->destroyStack(t_read, true);
    }
}

// A save below 2700 writes the legacy header and flag 0x40 in the file; the
// stack keeps its own flags, and the file reads back.
TEST_F(StackFilesTest, LegacySaveReadsBack)
{
    TQStack *t_stack = SavableStack("Old");
    uint32_t t_flags = t_stack->getFlags();
    ASSERT_EQ(Save(t_stack, Path("old.kwx"), 2400), 0u) << Result();
    // Checked right after the save, since the writer must put the extra flag in the file without
    // leaving it on the open stack.
    EXPECT_EQ(t_stack->getFlags(), t_flags);
    Bytes t_bytes = ReadFile(Path("old.kwx"));
    ASSERT_GT(t_bytes.size(), 255u + 4 + 5 + 3 + 4);
    uint32_t t_length = 0;
    const uint8_t *t_header = TQStackFileHeaderForVersion(2400, t_length);
    EXPECT_EQ(Bytes(t_bytes.begin(), t_bytes.begin() + 255), Bytes(t_header, t_header + 255));
    // The flag word after the lead bytes, the tag, the id and the name "Old"
    // (native text with its count and a zero byte).
    size_t t_flag_at = 255 + 4 + 1 + 4 + 2 + 3 + 1;
    // The sum above is 270, so the flag word takes bytes 270 to 273. It is big-endian, which puts
    // its lowest eight bits, and with them 0x40, in the last of the four.
    EXPECT_EQ(t_bytes[t_flag_at + 3] & 0x40, 0x40);
    root->destroyStack(t_stack, true);
    TQStack *t_read = Load(Path("old.kwx"));
    ASSERT_NE(t_read, nullptr) << Result();
    EXPECT_EQ(Text(t_read->getName()), "Old");
}

// Three things are tested: parsing the eight-byte header, choosing the format for a requested
// version, and checking a header read from a handle, both whole and damaged.
TEST_F(StackFilesTest, HeaderForms)
{
    struct Case
    {
        // Letters go on from the digits, with A as 10 and Z as 35, and the places are still worth
        // 1000, 100, 10 and 1. So "A000" is 10 * 1000 = 10000 and "ZZZZ" is 35 * 1111 = 38885. A
        // full stop among the digits, or a zero byte inside the leading letters, makes the header
        // fail to parse.
        const char *header;
        bool parses;
        uint32_t version;
    } t_cases[] = {
        {"KWEX2700", true, 2700},
        {"KWEXZZZZ", true, 38885},
        {"KWEXA000", true, 10000},
        {"KWEX81..", false, 0},
        {"KWE\0X8100", false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_version = 0;
        EXPECT_EQ(TQStackFileParseHeader(reinterpret_cast<const uint8_t *>(t_case.header), t_version), t_case.parses)
            << t_case.header;
        if (t_case.parses)
        {
            EXPECT_EQ(t_version, t_case.version);
        }
    }
    // A requested version goes down to the nearest format that exists, never up: 8050 is written
    // as 8000 and 7999 as 7000. Versions above the newest format, such as 9000, get 8100.
    for (auto [t_requested, t_format] : {std::pair{9000u, 8100u}, {8050u, 8000u}, {7999u, 7000u}, {6000u, 5500u},
                                         {2700u, 2700u}, {2400u, 2400u}})
    {
        EXPECT_EQ(TQStackFileFormatForVersion(t_requested), t_format);
    }

    // The legacy header the writer makes reads back as 2400; with CR LF
    // line ends it tells of the transfer that broke it.
    uint32_t t_length = 0;
    const uint8_t *t_legacy = TQStackFileHeaderForVersion(2400, t_length);
    ASSERT_EQ(t_length, 255u);
    TQMemoryFileHandle t_handle(t_legacy, t_length);
    uint32_t t_version = 0;
    EXPECT_EQ(TQStackFileCheckHeader(&t_handle, t_version), 0u);
    EXPECT_EQ(t_version, 2400u);
    Bytes t_broken(t_legacy, t_legacy + 255);
    // One more byte makes 256 and moves everything behind it along by one. The resize then drops
    // the last byte, so that the handle still offers exactly the 255 bytes of a legacy header.
    t_broken.insert(t_broken.begin() + 9, '\r');
    t_broken.resize(255);
    TQMemoryFileHandle t_broken_handle(t_broken.data(), 255);
    EXPECT_EQ(TQStackFileCheckHeader(&t_broken_handle, t_version), 2u);
    EXPECT_EQ(Result(), "stack was corrupted by a non-binary file transfer");
}

// The mode asked for is 0777 and the mask takes bits away from it: 022 leaves 0755 and 077 leaves
// 0700. A saved stack file is therefore executable for those the mask lets through.
TEST_F(StackFilesTest, SavedFileModeFollowsTheMask)
{
    for (auto [t_mask, t_mode] : {std::pair{mode_t(022), mode_t(0755)}, {mode_t(077), mode_t(0700)}})
    {
        // The mask belongs to the whole process. It is put back right after the save and before
        // the first assertion, since a failed ASSERT leaves the function at once and would carry
        // the mask into later tests.
        mode_t t_old = umask(t_mask);
        TQStack *t_stack = SavableStack("Main");
        uint32_t t_status = Save(t_stack, Path("mode.kwx"), 8100);
        umask(t_old);
        ASSERT_EQ(t_status, 0u);
        struct stat t_info;
        ASSERT_EQ(stat(Path("mode.kwx").c_str(), &t_info), 0);
        // st_mode also holds the file type; the 0777 keeps only the permission bits for the
        // comparison.
        EXPECT_EQ(t_info.st_mode & 0777, t_mode);
        EXPECT_NE(stat(Path("mode.kwx~").c_str(), &t_info), 0) << "the backup goes after success";
        root->destroyStack(t_stack, true);
    }
}

// A write that the file-size limit stops puts the old file back.
TEST_F(StackFilesTest, FailedWriteRestoresTheOldFile)
{
    Bytes t_old = Ascii("the old file");
    WriteFile(Path("old.kwx"), t_old);
    TQStack *t_stack = SavableStack("Main");
    // Makes the stack far larger than the 1024 bytes allowed below, so the write must stop
    // partway, after the old file has been touched.
    std::string t_long(5000, 'x');
    TQStringRef t_script = Str("on x\n-- " + t_long + "\nend x");
    t_stack->setScript(t_script);
    TQValueRelease(t_script);
    // The limit and the ignored signal are set in a child process, because a lowered hard limit
    // can't be raised again without privilege and would break later tests. The parent then looks
    // at the files that the child left.
    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
    {
        // By default SIGXFSZ ends the process at the limit. Ignored, it makes the write fail with
        // an error instead, which is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit t_limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &t_limit);
        uint32_t t_status = Save(t_stack, Path("old.kwx"), 8100);
        // The exit status tells the parent what went wrong: 1 for a wrong status, 2 for a wrong
        // message, 0 when both are as expected. _exit leaves without running the exit handlers and
        // buffers that the child shares by copy with the test program.
        _exit(t_status != 2 ? 1 : Result() != "Error writing stack (disk full?)" ? 2 : 0);
    }
    int t_wait = 0;
    ASSERT_EQ(waitpid(t_child, &t_wait, 0), t_child);
    // Separates a child that was killed by a signal, for which the exit status below would mean
    // nothing.
    EXPECT_TRUE(WIFEXITED(t_wait));
    EXPECT_EQ(WEXITSTATUS(t_wait), 0);
    EXPECT_EQ(ReadFile(Path("old.kwx")), t_old);
    struct stat t_info;
    // The backup took the old file's place back under its own name, so no "~" file may remain
    // beside it.
    EXPECT_NE(stat(Path("old.kwx~").c_str(), &t_info), 0);
}

// Three refusals of saveStack, each with status 2 and a text of its own: the main stack, a stack
// with neither a given path nor a file name, and a path that can't be opened.
TEST_F(StackFilesTest, SaveRefusals)
{
    TQStack *t_main = MainStack("Application");
    TQStringRef t_path = Str(Path("app.kwx"));
    EXPECT_EQ(root->saveStack(t_main, t_path, 8100), 2u);
    EXPECT_EQ(Result(), "can't save into standalone");
    TQStack *t_other = MainStack("Other");
    EXPECT_EQ(root->saveStack(t_other, kTQEmptyString, 8100), 2u);
    EXPECT_EQ(Result(), "stack does not have a filename");
    TQValueRelease(t_path);
    // The path is now the test's folder itself. A folder can't be opened for writing whatever
    // rights the user has, so this case works even when the tests run as root.
    t_path = Str(folder);
    EXPECT_EQ(root->saveStack(t_other, t_path, 8100), 2u);
    EXPECT_EQ(Result(), "can't open stack file, no permission");
    TQValueRelease(t_path);
}

// CR LF and a missing mark read as LF text, and write back with CR LF after
// the UTF-8 mark.
TEST_F(StackFilesTest, ScriptOnlyStackRoundTrips)
{
    MainStack("Application");
    WriteFile(Path("lib.txt"), Ascii("script \"lib\" with behavior \"base\"\r\non x\r\n  note 1\r\nend x\r\n"));
    TQStack *t_stack = Load(Path("lib.txt"));
    ASSERT_NE(t_stack, nullptr) << Result();
    EXPECT_EQ(Text(t_stack->getName()), "lib");
    // The header line is not part of the script, and each CR LF has become a single LF. The two
    // spaces before "note" stay.
    EXPECT_EQ(Text(t_stack->getScript()), "on x\n  note 1\nend x\n");
    EXPECT_TRUE(t_stack->isScriptOnly());
    // Style 2 is what a file with CR LF gets. The script in memory no longer shows its line ends,
    // so the stack has to remember them for the save.
    EXPECT_EQ(t_stack->getLineEndingStyle(), 2u);
    // The file has no card records, yet the loaded stack has a card.
    EXPECT_NE(t_stack->getCurrentCard(), nullptr);
    ASSERT_NE(t_stack->getBehavior(), nullptr);
    // No stack called "base" is open here. The behavior is kept by name, so it survives the load
    // and the save without its stack being found.
    EXPECT_EQ(Text(t_stack->getBehavior()->getStackName()), "base");

    TQStringRef t_path = Str(Path("lib.txt"));
    // Saves over the file that was read. The only difference expected afterwards is the three-byte
    // UTF-8 mark at the front.
    ASSERT_EQ(root->saveStack(t_stack, t_path, 8100), 0u) << Result();
    TQValueRelease(t_path);
    EXPECT_EQ(ReadFile(Path("lib.txt")),
              Join({Hex("efbbbf"), Ascii("script \"lib\" with behavior \"base\"\r\non x\r\n  note 1\r\nend x\r\n")}));
}

// Covers which first lines make a script-only stack. The keyword may be in either case, and the
// UTF-8 mark, a closing comment and the last line end are optional. The name must stand in quotes,
// and "with" must be followed by "behavior" or "parentScript" before the second name.
TEST_F(StackFilesTest, ScriptOnlyHeaderForms)
{
    struct Case
    {
        const char *text;
        // Null marks a text that must not make a stack.
        const char *name;
    } t_cases[] = {
        {"\xef\xbb\xbfscript \"lib\"\non x\nend x\n", "lib"},
        {"SCRIPT \"a b\" -- comment\n", "a b"},
        {"script \"a\" with parentScript \"b\"", "a"},
        {"script lib\non x\nend x\n", nullptr},
        {"on x\nend x\n", nullptr},
        {"script \"a\" with \"b\"\n", nullptr},
    };
    for (const Case &t_case : t_cases)
    {
        TQStack *t_stack = nullptr;
        bool t_made = TQScriptOnlyStackCreate(reinterpret_cast<const uint8_t *>(t_case.text),
                                              uindex_t(strlen(t_case.text)), t_stack);
        EXPECT_EQ(t_made, t_case.name != nullptr) << t_case.text;
        if (t_made)
        {
            EXPECT_EQ(Text(t_stack->getName()), t_case.name);
            // The stack was made without the root object and is not among its stacks, so the test
            // owns it and deletes it.
            delete t_stack;
        }
    }
}

// Two ways for start-up to fail without a capsule: no stack file given at all, and a given file
// that does not exist. Each leaves its own text.
TEST_F(StackFilesTest, StartupFailures)
{
    EXPECT_EQ(TQDeployedStartup(root, nullptr, 0), 2u);
    EXPECT_EQ(Result(), "no stackfile to run");
    TQStringRef t_missing = Str(Path("missing.kwx"));
    EXPECT_EQ(TQDeployedStartup(root, &t_missing, 1), 2u);
    EXPECT_EQ(Result(), "failed to read stackfile");
    TQValueRelease(t_missing);
}

// A script-only main stack gets "startUp" on its card, then the opening
// messages in order, and counts as open.
TEST_F(StackFilesTest, StartupSendsStartUpAndOpens)
{
    WriteFile(Path("app.txt"), Ascii("script \"app\"\n"
                                     "on startUp\n note \"startUp\"\nend startUp\n"
                                     "on preOpenStack\n note \"preOpenStack\"\nend preOpenStack\n"
                                     "on preOpenCard\n note \"preOpenCard\"\nend preOpenCard\n"
                                     "on openStack\n note \"openStack\"\nend openStack\n"
                                     "on openCard\n note \"openCard\"\nend openCard\n"));
    TQStringRef t_path = Str(Path("app.txt"));
    // The command line: the program, an option, the file and one more.
    TQProperListRef t_items = nullptr;
    // The parsed arguments leave out both the program and the engine's option "-ui", while the raw
    // array below keeps the option. Start-up has to adjust both forms of the same command line.
    ASSERT_TRUE(TQProperListCreateMutable(t_items));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_items, t_path));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_items, TQSTR("more")));
    ASSERT_TRUE(TQSCommandLineSetName(TQSTR("program")));
    ASSERT_TRUE(TQSCommandLineSetArguments(t_items));
    TQValueRelease(t_items);
    TQArrayRef t_raw = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_raw));
    // Indexes in the raw array begin at 1, with the program's name held apart in g_command_name.
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_raw, 1, TQSTR("-ui")));
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_raw, 2, t_path));
    ASSERT_TRUE(TQArrayStoreValueAtIndex(t_raw, 3, TQSTR("more")));
    // The global takes over the test's only reference to the array; it is released through the
    // global at the end of the test.
    g_command_arguments = t_raw;
    g_command_name = TQValueRetain(TQSTR("program"));

    ASSERT_EQ(TQDeployedStartup(root, &t_path, 1), 0u) << Result();
    // "startUp" comes before any opening message, and both "pre" messages come before the stack
    // and the card count as opened by theirs.
    EXPECT_EQ(log, "startUp|preOpenStack|preOpenCard|openStack|openCard|");

    // The stack file's name is item 0 of the command line now.
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQSCommandLineGetName(t_name));
    EXPECT_EQ(Text(t_name), Path("app.txt"));
    TQValueRelease(t_name);
    TQProperListRef t_rest = nullptr;
    ASSERT_TRUE(TQSCommandLineGetArguments(t_rest));
    // The file's path was the first of two arguments. It has moved to the name, which leaves
    // "more" alone at index 0.
    ASSERT_EQ(TQProperListGetLength(t_rest), 1u);
    EXPECT_EQ(Text(TQProperListFetchElementAtIndex(t_rest, 0)), "more");
    TQValueRelease(t_rest);
    EXPECT_EQ(Text(g_command_name), Path("app.txt"));
    TQValueRef t_first = nullptr;
    // In the raw array the option and the file are both gone, so "more" has moved from index 3 to
    // index 1 and is the only element.
    ASSERT_TRUE(TQArrayFetchValueAtIndex(g_command_arguments, 1, t_first));
    EXPECT_EQ(Text(t_first), "more");
    EXPECT_EQ(TQArrayGetCount(g_command_arguments), 1u);
    TQValueRelease(t_path);
    // The globals are released and set to null here, since the fixture's TearDown does not touch
    // them and the next test would find stale pointers.
    TQValueRelease(g_command_arguments);
    g_command_arguments = nullptr;
    TQValueRelease(g_command_name);
    g_command_name = nullptr;
    ASSERT_NE(root->getStacks(), nullptr);
    // Start-up opens the main stack as well as loading it, so its open count must have gone up
    // from zero.
    EXPECT_GT(root->getStacks()->getOpenCount(), 0u);
    EXPECT_TRUE(root->hasOpenStacks());
}

// With no stack open, a plain script becomes "kwxScript" with a card, so
// that "startUp" reaches it; with stacks open it is no stack.
TEST_F(StackFilesTest, PlainScriptFileRunsAsTheOnlyStack)
{
    // The text has no line end after "end startUp". The script that the stack holds afterwards
    // does, as the comparison further down shows.
    WriteFile(Path("run.txt"), Ascii("on startUp\n note \"ran\"\nend startUp"));
    TQStringRef t_path = Str(Path("run.txt"));
    ASSERT_EQ(TQDeployedStartup(root, &t_path, 1), 0u) << Result();
    EXPECT_EQ(log, "ran|");
    EXPECT_TRUE(g_command_line_script);
    ASSERT_NE(root->getStacks(), nullptr);
    EXPECT_EQ(Text(root->getStacks()->getName()), "kwxScript");
    EXPECT_EQ(Text(root->getStacks()->getScript()), "on startUp\n note \"ran\"\nend startUp\n");

    TQStack *t_stack = nullptr;
    // The same file is tried again while "kwxScript" is open. It has no script-only header, so now
    // it is refused, which shows that the first success depended on there being no other stack.
    EXPECT_EQ(root->loadStackFile(t_path, t_stack), 2u);
    EXPECT_EQ(Result(), "file is not a stack");
    TQValueRelease(t_path);
}

// Goes from a stack's name to a file: "My Stack" leads to "my_stack.tq", in lower case with an
// underscore for the space. It also covers a path whose folder does not exist, which is still
// found by its base name.
TEST_F(StackFilesTest, SearchPathFindsTheBaseNameAndDerivedNames)
{
    MainStack("Application");
    WriteFile(Path("my_stack.tq"), Ascii("script \"My Stack\"\n"));
    // With a null buffer, getcwd allocates the text itself, and it is freed at the end of the
    // test.
    char *t_cwd = getcwd(nullptr, 0);
    // The file is looked for in the current folder, so the test has to move there first.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    TQStack *t_stack = root->findStackByName(TQSTR("My Stack"));
    EXPECT_NE(t_stack, nullptr);
    TQStack *t_again = nullptr;
    EXPECT_EQ(root->loadStackFile(TQSTR("/no/such/folder/my_stack.tq"), t_again), 0u);
    EXPECT_EQ(t_again, t_stack) << "the same name from the same file is the open stack";
    // Goes back before TearDown removes the folder, so that the process is not left standing in a
    // deleted one.
    EXPECT_EQ(chdir(t_cwd), 0);
    free(t_cwd);
    // "Application" and "My Stack" are both open, yet an empty name must match neither of them.
    EXPECT_EQ(root->findStackByName(kTQEmptyString), nullptr);
}

// A group on exactly one card stays unshared; on two or on none it becomes
// shared; one already shared stays so.
TEST_F(StackFilesTest, SharedGroupsAfterLoading)
{
    TQStack *t_stack = MainStack("Main");
    Card *t_first = AddCard(t_stack, "one");
    Card *t_second = AddCard(t_stack, "two");
    TQGroup *t_groups[4];
    for (TQGroup *&t_group : t_groups)
    {
        t_group = new TQGroup;
        t_group->setId(t_stack->allocateObjectId());
        t_group->setOwner(t_stack);
        // Clears the shared flag first, so that a flag seen at the end was set by markSharedGroups
        // and did not come with a new group.
        t_group->setFlag(false, 0x40000000);
        t_stack->appendControl(t_group);
    }
    // Group 0 goes on both cards, group 1 on the first only, group 2 on none, and group 3 on the
    // first only but with the flag already set. Expected are therefore shared, unshared, shared,
    // shared.
    t_first->addObject(t_groups[0]);
    t_second->addObject(t_groups[0]);
    t_first->addObject(t_groups[1]);
    t_groups[3]->setFlag(true, 0x40000000);
    t_first->addObject(t_groups[3]);
    t_stack->markSharedGroups();
    const bool t_shared[4] = {true, false, true, true};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ((t_groups[i]->getFlags() & 0x40000000) != 0, t_shared[i]) << i;
}

// The flag follows the entries that are kept, not the text given. The first list has one entry
// with a path, so the flag is set; the second has none, so it is cleared again. Separately, a file
// name is tidied when it is set.
TEST_F(StackFilesTest, StackFileListAndFileNames)
{
    TQStack *t_stack = MainStack("Main");
    ASSERT_TRUE(t_stack->setStackFilesFromText(TQSTR("a,/p/a.kwx\nb,\nc")));
    EXPECT_NE(t_stack->getFlags() & kTQStackFlagStackFiles, 0u);
    ASSERT_TRUE(t_stack->setStackFilesFromText(TQSTR("b,\nc")));
    EXPECT_EQ(t_stack->getFlags() & kTQStackFlagStackFiles, 0u);

    // "." disappears and "b/.." cancels out, so "/a/./b/../c" becomes "/a/c".
    t_stack->setFileName(TQSTR("/a/./b/../c/stack.kwx"));
    EXPECT_EQ(Text(t_stack->getFileName()), "/a/c/stack.kwx");
}

// A maximum size of 1280 by 1024 is no limit; 1280 by 1023 is kept.
TEST_F(StackFilesTest, OldMaximumSizeMeansNoLimit)
{
    // Hex 0400 is 1024 and 03ff is 1023. Only the exact pair 1280 by 1024 counts as no limit,
    // which reads as 65535 in both directions.
    for (auto [t_height, t_read] : {std::pair{"0400", 65535}, {"03ff", 1023}})
    {
        Bytes t_record = FreshRecord("Main");
        // Hex 0500 is 1280, the width, followed by the height. These four bytes replace "ffff
        // ffff" in the record, whose last eight bytes are the maximum size, two for the externals
        // and two for the font table.
        Bytes t_size = Hex((std::string("0500") + t_height).c_str());
        // The maximum size comes before the externals and the font table.
        std::copy(t_size.begin(), t_size.end(), t_record.end() - 8);
        t_record.push_back(0);
        // The handle starts one byte in, because loadStackRecord gets the tag as a parameter and
        // expects the stream to stand just behind it.
        TQMemoryFileHandle t_handle(t_record.data() + 1, uint32_t(t_record.size() - 1));
        TQStack t_stack;
        ASSERT_EQ(t_stack.loadStackRecord(&t_handle, 8100, kTQRecordTagStack), 0u);
        EXPECT_EQ(t_stack.getMaxHeight(), t_read);
        // The width changes only together with the height: with 1023 it stays 1280, although the
        // width in the file is the same in both rounds.
        EXPECT_EQ(t_stack.getMaxWidth(), t_read == 65535 ? 65535 : 1280);
    }
}

// "saveStackRequest" not passed keeps the file as it is.
TEST_F(StackFilesTest, SaveStackRequestCanRefuse)
{
    TQStack *t_stack = SavableStack("Main");
    AddCard(t_stack, "c", "on saveStackRequest\n note \"asked\"\nend saveStackRequest");
    TQStringRef t_path = Str(Path("kept.kwx"));
    // A refusal by the handler is not an error, so the status is 0 even though nothing was
    // written. Callers can't tell from the status alone that a file exists.
    EXPECT_EQ(t_stack->saveToFile(t_path, 8100), 0u);
    TQValueRelease(t_path);
    EXPECT_EQ(log, "asked|");
    struct stat t_info;
    EXPECT_NE(stat(Path("kept.kwx").c_str(), &t_info), 0);
}

// A script-only save that fails keeps the old file whole.
TEST_F(StackFilesTest, FailedScriptOnlyWriteKeepsTheOldFile)
{
    MainStack("Application");
    Bytes t_old = Ascii("script \"lib\"\non x\nend x\n");
    WriteFile(Path("lib.txt"), t_old);
    TQStack *t_stack = Load(Path("lib.txt"));
    ASSERT_NE(t_stack, nullptr);
    TQStringRef t_script = Str("on y\n-- " + std::string(5000, 'y') + "\nend y\n");
    // Replaces the script with one well over the 1024 bytes that the child may write, while the
    // file on disk still has the short one.
    ASSERT_TRUE(t_stack->setScriptOnlyScript(t_script));
    TQValueRelease(t_script);
    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit t_limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &t_limit);
        // An empty path means the stack's own file name, which the load set to lib.txt. In
        // SaveRefusals the same call fails because the stack there has no file name.
        uint32_t t_status = root->saveStack(t_stack, kTQEmptyString, 8100);
        _exit(t_status != 2 ? 1 : Result() != "error writing stack script file" ? 2 : 0);
    }
    int t_wait = 0;
    ASSERT_EQ(waitpid(t_child, &t_wait, 0), t_child);
    EXPECT_TRUE(WIFEXITED(t_wait));
    EXPECT_EQ(WEXITSTATUS(t_wait), 0);
    EXPECT_EQ(ReadFile(Path("lib.txt")), t_old);
    // The one entry counted is lib.txt itself, so anything else that the failed save left in the
    // folder makes the count 2 or more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

// Builds a project section as start-up reads it: the records, then the checksum and the end
// record, all deflated together behind a four-byte length word.
capsule::Bytes Capsule(std::initializer_list<std::pair<uint32_t, std::string>> records)
{
    capsule::Bytes t_inflated;
    for (const auto &[t_type, t_text] : records)
    {
        capsule::Bytes t_payload(t_text.begin(), t_text.end());
        // Mapping and start-up records end with a zero byte inside the payload; script records are
        // taken by their length alone.
        if (t_type == capsule::kTypeMapping || t_type == capsule::kTypeStartup)
            t_payload.push_back(0);
        capsule::AppendRecord(t_inflated, t_type, t_payload);
    }
    capsule::AppendChecksumAndEnd(t_inflated);
    capsule::Bytes t_deflated;
    EXPECT_TRUE(capsule::Deflate(t_inflated, 9, t_deflated));
    // The section: the word counts itself.
    uint32_t t_word = uint32_t(t_deflated.size() + 4);
    capsule::Bytes t_section(t_deflated.size() + 4);
    memcpy(t_section.data(), &t_word, 4);
    std::copy(t_deflated.begin(), t_deflated.end(), t_section.begin() + 4);
    return t_section;
}

// A capsule with a script-only main stack, a library stack and a mapping:
// the main stack is first and gets "startUp"; the library joins the ring.
TEST_F(StackFilesTest, CapsuleStartupOpensItsMainStack)
{
    capsule::Bytes t_section = Capsule({
        {capsule::kTypeMainScript, "script \"app\"\non startUp\n note \"startUp\"\nend startUp\n"
                                   "on openStack\n note \"openStack\"\nend openStack\n"},
        {capsule::kTypeScript, "script \"lib\"\non libHandler\nend libHandler\n"},
        {capsule::kTypeStartup, "note \"script\""},
        {capsule::kTypeMapping, "key:value"},
    });
    // The global only points into t_section, so the vector must outlive the call. It is set back
    // to null before the first assertion, since a failed ASSERT would free the vector and leave
    // the pointer behind.
    g_project_section = t_section.data();
    uint32_t t_status = TQDeployedStartup(root, nullptr, 0);
    g_project_section = nullptr;
    ASSERT_EQ(t_status, 0u) << Result();
    // The start-up script of the capsule runs first, before "startUp" reaches the main stack.
    EXPECT_EQ(log, "script|startUp|openStack|");
    ASSERT_NE(root->getStacks(), nullptr);
    EXPECT_EQ(Text(root->getStacks()->getName()), "app");
    EXPECT_NE(root->findStackInStacks(TQSTR("lib")), nullptr);
    // The mapping was stored as "key" and is fetched as "KEY", so the look-up ignores case.
    EXPECT_EQ(Text(root->fetchLibraryMapping(TQNAME("KEY"))), "value");
    // The main stack refuses to be saved; the library saves.
    EXPECT_EQ(root->saveStack(root->getStacks(), TQSTR("/tmp/never"), 8100), 2u);
    EXPECT_EQ(Result(), "can't save into standalone");
}

// The platform's relay, as a test stands it in: what it was asked and what
// it answers.
std::vector<std::string> s_relayed;
// Set for each case before start-up runs: true stands for a running copy that takes the start,
// false for none.
bool s_relay_answer = false;
// Notes the name it is asked about and gives the prepared answer, so the test can check both the
// number of calls and the text.
bool RecordRelay(TQStringRef identity_text)
{
    s_relayed.push_back(Text(identity_text));
    return s_relay_answer;
}

// A main stack that handles "relaunch" asks for the relay, by its name, in a
// run with windows; when a running copy takes the start, this one quits with
// status 0 before "startUp".
TEST_F(StackFilesTest, CapsuleStartupRelaysToARunningCopyWhenItsMainStackHandlesRelaunch)
{
    const struct
    {
        // The last two cases would be taken if the relay were asked. That the count stays 0 shows
        // that it is not asked in a run without windows or for a stack without a "relaunch"
        // handler.
        bool handles, no_ui, taken;
        size_t asked;
        const char *log;
    } t_cases[] = {
        {true, false, true, 1, ""},
        {true, false, false, 1, "startUp|"},
        {true, true, true, 0, "startUp|"},
        {false, false, true, 0, "startUp|"},
    };
    bool t_no_ui = g_no_ui;
    TQDeploySetRelaunchHandler(RecordRelay);
    for (const auto &t_case : t_cases)
    {
        std::string t_script = "script \"app\"\non startUp\n note \"startUp\"\nend startUp\n";
        if (t_case.handles)
            t_script += "on relaunch\nend relaunch\n";
        capsule::Bytes t_section = Capsule({{capsule::kTypeMainScript, t_script}});
        s_relayed.clear();
        s_relay_answer = t_case.taken;
        log.clear();
        g_no_ui = t_case.no_ui;
        g_quit = false;
        // 7 is a marker that no path here sets. It must still be there when start-up goes on as
        // usual, and must have become 0 when the start was relayed.
        g_exit_status = 7;
        g_project_section = t_section.data();
        uint32_t t_status = TQDeployedStartup(root, nullptr, 0);
        g_project_section = nullptr;
        // The globals are copied and reset before the checks, so that a quit asked for in this
        // round does not reach the next one.
        bool t_quit = g_quit;
        int32_t t_exit = g_exit_status;
        g_quit = false;
        g_exit_status = 0;
        EXPECT_EQ(t_status, 0u) << Result();
        EXPECT_EQ(s_relayed.size(), t_case.asked) << t_case.handles << t_case.no_ui;
        if (!s_relayed.empty())
        {
            EXPECT_EQ(s_relayed[0], "app");
        }
        EXPECT_EQ(log, t_case.log) << t_case.handles << t_case.no_ui << t_case.taken;
        bool t_relayed = t_case.asked != 0 && t_case.taken;
        EXPECT_EQ(t_quit, t_relayed);
        EXPECT_EQ(t_exit, t_relayed ? 0 : 7);
        // Start-up leaves its stacks open in the root object, so each round needs a new fixture.
        // The SetUp after the last round is matched by the TearDown that the test framework runs
        // itself.
        TearDown();
        SetUp();
    }
    TQDeploySetRelaunchHandler(nullptr);
    g_no_ui = t_no_ui;
}

// Three capsules that can't start, each with status 2. The first two say that the standalone stack
// could not be read; the third, whose file does not exist, leaves the result empty.
TEST_F(StackFilesTest, CapsuleFailures)
{
    // No main stack record.
    capsule::Bytes t_section = Capsule({{capsule::kTypeScript, "script \"lib\"\n"}});
    g_project_section = t_section.data();
    EXPECT_EQ(TQDeployedStartup(root, nullptr, 0), 2u);
    EXPECT_EQ(Result(), "failed to read standalone stack");
    // A main stack that is no stack.
    capsule::Bytes t_broken = Capsule({{capsule::kTypeMainScript, "not a script-only stack"}});
    g_project_section = t_broken.data();
    EXPECT_EQ(TQDeployedStartup(root, nullptr, 0), 2u);
    EXPECT_EQ(Result(), "failed to read standalone stack");
    // The ".dat" beside a program path that has none.
    int32_t t_beside = -1;
    g_project_section = reinterpret_cast<const uint8_t *>(&t_beside);
    TQStringRef t_saved = g_engine_path;
    g_engine_path = Str(Path("program"));
    // Empties the text left by the case before, so that the check below sees only what this
    // start-up sets.
    TQresult->clear();
    EXPECT_EQ(TQDeployedStartup(root, nullptr, 0), 2u);
    EXPECT_TRUE(Result().empty());
    TQValueRelease(g_engine_path);
    g_engine_path = t_saved;
    g_project_section = nullptr;
}

// A script-only stack record declares its length; a capsule of a few bytes
// that claims gigabytes is read as far as its bytes go, never made room for
// whole (at 32 bits a claim of 4 GB once wrapped round to a buffer of none).
TEST_F(StackFilesTest, ScriptOnlyRecordsAreReadAsFarAsTheirBytesGo)
{
    std::string t_text = "script \"app\"\n";
    std::vector<uint8_t> t_bytes(t_text.begin(), t_text.end());
    // The text is 13 bytes long, while the claims are one byte short of 4 GB and exactly 2 GB, the
    // second being the first value with the top bit of 32 set.
    for (uint32_t t_claim : {0xFFFFFFFFu, 0x80000000u})
    {
        SCOPED_TRACE(t_claim);
        testsupport::ReadSizeHandle t_main(t_bytes);
        TQStack *t_stack = nullptr;
        EXPECT_EQ(root->readCapsuleScriptOnlyMainStack(&t_main, t_claim, t_stack), 2u);
        // 1u << 20 is 1 MiB, so the claim must not be turned into one request of that size. The
        // limit holds for the main stack's reader and, below, for the library's.
        EXPECT_LT(t_main.largest, 1u << 20);
        testsupport::ReadSizeHandle t_library(t_bytes);
        EXPECT_EQ(root->readCapsuleScriptOnlyStack(kTQEmptyString, &t_library, t_claim, nullptr, t_stack), 2u);
        EXPECT_LT(t_library.largest, 1u << 20);
    }
    // What it declares whole still reads.
    testsupport::ReadSizeHandle t_whole(t_bytes);
    TQStack *t_stack = nullptr;
    // With a claim of exactly 13 bytes the same text is accepted, so the refusals above come from
    // the missing bytes and not from the text.
    ASSERT_EQ(root->readCapsuleScriptOnlyMainStack(&t_whole, uint32_t(t_bytes.size()), t_stack), 0u);
    EXPECT_EQ(Text(t_stack->getName()), "app");
}

// Word -1: the capsule is the program's path with ".dat".
TEST_F(StackFilesTest, CapsuleBesideTheProgram)
{
    capsule::Bytes t_section = Capsule({{capsule::kTypeMainScript, "script \"app\"\non startUp\n note 1\nend startUp\n"}});
    // The file holds the deflated bytes alone. The four-byte length word belongs only to a section
    // inside the program, so it is skipped here.
    WriteFile(Path("program.dat"), Bytes(t_section.begin() + 4, t_section.end()));
    int32_t t_beside = -1;
    g_project_section = reinterpret_cast<const uint8_t *>(&t_beside);
    TQStringRef t_saved = g_engine_path;
    // The global takes the new reference for the length of the call; the old one waits in t_saved
    // and is put back after the new one is released.
    g_engine_path = Str(Path("program"));
    uint32_t t_status = TQDeployedStartup(root, nullptr, 0);
    TQValueRelease(g_engine_path);
    g_engine_path = t_saved;
    g_project_section = nullptr;
    EXPECT_EQ(t_status, 0u) << Result();
    EXPECT_EQ(log, "1|");
    // The program folder is the engine's path without its last part, so "program" in the test's
    // folder gives the folder itself.
    EXPECT_EQ(Text(root->getProgramFolder()), folder);
}

}  // namespace
}  // namespace stacktest
