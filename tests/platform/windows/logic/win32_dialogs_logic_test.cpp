/*
 * Exercises the text work behind the file and colour dialogs: building NUL-separated filter lists
 * and reading them back, splitting an initial path into folder and name, joining a dialog's
 * answer, and scaling colour channels. A filter list alternates descriptions and patterns, and
 * each entry ends with its own NUL.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-dialogs-logic.h"

#include <set>

namespace
{

// Keeps the NULs inside the literal by taking its length, which must count the last written \0 but
// not the one the compiler adds: "*.txt" twice, each with its NUL, is 12.
std::u16string Nul(const char16_t *text, size_t length)
{
    return std::u16string(text, length);
}

TEST(Win32DialogFilters, FromAFilterString)
{
    struct Case
    {
        std::u16string filter;
        std::u16string expected;
    } const kCases[] = {
        {u"", Nul(u"All Files (*.*)\0*.*\0", 20)},
        // One pattern is its own description.
        {u"*.txt", Nul(u"*.txt\0*.txt\0", 12)},
        {u"Text,*.txt", Nul(u"Text\0*.txt\0", 11)},
        {u"Text\n*.txt\nAll,*.*", Nul(u"Text\0*.txt\0All\0*.*\0", 19)},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32FilterFromString(t_case.filter), t_case.expected);
    auto t_pairs = TQWin32FilterPairs(TQWin32FilterFromString(u"*.txt"));
    ASSERT_EQ(t_pairs.size(), 1u);
    EXPECT_EQ(t_pairs[0].first, u"*.txt");
    EXPECT_EQ(t_pairs[0].second, u"*.txt");
    // A description left without a pattern pairs with none.
    auto t_odd = TQWin32FilterPairs(TQWin32FilterFromString(u"Text,*.txt,Lonely"));
    ASSERT_EQ(t_odd.size(), 2u);
    EXPECT_EQ(t_odd[1].first, u"Lonely");
    EXPECT_EQ(t_odd[1].second, u"");
}

TEST(Win32DialogFilters, FromFileTypesAndTheChosenTypesName)
{
    struct Case
    {
        std::vector<std::u16string> types;
        std::u16string expected;
    } const kCases[] = {
        {{u"Images|png,jpg"}, Nul(u"Images\0*.png;*.jpg\0", 19)},
        {{u"Anything|"}, Nul(u"Anything\0*.*\0", 13)},
        {{u"Plain"}, Nul(u"Plain\0*.*\0", 10)},
        // Empty types are skipped; further fields are ignored.
        {{u"", u"Text|txt|ignored", u"Stacks|kwx"}, Nul(u"Text\0*.txt\0Stacks\0*.kwx\0", 24)},
        // One type a line.
        {{u"Text|txt\nStacks|kwx"}, Nul(u"Text\0*.txt\0Stacks\0*.kwx\0", 24)},
        {{}, Nul(u"All Files\0*.*\0", 14)},
        {{u""}, Nul(u"All Files\0*.*\0", 14)},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32FilterFromTypes(t_case.types), t_case.expected);
    std::u16string t_filter = TQWin32FilterFromTypes({u"Text|txt", u"Stacks|kwx"});
    // Filter positions count from 1, so 0 and anything past the last pair answer with an empty
    // description.
    EXPECT_EQ(TQWin32FilterDescription(t_filter, 1), u"Text");
    EXPECT_EQ(TQWin32FilterDescription(t_filter, 2), u"Stacks");
    EXPECT_EQ(TQWin32FilterDescription(t_filter, 3), u"");
    EXPECT_EQ(TQWin32FilterDescription(t_filter, 0), u"");
}

// Answers from the set passed as context, which keeps the result independent of the disk.
bool Exists(const std::u16string &folder, void *context)
{
    return static_cast<std::set<std::u16string> *>(context)->count(folder) != 0;
}

TEST(Win32DialogStart, FolderAndFileNameOfTheInitialPath)
{
    // A path that is itself a folder is used whole, so C:/work/sub gives no file name. Otherwise
    // the last slash splits it: a folder that does not exist is dropped while the name is kept,
    // and the name is offered only for saving.
    std::set<std::u16string> t_folders = {u"C:/work", u"C:/work/sub"};
    struct Case
    {
        std::u16string path;
        bool save;
        std::u16string folder;
        std::u16string file;
    } const kCases[] = {
        {u"C:/work/report.txt", true, u"C:/work", u"report.txt"},
        {u"C:/work/report.txt", false, u"C:/work", u""},
        {u"C:/work/sub", true, u"C:/work/sub", u""},
        {u"C:/missing/report.txt", true, u"", u"report.txt"},
        {u"C:/work/", true, u"C:/work", u""},
        {u"report.txt", true, u"", u"report.txt"},
        {u"report.txt", false, u"", u""},
        {u"", true, u"", u""},
    };
    for (const Case &t_case : kCases)
    {
        TQWin32DialogStart t_start = TQWin32DialogStartOf(t_case.path, t_case.save, Exists, &t_folders);
        EXPECT_EQ(t_start.folder, t_case.folder);
        EXPECT_EQ(t_start.file_name, t_case.file);
    }
    EXPECT_EQ(TQWin32DialogSlashes(u"C:\\work\\a.txt"), u"C:/work/a.txt");
}

TEST(Win32DialogAnswers, OlderDialogsJoinTheFolderAndTheFile)
{
    EXPECT_EQ(TQWin32JoinFolderAndFile(u"C:/work", u"a.txt"), u"C:/work/a.txt");
    // A folder that already ends in a slash gets no second one, and a file that is a full path
    // replaces the folder.
    EXPECT_EQ(TQWin32JoinFolderAndFile(u"C:/", u"a.txt"), u"C:/a.txt");
    EXPECT_EQ(TQWin32JoinFolderAndFile(u"C:/work", u"D:/other/a.txt"), u"D:/other/a.txt");
    EXPECT_EQ(TQWin32JoinFolderAndFile(u"C:/work", u"//server/share/a.txt"), u"//server/share/a.txt");
    // Going to the dialog keeps the high byte, and coming back repeats it in both halves. 255 thus
    // reaches the full 65535, though 0xABCD returns as 0xABAB.
    EXPECT_EQ(TQWin32ChannelToDialog(0xABCD), 0xAB);
    EXPECT_EQ(TQWin32ChannelFromDialog(0xAB), 0xABAB);
    EXPECT_EQ(TQWin32ChannelFromDialog(255), 65535);
}

}  // namespace
