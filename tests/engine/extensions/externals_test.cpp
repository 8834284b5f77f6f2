// Lists of externals over the project-built test libraries: one loaded
// external shared by every list, finalised when its last user goes; names
// kept by the first library that offers them; a message of the wrong kind
// not handled; libraries that do not load or offer neither interface.

#include "engine/extensions/externals.h"

#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if defined(RUNVANE_TEST_EXTERNALS_FOLDER)

namespace
{

TQStringRef Path(const std::string &path)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(path.c_str(), t_string));
    return t_string;
}

std::string Library(const std::string &style)
{
    return std::string(RUNVANE_TEST_EXTERNALS_FOLDER) + "/librunvane-external-" + style + ".so";
}

bool Add(TQExternalList &list, const std::string &path)
{
    TQStringRef t_path = Path(path);
    bool t_added = list.add(t_path);
    TQValueRelease(t_path);
    return t_added;
}

TQNameRef Name(const char *text)
{
    TQNameRef t_name = nullptr;
    EXPECT_TRUE(TQNameCreate(TQSTR(text), t_name));
    return t_name;
}

TQMessageStatus Send(TQExternalList &list, uint32_t kind, const char *message)
{
    TQNameRef t_name = Name(message);
    TQMessageStatus t_status = list.handle(nullptr, kind, t_name, nullptr);
    TQValueRelease(t_name);
    return t_status;
}

std::string Result()
{
    if (TQresult == nullptr)
        return "?";
    TQValueRef t_value = TQresult->getValue();
    if (t_value == nullptr || TQValueGetTypeCode(t_value) != kTQValueTypeCodeString)
        return "?";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(static_cast<TQStringRef>(t_value), t_utf8, t_count))
        return "?";
    std::string t_result(t_utf8, t_count);
    TQMemoryDeallocate(t_utf8);
    return t_result;
}

std::string Listing(const TQExternalList &list, uint32_t kind)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(kind == 0 ? list.listExternals(t_text) : list.listHandlers(kind, t_text));
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TQStringConvertToUTF8(t_text, t_utf8, t_count));
    TQValueRelease(t_text);
    std::string t_listing(t_utf8, t_count);
    TQMemoryDeallocate(t_utf8);
    return t_listing;
}

constexpr uint32_t kCommand = 1;
constexpr uint32_t kFunction = 2;

class Externals : public testing::Test
{
protected:
    // Libraries are system values; handlers answer through "the result".
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TQSInitialize());
        if (TQresult == nullptr)
        {
            ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
            s_made_result = true;
        }
    }
    static void TearDownTestSuite()
    {
        if (s_made_result)
            TQresult->destroy();
        TQresult = s_made_result ? nullptr : TQresult;
        s_made_result = false;
    }
    static inline bool s_made_result = false;
};

TEST_F(Externals, OneLoadedExternalIsSharedAndFinalisedWhenItsLastUserGoes)
{
    auto t_first = std::make_unique<TQExternalList>();
    auto t_second = std::make_unique<TQExternalList>();
    ASSERT_TRUE(Add(*t_first, Library("old-style")));
    ASSERT_TRUE(Add(*t_second, Library("old-style")));
    ASSERT_EQ(Send(*t_second, kFunction, "xShutdowns"), kTQMessageStatusHandled);
    const std::string t_before = Result();
    t_first.reset();
    ASSERT_EQ(Send(*t_second, kFunction, "xShutdowns"), kTQMessageStatusHandled);
    EXPECT_EQ(Result(), t_before) << "finalised while another list still uses it";
    t_second.reset();
    // Still loaded: a new user initialises it again and sees one shutdown.
    TQExternalList t_third;
    ASSERT_TRUE(Add(t_third, Library("old-style")));
    ASSERT_EQ(Send(t_third, kFunction, "xShutdowns"), kTQMessageStatusHandled);
    EXPECT_EQ(Result(), std::to_string(std::stoi(t_before) + 1));
}

TEST_F(Externals, HandlersAnswerOnlyForTheirOwnKind)
{
    TQExternalList t_list;
    ASSERT_TRUE(Add(t_list, Library("old-style")));
    EXPECT_EQ(Send(t_list, kCommand, "XSUM"), kTQMessageStatusNotHandled);
    EXPECT_EQ(Send(t_list, kFunction, "nobodyOffersThis"), kTQMessageStatusNotHandled);
    EXPECT_EQ(Send(t_list, kCommand, "xpass"), kTQMessageStatusPassed);
    TQNameRef t_sum = Name("xsum");
    EXPECT_TRUE(t_list.hasHandler(t_sum, kFunction));
    EXPECT_FALSE(t_list.hasHandler(t_sum, kCommand));
    TQValueRelease(t_sum);
    // In the order of the names' search keys, not of their letters.
    std::string t_functions = Listing(t_list, kFunction);
    for (const char *t_name : {"xSum", "xValue", "xSecurity", "xShutdowns"})
        EXPECT_NE(("\n" + t_functions + "\n").find(std::string("\n") + t_name + "\n"), std::string::npos) << t_name;
    EXPECT_EQ(("\n" + t_functions + "\n").find("\nxEcho\n"), std::string::npos);
}

TEST_F(Externals, TheFirstLibraryToOfferANameKeepsIt)
{
    TQExternalList t_old_first;
    ASSERT_TRUE(Add(t_old_first, Library("old-style")));
    ASSERT_TRUE(Add(t_old_first, Library("uninitialized")));
    EXPECT_EQ(Send(t_old_first, kCommand, "xEcho"), kTQMessageStatusHandled);
    EXPECT_EQ(Listing(t_old_first, 0), "oldstyle\nuninitialized");

    // The same names the other way round reach the library that is not
    // ready, which refuses the call.
    TQExternalList t_uninitialized_first;
    ASSERT_TRUE(Add(t_uninitialized_first, Library("uninitialized")));
    ASSERT_TRUE(Add(t_uninitialized_first, Library("old-style")));
    EXPECT_EQ(Send(t_uninitialized_first, kCommand, "xEcho"), kTQMessageStatusError);
    EXPECT_EQ(Listing(t_uninitialized_first, kCommand).find("xEcho"), std::string::npos);
}

TEST_F(Externals, LibrariesThatDoNotServeAreNotAdded)
{
    TQExternalList t_list;
    EXPECT_FALSE(Add(t_list, "/nonexistent/librunvane-external-missing.so"));
    // Loads, but exports neither entry point.
    EXPECT_FALSE(Add(t_list, std::string(RUNVANE_TEST_RUNLOOP_FOLDER) + "/librunvane-runloop-test.so"));
    EXPECT_TRUE(t_list.isEmpty());
    EXPECT_EQ(Listing(t_list, 0), "");
}

}  // namespace

#endif
