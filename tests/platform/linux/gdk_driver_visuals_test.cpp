// The visual chosen by id on an 8-bit private X server, which offers every
// class: the colour table, the pixel layout and what the driver stores into
// the colormap of a grey-scale or direct-colour visual, read back from the
// server.

#include <gtest/gtest.h>

#include "engine/runtime/globals.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/posix-system.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

namespace
{

// Xlib calls the driver does not bind, looked up in the library it loaded.
template <typename F> F XlibFunction(const char *name)
{
    void *t_library = dlopen("libX11.so.6", RTLD_NOW);
    return t_library != nullptr ? reinterpret_cast<F>(dlsym(t_library, name)) : nullptr;
}

class GdkVisualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        TQGLibLoad();
        if (g_system_interface == nullptr)
            g_system_interface = new TQPosixSystemInterface;
    }

    void TearDown() override
    {
        (void)m_driver.close(true);
        g_visual_id = 0;
    }

    // Opens the driver on the server's visual of that class.
    void openWithClass(int visual_class)
    {
        auto t_open = XlibFunction<decltype(&XOpenDisplay)>("XOpenDisplay");
        auto t_match = XlibFunction<decltype(&XMatchVisualInfo)>("XMatchVisualInfo");
        auto t_close = XlibFunction<decltype(&XCloseDisplay)>("XCloseDisplay");
        ASSERT_TRUE(t_open != nullptr && t_match != nullptr && t_close != nullptr);
        Display *t_display = t_open(m_server.display().c_str());
        ASSERT_NE(t_display, nullptr);
        XVisualInfo t_info = {};
        bool t_found = t_match(t_display, 0, 8, visual_class, &t_info) != 0;
        t_close(t_display);
        ASSERT_TRUE(t_found);
        g_visual_id = int32_t(t_info.visualid);
        ASSERT_TRUE(m_driver.open());
    }

    // The colormap's colour of a pixel, as the server holds it.
    XColor serverColour(unsigned long pixel)
    {
        auto t_query = XlibFunction<decltype(&XQueryColor)>("XQueryColor");
        auto t_xcolormap = reinterpret_cast<Colormap (*)(GdkColormap *)>(
            dlsym(dlopen("libgdk-x11-2.0.so.0", RTLD_NOW), "gdk_x11_colormap_get_xcolormap"));
        XColor t_colour = {};
        t_colour.pixel = pixel;
        if (t_query != nullptr && t_xcolormap != nullptr)
            t_query(g_gdk.gdk_x11_display_get_xdisplay(m_driver.getDisplay()), t_xcolormap(m_driver.getColormap()),
                    &t_colour);
        return t_colour;
    }

    testsupport::XvfbServer m_server{8, 320, 240};
    TQGdkUIDriver m_driver;
};

TEST_F(GdkVisualTest, GreyScaleColormapHoldsTheGreyRamp)
{
    ASSERT_NO_FATAL_FAILURE(openWithClass(GrayScale));
    EXPECT_EQ(m_driver.getVisualClass(), 1);
    const TQColorTable &t_table = m_driver.getColorTable();
    ASSERT_EQ(t_table.count, 256);
    EXPECT_EQ(t_table.colors[128].red, 32767);
    EXPECT_EQ(t_table.colors[255].blue, 65279);
    EXPECT_FALSE(g_colormapped_display);
    // The server keeps 8 significant bits.
    for (unsigned long t_pixel : {1ul, 64ul, 128ul, 255ul})
    {
        SCOPED_TRACE(t_pixel);
        XColor t_colour = serverColour(t_pixel);
        unsigned t_level = unsigned(t_pixel * 0xFFFF / 256) >> 8;
        EXPECT_EQ(t_colour.red >> 8, t_level);
        EXPECT_EQ(t_colour.green >> 8, t_level);
        EXPECT_EQ(t_colour.blue >> 8, t_level);
    }
}

TEST_F(GdkVisualTest, DirectColourColormapHoldsEachChannelsRamp)
{
    ASSERT_NO_FATAL_FAILURE(openWithClass(DirectColor));
    EXPECT_EQ(m_driver.getVisualClass(), 5);
    const TQPixelLayout &t_layout = m_driver.getPixelLayout();
    EXPECT_EQ(t_layout.red_precision + t_layout.green_precision + t_layout.blue_precision, 8);
    EXPECT_EQ(m_driver.getColorTable().count, 0);
    // Index 5 in every channel: red and green 5 of 7, blue 1 of 3 (the server's
    // masks: red 0x07, green 0x38, blue 0xC0).
    XColor t_colour = serverColour(0x6D);
    EXPECT_EQ(t_colour.red >> 8, 46810u >> 8);
    EXPECT_EQ(t_colour.green >> 8, 46810u >> 8);
    EXPECT_EQ(t_colour.blue >> 8, 21845u >> 8);
}

TEST_F(GdkVisualTest, PseudoColourByIdIsColourMapped)
{
    ASSERT_NO_FATAL_FAILURE(openWithClass(PseudoColor));
    EXPECT_EQ(m_driver.getVisualClass(), 3);
    EXPECT_EQ(m_driver.getColorTable().count, 256);
    EXPECT_TRUE(g_colormapped_display);
    // The display's own colours, white the engine's default.
    EXPECT_EQ(m_driver.getBackground().red, 0xDCDC);
    EXPECT_EQ(m_driver.getGrey().green, 0x8080);
    EXPECT_EQ(g_default_color.blue, 0xFFFF);
    (void)m_driver.close(true);
    EXPECT_FALSE(g_colormapped_display);
    EXPECT_EQ(m_driver.getColorTable().count, 0);
}

}  // namespace
