// Helpers shared by the system-interface tests: texts in and out of strings,
// and a fixture that works in a fresh temporary folder.
#pragma once

#include "foundation/foundation.h"
#include "platform/linux/posix-system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tq_sysif_test
{

// The text of a string, or "<null>".
inline std::string Text(TQStringRef string)
{
    if (string == nullptr)
        return "<null>";
    char *t_sys;
    uindex_t t_length;
    if (!TQStringConvertToSysString(string, t_sys, t_length))
        return "<unconvertible>";
    std::string t_text(t_sys, t_length);
    TQMemoryDeallocate(t_sys);
    return t_text;
}

// A string made from a C text, released by the test.
inline TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithSysString(text.c_str(), t_string));
    return t_string;
}

// Takes an out-parameter string, releases it and gives its text.
inline std::string Take(TQStringRef string)
{
    std::string t_text = Text(string);
    TQValueRelease(string);
    return t_text;
}

inline void WriteFile(const std::string &path, const std::string &content)
{
    FILE *t_file = fopen(path.c_str(), "wb");
    ASSERT_NE(t_file, nullptr);
    fwrite(content.data(), 1, content.size(), t_file);
    fclose(t_file);
}

inline std::string ReadFile(const std::string &path)
{
    std::string t_content;
    FILE *t_file = fopen(path.c_str(), "rb");
    if (t_file == nullptr)
        return "<missing>";
    char t_buffer[256];
    size_t t_count;
    while ((t_count = fread(t_buffer, 1, sizeof(t_buffer), t_file)) > 0)
        t_content.append(t_buffer, t_count);
    fclose(t_file);
    return t_content;
}

// A fresh folder (its canonical path) that is removed afterwards; the current
// folder is put back as it was.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char t_template[] = "/tmp/runvane-sysif-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        char *t_real = realpath(t_template, nullptr);
        ASSERT_NE(t_real, nullptr);
        m_folder = t_real;
        free(t_real);
        char t_cwd[4097];
        ASSERT_NE(getcwd(t_cwd, sizeof(t_cwd)), nullptr);
        m_saved_cwd = t_cwd;
        TQErrorReset();
    }

    void TearDown() override
    {
        if (!m_saved_cwd.empty())
        {
            EXPECT_EQ(chdir(m_saved_cwd.c_str()), 0);
        }
        std::error_code t_error;
        std::filesystem::remove_all(m_folder, t_error);
    }

    std::string Path(const std::string &leaf) const { return m_folder + "/" + leaf; }

    TQPosixSystemInterface m_system;
    std::string m_folder;
    std::string m_saved_cwd;
};

}  // namespace tq_sysif_test
