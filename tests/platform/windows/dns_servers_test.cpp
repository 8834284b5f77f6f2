/*
 * Checks how a registry text of name servers is split into items and, in a Windows build, that the
 * system's own list holds nothing but address characters and line breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/dns-servers.h"

namespace
{

TEST(DnsServersTest, RegistryTextSplitsAtEverySeparator)
{
    struct Case
    {
        const char16_t *text;
        std::vector<std::u16string> items;
    };
    // Two separators in a row leave an empty item between them, but one at the end adds none, and
    // an empty text gives no items.
    const Case kCases[] = {
        {u"10.0.0.1,,10.0.0.2 ", {u"10.0.0.1", u"", u"10.0.0.2"}},
        {u"1.1.1.1 8.8.8.8", {u"1.1.1.1", u"8.8.8.8"}},
        {u"9.9.9.9\n", {u"9.9.9.9"}},
        {u"", {}},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32SplitNameServers(t_case.text), t_case.items);
}

#if defined(_WIN32)
TEST(DnsServersTest, NetworkParametersAnswerAList)
{
    // The list belongs to the test once the call succeeds, and is released at the end.
    TQStringRef t_list = nullptr;
    ASSERT_TRUE(TQWin32GetDNSServers(t_list));
    // Each line, when there are any, is a dotted address.
    for (uindex_t i = 0; i < TQStringGetLength(t_list); i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_list, i);
        EXPECT_TRUE(t_char == '\n' || t_char == '.' || t_char == ':' || (t_char >= '0' && t_char <= '9') ||
                    (t_char >= 'a' && t_char <= 'f'))
            << int(t_char);
    }
    TQValueRelease(t_list);
}
#endif

}  // namespace
