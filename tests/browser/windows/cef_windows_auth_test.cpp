// The Windows browser's credentials prompt: its texts for the challenge, and
// the dialog answered with Log In or Cancel from another thread, as the
// runtime's thread would show it.

#include "browser/browser-library.h"
#include "browser/windows/cef-windows-browser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

TEST(WindowsCefAuthTexts, TheMessageRealmAndSecurityLineFollowTheChallenge)
{
    const char kUnencrypted[] = "Your password will be sent unencrypted.";
    const char kSecurely[] = "Your password will be sent securely.";
    const struct
    {
        const char *url;
        const char *realm;
        int32_t scheme;
        const char *message;
        const char *realm_line;
        const char *security;
    } t_cases[] = {
        {"http://example.invalid:8080/page", "Staff", 0,
         "To view this page, you must log into this area on example.invalid:8080", "Staff", kUnencrypted},
        {"http://user@example.invalid/page", "", 0, "To view this page, you must log into this area on example.invalid",
         "(unknown)", kUnencrypted},
        {"https://example.invalid/", "R", 0, "To view this page, you must log into this area on example.invalid", "R",
         kSecurely},
        {"http://example.invalid/", "R", 1, "To view this page, you must log into this area on example.invalid", "R",
         kSecurely},
        {"http://example.invalid/", "R", 2, "To view this page, you must log into this area on example.invalid", "R",
         kSecurely},
        {"http://example.invalid/", "R", 3, "To view this page, you must log into this area on example.invalid", "R",
         kSecurely},
        {"http://example.invalid/", "R", 4, "To view this page, you must log into this area on example.invalid", "R",
         kUnencrypted},
    };
    for (const auto &t_case : t_cases)
    {
        TQCefWindowsAuthTexts t_texts;
        ASSERT_TRUE(TQCefWindowsBuildAuthTexts(t_case.url, t_case.realm, t_case.scheme, t_texts)) << t_case.url;
        EXPECT_EQ(t_texts.title, "Authentication Required");
        EXPECT_EQ(t_texts.message, t_case.message) << t_case.url;
        EXPECT_EQ(t_texts.realm, t_case.realm_line) << t_case.url;
        EXPECT_EQ(t_texts.security, t_case.security) << t_case.url << " " << t_case.scheme;
    }
    TQCefWindowsAuthTexts t_texts;
    EXPECT_FALSE(TQCefWindowsBuildAuthTexts("", "R", 0, t_texts));
    EXPECT_FALSE(TQCefWindowsBuildAuthTexts("not a url", "R", 0, t_texts));
}

class WindowsCefAuthDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW t_class = {};
        t_class.lpfnWndProc = DefWindowProcW;
        t_class.hInstance = GetModuleHandleW(nullptr);
        t_class.lpszClassName = L"AuthTestParent";
        (void)RegisterClassW(&t_class);
        m_parent = CreateWindowExW(0, L"AuthTestParent", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_browser = new TQCefWindowsBrowser(m_parent);
    }
    void TearDown() override
    {
        if (m_browser != nullptr)
            m_browser->release();
        DestroyWindow(m_parent);
    }

    // Shows the prompt on a thread of its own; `answer` fills the dialog
    // once it is there. The prompt's answer and the strings entered.
    bool prompt(void (*p_answer)(HWND), std::u16string &r_user, std::u16string &r_password)
    {
        std::atomic<bool> t_done{false};
        bool t_answer = false;
        CefString t_user, t_password;
        std::thread t_runtime([&] {
            t_answer = m_browser->platformGetAuthCredentials(false, CefString("http://example.invalid:8080/"),
                                                             CefString("Staff"), 0, t_user, t_password);
            t_done = true;
        });
        HWND t_dialog = nullptr;
        ULONGLONG t_deadline = GetTickCount64() + 10000;
        while (!t_done && GetTickCount64() < t_deadline)
        {
            MSG t_message;
            while (PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&t_message);
            if (t_dialog == nullptr && (t_dialog = FindWindowW(nullptr, L"Authentication Required")) != nullptr)
            {
                wchar_t t_text[128] = {};
                GetDlgItemTextW(t_dialog, 1000, t_text, 128);
                m_message = t_text;
                p_answer(t_dialog);
            }
            Sleep(1);
        }
        t_runtime.join();
        r_user = t_user.ToString16();
        r_password = t_password.ToString16();
        return t_answer;
    }

    HWND m_parent = nullptr;
    TQCefWindowsBrowser *m_browser = nullptr;
    std::wstring m_message;
};

TEST_F(WindowsCefAuthDialog, LogInAnswersTheEnteredNameAndPassword)
{
    std::u16string t_user, t_password;
    bool t_answer = prompt(
        [](HWND p_dialog) {
            SetDlgItemTextW(p_dialog, 1003, L"anna");
            SetDlgItemTextW(p_dialog, 1004, L"s3cret");
            PostMessageW(p_dialog, WM_COMMAND, IDOK, 0);
        },
        t_user, t_password);
    EXPECT_TRUE(t_answer);
    EXPECT_EQ(t_user, u"anna");
    EXPECT_EQ(t_password, u"s3cret");
    EXPECT_EQ(m_message, L"To view this page, you must log into this area on example.invalid:8080");
}

TEST_F(WindowsCefAuthDialog, CancelAnswersFalse)
{
    std::u16string t_user, t_password;
    bool t_answer = prompt(
        [](HWND p_dialog) {
            SetDlgItemTextW(p_dialog, 1003, L"anna");
            PostMessageW(p_dialog, WM_COMMAND, IDCANCEL, 0);
        },
        t_user, t_password);
    EXPECT_FALSE(t_answer);
    EXPECT_TRUE(t_user.empty());
}

}  // namespace
