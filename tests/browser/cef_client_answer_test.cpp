// The page process answers every request once and in order: an answer that
// comes after its request stopped waiting is dropped, never taken for the
// answer of a later request.

#include "browser/cef-browser.h"

#include <gtest/gtest.h>

namespace
{

TEST(CefClientAnswers, AnswersOwedToRequestsThatGaveUpAreNotTheNextOnes)
{
    CefRefPtr<TQCefBrowserClient> t_client = new TQCefBrowserClient(nullptr);
    EXPECT_TRUE(t_client->claimAnswer());
    t_client->abandonRequest();
    t_client->abandonRequest();
    EXPECT_FALSE(t_client->claimAnswer());
    EXPECT_FALSE(t_client->claimAnswer());
    EXPECT_TRUE(t_client->claimAnswer());
}

TEST(CefClientAnswers, APageProcessThatEndedOwesNoAnswers)
{
    CefRefPtr<TQCefBrowserClient> t_client = new TQCefBrowserClient(nullptr);
    t_client->abandonRequest();
    t_client->OnRenderProcessTerminated(nullptr, TS_PROCESS_CRASHED);
    EXPECT_TRUE(t_client->claimAnswer());
}

}  // namespace
