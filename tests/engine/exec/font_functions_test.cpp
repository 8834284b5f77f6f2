#include "engine/exec/font-functions.h"

#include "engine/render/font.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "tests/engine/exec/exec_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using exectest::Str;
using exectest::SystemTest;
using exectest::ValueText;

// Loads every font file; unloads only while it is told it may.
class FontFileDriver : public TQUIDriver
{
public:
    bool loadFont(TQStringRef, bool globally, void *&r_handle) override
    {
        loaded_globally = globally;
        r_handle = this;
        return true;
    }
    bool unloadFont(TQStringRef, bool, void *) override { return can_unload; }
    bool loaded_globally = false;
    bool can_unload = false;
};

class FontFiles : public SystemTest
{
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        m_saved_driver = g_ui_driver;
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        driver.can_unload = true;
        TQFontUnloadAllFontFiles();
        g_ui_driver = m_saved_driver;
        SystemTest::TearDown();
    }
    FontFileDriver driver;

private:
    TQUIDriver *m_saved_driver = nullptr;
};

TEST_F(FontFiles, StartAndStopReportInTheResult)
{
    TQValueHolder<TQStringObj> t_path;
    t_path.Ref() = Str("/fonts/a.ttf");
    TQResultSetCString(ctxt, "before");
    TQFontsExecStartUsingFont(ctxt, t_path.Get(), true);
    EXPECT_EQ(Result(), "");
    EXPECT_TRUE(driver.loaded_globally);
    TQStringRef *t_paths = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQFontGetLoadedFontFiles(t_paths, t_count));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(ValueText(t_paths[0]), "/fonts/a.ttf");
    TQValueRelease(t_paths[0]);
    TQMemoryDeallocate(t_paths);

    TQFontsExecStopUsingFont(ctxt, t_path.Get());
    EXPECT_EQ(Result(), "can't unload font file");
    driver.can_unload = true;
    TQFontsExecStopUsingFont(ctxt, t_path.Get());
    EXPECT_EQ(Result(), "");
    EXPECT_FALSE(ctxt.isFailed());
}

TEST_F(FontFiles, WithoutADriverThatLoadsTheResultSaysSo)
{
    TQValueHolder<TQStringObj> t_path;
    t_path.Ref() = Str("/fonts/a.ttf");
    TQUIDriver t_headless;
    g_ui_driver = &t_headless;
    TQFontsExecStartUsingFont(ctxt, t_path.Get(), false);
    EXPECT_EQ(Result(), "can't load font file");
    EXPECT_FALSE(ctxt.isFailed());
    g_ui_driver = &driver;
}

}  // namespace
