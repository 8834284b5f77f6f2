/*
 * Checks the functions that rework path texts: converting between script paths with forward
 * slashes and native Windows paths, recognising device names, resolving a path against a current
 * folder, and shaping paths for existence tests and folder listings. The current folder is passed
 * in as text, so the expected values do not depend on where the tests run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/win32-paths.h"

namespace
{

std::u16string Repeat(const char16_t *piece, size_t count)
{
    std::u16string t_text;
    for (size_t i = 0; i < count; i++)
        t_text += piece;
    return t_text;
}

TEST(Win32PathsTest, ScriptPathsSwapSeparatorsAndLongOnesGetPrefixes)
{
    // 30 x 10 characters: well past the 258 that still fit without a prefix.
    std::u16string t_long_tail = Repeat(u"/abcdefghi", 30);
    struct Case
    {
        std::u16string script;
        std::u16string native;
    };
    // "C:" plus 300 characters makes 302, past the limit, so the prefix is added. For a server
    // path the UNC prefix takes the place of the two leading slashes.
    const Case kCases[] = {
        {u"", u""},
        {u"C:/Users/me/stack.rev", u"C:\\Users\\me\\stack.rev"},
        // A backslash is an ordinary character of a script path.
        {u"C:/odd\\name", u"C:\\odd/name"},
        {u"C:" + t_long_tail, u"\\\\?\\C:" + Repeat(u"\\abcdefghi", 30)},
        {u"//server/share" + t_long_tail, u"\\\\?\\UNC\\server\\share" + Repeat(u"\\abcdefghi", 30)},
    };
    for (const Case &t_case : kCases)
    {
        // Both directions are checked: swapping slash and backslash undoes itself, and the way
        // back also has to strip the prefix.
        EXPECT_EQ(TQWin32ScriptPathToNative(t_case.script), t_case.native);
        EXPECT_EQ(TQWin32NativePathToScript(t_case.native), t_case.script);
    }
    // Exactly 258 characters stay as they are.
    std::u16string t_edge = u"C:" + std::u16string(256, u'x');
    EXPECT_EQ(TQWin32ScriptPathToNative(t_edge), t_edge);
    // Device paths that are long keep their own prefix.
    std::u16string t_device = u"\\\\.\\" + std::u16string(300, u'x');
    EXPECT_EQ(TQWin32ScriptPathToNative(TQWin32NativePathToScript(t_device)), t_device);
    // The prefixes are recognised in any case.
    EXPECT_EQ(TQWin32NativePathToScript(u"\\\\?\\unc\\srv\\x"), u"//srv/x");
}

TEST(Win32PathsTest, DeviceNames)
{
    struct Case
    {
        const char16_t *path;
        bool device;
    };
    // COM and LPT need one or more digits and nothing else before the closing colon, in upper or
    // lower case; the other names take no digits.
    const Case kCases[] = {
        {u"COM1:", true}, {u"lpt12:", true}, {u"CON:", true}, {u"nul:", true},  {u"AUX:", true},
        {u"PRN:", true},  {u"COM:", false},  {u"COM1", false}, {u"COMX:", false}, {u"CONX:", false},
        {u"c:", false},   {u"LPT1a:", false}, {u"", false},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32IsDeviceName(t_case.path), t_case.device) << std::string(t_case.path, t_case.path + std::char_traits<char16_t>::length(t_case.path));
}

TEST(Win32PathsTest, DrivePathsResolveAgainstTheCurrentFolder)
{
    const std::u16string kCurrent = u"D:\\work";
    struct Case
    {
        const char16_t *path;
        const char16_t *resolved;
    };
    // A single leading separator takes just the drive of the current folder, so "/stacks" becomes
    // "D:/stacks" with its slash kept. A path with a drive, a server or a device name is left as
    // it is, even "c:x".
    const Case kCases[] = {
        {u"", u"D:\\work"},
        {u"\\stacks\\a.rev", u"D:\\stacks\\a.rev"},
        {u"/stacks", u"D:/stacks"},
        {u"a.rev", u"D:\\work\\a.rev"},
        {u"LPT1:", u"LPT1:"},
        {u"c:x", u"c:x"},
        {u"C:\\x", u"C:\\x"},
        {u"\\\\server\\share", u"\\\\server\\share"},
        {u"//server/share", u"//server/share"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32ResolveDrivePathText(t_case.path, kCurrent), t_case.resolved);
}

TEST(Win32PathsTest, SerialPortsAndDevicePaths)
{
    EXPECT_EQ(TQWin32SerialDevicePath(u"COM1:"), u"\\\\.\\COM1");
    EXPECT_EQ(TQWin32SerialDevicePath(u"com3:"), u"\\\\.\\com3");
    // The port name has to be the whole text, colon included; inside a folder or without its colon
    // it passes through unchanged.
    EXPECT_EQ(TQWin32SerialDevicePath(u"C:\\COM1:"), u"C:\\COM1:");
    EXPECT_EQ(TQWin32SerialDevicePath(u"COM1"), u"COM1");

    EXPECT_TRUE(TQWin32PathIsSerialPort(u"\\\\.\\com2"));
    EXPECT_TRUE(TQWin32PathIsDevice(u"\\\\.\\PhysicalDrive0"));
    EXPECT_FALSE(TQWin32PathIsSerialPort(u"\\\\.\\PhysicalDrive0"));
    EXPECT_FALSE(TQWin32PathIsDevice(u"\\\\?\\C:\\x"));
}

TEST(Win32PathsTest, ExistenceTestsAndListingPatterns)
{
    // The root keeps its backslash, because "C:" alone means the current folder of that drive; the
    // other paths lose theirs.
    EXPECT_EQ(TQWin32ExistencePath(u"C:\\"), u"C:\\");
    EXPECT_EQ(TQWin32ExistencePath(u"C:\\work\\"), u"C:\\work");
    EXPECT_EQ(TQWin32ExistencePath(u"C:\\work/"), u"C:\\work");
    EXPECT_EQ(TQWin32ExistencePath(u"C:\\work"), u"C:\\work");

    EXPECT_EQ(TQWin32FolderSearchPattern(u"C:\\"), u"C:\\*");
    EXPECT_EQ(TQWin32FolderSearchPattern(u"C:\\work"), u"C:\\work\\*");
}

}  // namespace
