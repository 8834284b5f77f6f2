// The runtime's strings, values, process messages and menu models.
#include "browser/cef-layer/runtime.h"
#include "browser/cef-layer/values.h"

#include <gtest/gtest.h>

namespace
{

TEST(CefStrings, ConvertBetweenUTF8AndUTF16)
{
    struct Case
    {
        const char *utf8;
        std::u16string utf16;
        const char *back; // what the UTF-16 gives in UTF-8
    };
    const Case t_cases[] = {
        {"", u"", ""},
        {"abc", u"abc", "abc"},
        {"Grüße", u"Grüße", "Grüße"},
        {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
        // malformed bytes become U+FFFD each
        {"a\xFF" "b", u"a\uFFFDb", "a\xEF\xBF\xBD" "b"},
        {"\xC3", u"\uFFFD", "\xEF\xBF\xBD"},
        // an overlong form is malformed too
        {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // an encoded surrogate
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case &t_case : t_cases)
    {
        CefString t_string(t_case.utf8);
        EXPECT_EQ(t_string.ToString16(), t_case.utf16) << t_case.utf8;
        EXPECT_EQ(CefString(t_case.utf16).ToString(), t_case.back) << t_case.utf8;
    }
    // A lone surrogate in UTF-16 comes out as U+FFFD.
    EXPECT_EQ(CefString(std::u16string(u"x\xD800y")).ToString(), "x\xEF\xBF\xBDy");
}

TEST(CefStrings, AttachedStringsWriteTheStructTheyNameAndOrderByCodeUnit)
{
    cef_settings_t t_settings = {};
    CefString(&t_settings.cache_path) = "/tmp/cache";
    EXPECT_EQ(CefString(&t_settings.cache_path).ToString(), "/tmp/cache");
    cef_string_utf16_clear(&t_settings.cache_path);
    EXPECT_EQ(t_settings.cache_path.str, nullptr);

    EXPECT_LT(CefString(""), CefString("a"));
    EXPECT_LT(CefString("a"), CefString("ab"));
    EXPECT_LT(CefString("B"), CefString("a"));
    EXPECT_EQ(CefString("same"), CefString("same"));
    CefString t_a("a"), t_b("b");
    EXPECT_LT(cef_string_utf16_cmp(t_a.GetStruct(), t_b.GetStruct()), 0);
    cef_string_utf8_t t_utf8 = {};
    ASSERT_EQ(cef_string_utf16_to_utf8(u"\u00e4", 1, &t_utf8), 1);
    EXPECT_EQ(std::string(t_utf8.str, t_utf8.length), "\xC3\xA4");
    cef_string_utf8_clear(&t_utf8);
    cef_string_utf16_t t_wide = {};
    ASSERT_EQ(cef_string_wide_to_utf16(L"\U0001F600", 1, &t_wide), 1);
    EXPECT_EQ(t_wide.length, 2u);
    cef_string_utf16_clear(&t_wide);
}

TEST(CefValues, ListsGrowOnSetAndCopyWhatTheyAreGiven)
{
    CefRefPtr<CefListValue> t_list = ceflayer::NewList();
    EXPECT_EQ(t_list->GetType(0), VTYPE_INVALID);
    EXPECT_TRUE(t_list->SetInt(2, 5));
    ASSERT_EQ(t_list->GetSize(), 3u);
    EXPECT_EQ(t_list->GetType(0), VTYPE_NULL);
    EXPECT_EQ(t_list->GetInt(2), 5);
    // No conversion between numeric types.
    EXPECT_EQ(t_list->GetDouble(2), 0.0);
    EXPECT_EQ(t_list->GetString(2).ToString(), "");

    CefRefPtr<CefListValue> t_inner = ceflayer::NewList();
    t_inner->SetString(0, CefString("vorher"));
    t_list->SetList(0, t_inner);
    t_inner->SetString(0, CefString("nachher"));
    EXPECT_EQ(t_list->GetList(0)->GetString(0).ToString(), "vorher");
    // What a getter hands out is the list's own element.
    t_list->GetList(0)->SetBool(1, true);
    EXPECT_TRUE(t_list->GetList(0)->GetBool(1));
    // Storing a list into itself copies it first.
    EXPECT_TRUE(t_list->SetList(1, t_list));
    EXPECT_EQ(t_list->GetList(1)->GetSize(), 3u);
    EXPECT_TRUE(t_list->Remove(0));
    EXPECT_EQ(t_list->GetSize(), 2u);
    EXPECT_FALSE(t_list->Remove(5));
    CefRefPtr<CefListValue> t_copy = t_list->Copy();
    EXPECT_TRUE(t_copy->IsEqual(t_list));
    t_copy->SetNull(0);
    EXPECT_FALSE(t_copy->IsEqual(t_list));
}

TEST(CefValues, DictionariesKeepTheirKeysInOrderAndMatchThemExactly)
{
    CefRefPtr<CefDictionaryValue> t_dictionary = ceflayer::NewDictionary();
    t_dictionary->SetInt(CefString("b"), 1);
    t_dictionary->SetString(CefString("a"), CefString("x"));
    t_dictionary->SetInt(CefString("b"), 2);
    CefDictionaryValue::KeyList t_keys;
    t_dictionary->GetKeys(t_keys);
    ASSERT_EQ(t_keys.size(), 2u);
    EXPECT_EQ(t_keys[0].ToString(), "b");
    EXPECT_EQ(t_keys[1].ToString(), "a");
    EXPECT_EQ(t_dictionary->GetInt(CefString("b")), 2);
    EXPECT_FALSE(t_dictionary->HasKey(CefString("B")));
    EXPECT_EQ(t_dictionary->GetType(CefString("B")), VTYPE_INVALID);
    EXPECT_TRUE(t_dictionary->Remove(CefString("b")));
    EXPECT_EQ(t_dictionary->GetSize(), 1u);
}

TEST(CefValues, PipeFormKeepsEveryTypeAndNesting)
{
    CefRefPtr<CefListValue> t_list = ceflayer::NewList();
    t_list->SetBool(0, true);
    t_list->SetInt(1, -7);
    t_list->SetDouble(2, 0.25);
    t_list->SetString(3, CefString("z\xC3\xBC"));
    CefRefPtr<CefDictionaryValue> t_dictionary = ceflayer::NewDictionary();
    t_dictionary->SetList(CefString("l"), ceflayer::NewList());
    t_list->SetDictionary(4, t_dictionary);
    t_list->SetNull(5);
    CefRefPtr<CefListValue> t_back = ceflayer::ListFromChannel(ceflayer::ListToChannel(t_list));
    ASSERT_NE(t_back, nullptr);
    EXPECT_TRUE(t_back->IsEqual(t_list));
    EXPECT_EQ(t_back->GetType(5), VTYPE_NULL);
    EXPECT_EQ(t_back->GetDictionary(4)->GetType(CefString("l")), VTYPE_LIST);
    EXPECT_EQ(ceflayer::ListFromChannel(cefchannel::Value::Int(1)), nullptr);
}

TEST(CefValues, ProcessMessagesCarryANameAndTheirOwnArgumentList)
{
    CefString t_name("cefbrowser_result");
    CefRefPtr<CefProcessMessage> t_message =
        CefRefPtr<CefProcessMessage>::Adopt(cef_process_message_create(t_name.GetStruct()));
    ASSERT_NE(t_message, nullptr);
    EXPECT_TRUE(t_message->HasOneRef());
    EXPECT_EQ(t_message->GetName().ToString(), "cefbrowser_result");
    t_message->GetArgumentList()->SetBool(0, true);
    t_message->GetArgumentList()->SetInt(1, 42);
    CefRefPtr<CefProcessMessage> t_copy = t_message->Copy();
    t_message->GetArgumentList()->SetInt(1, 0);
    EXPECT_EQ(t_copy->GetArgumentList()->GetInt(1), 42);
    EXPECT_EQ(t_copy->GetName().ToString(), "cefbrowser_result");
}

TEST(CefValues, MenuModelsTravelWithTheirSubmenus)
{
    CefRefPtr<CefMenuModel> t_model = ceflayer::NewMenuModel();
    t_model->AddItem(MENU_ID_BACK, CefString("Back"));
    t_model->AddSeparator();
    CefRefPtr<CefMenuModel> t_sub = t_model->AddSubMenu(26501, CefString("More"));
    t_sub->AddItem(MENU_ID_COPY, CefString("Copy"));
    CefRefPtr<CefMenuModel> t_back = ceflayer::NewMenuModel();
    ASSERT_TRUE(ceflayer::MenuFromChannel(ceflayer::MenuToChannel(t_model), t_back));
    ASSERT_EQ(t_back->GetCount(), 3u);
    EXPECT_EQ(t_back->GetTypeAt(1), MENUITEMTYPE_SEPARATOR);
    EXPECT_EQ(t_back->GetTypeAt(2), MENUITEMTYPE_SUBMENU);
    ASSERT_NE(t_back->GetSubMenuAt(2), nullptr);
    EXPECT_EQ(t_back->GetSubMenuAt(2)->GetCommandIdAt(0), MENU_ID_COPY);
    EXPECT_TRUE(t_back->RemoveAt(0));
    EXPECT_EQ(t_back->GetIndexOf(MENU_ID_BACK), -1);
    EXPECT_EQ(t_back->GetTypeAt(9), MENUITEMTYPE_NONE);
    EXPECT_FALSE(ceflayer::MenuFromChannel(cefchannel::Value::List({cefchannel::Value::Int(1)}), t_back));
}

TEST(CefValues, CommandLinesPassSwitchesInOrder)
{
    ceflayer::CommandLine t_line("/opt/app/libbrowser-cefprocess");
    t_line.AppendSwitch(CefString("enable-media-stream"));
    t_line.AppendSwitchWithValue(CefString("width"), CefString("20"));
    t_line.AppendArgument(CefString("rest"));
    EXPECT_TRUE(t_line.HasSwitch(CefString("width")));
    EXPECT_EQ(t_line.GetSwitchValue(CefString("width")).ToString(), "20");
    EXPECT_EQ(t_line.argv(), (std::vector<std::string>{"/opt/app/libbrowser-cefprocess", "--enable-media-stream",
                                                        "--width=20", "rest"}));
}

} // namespace
