// A desktop for the GTK theme's tests: a private X server, the committed
// gtkrc as the only theme, and a UI driver that says GTK is there.
#pragma once

#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace gtktest
{

class GtkDriver : public TQUIDriver
{
public:
    bool hasFeature(uint32_t feature) override { return feature == 4 || TQUIDriver::hasFeature(feature); }
    uint16_t getImageDepth() override { return 24; }
    uint16_t getDepth() override { return 24; }
};

// GTK reads its theme once a process, and each test runs in a process of its
// own: the server and the theme belong to the test.
class GtkDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<testsupport::XvfbServer>();
        ASSERT_TRUE(m_server->running()) << m_server->error();
        setenv("GTK2_RC_FILES", RUNVANE_SOURCE_DIR "/tests/platform/linux/theme.gtkrc", 1);
        m_saved_driver = g_ui_driver;
        g_ui_driver = &driver;
    }
    void TearDown() override { g_ui_driver = m_saved_driver; }

    GtkDriver driver;

private:
    std::unique_ptr<testsupport::XvfbServer> m_server;
    TQUIDriver *m_saved_driver = nullptr;
};

}  // namespace gtktest
