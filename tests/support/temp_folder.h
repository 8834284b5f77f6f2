// Folders of a test's own in the temporary folder (/tmp on Linux), and whole
// files read and written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#if defined(_WIN32)
#include <filesystem>
#include <random>
#include <system_error>
#endif
#include <sstream>
#include <string>

namespace testsupport
{

#if defined(_WIN32)
// Makes a fresh folder "<temporary folder>/<prefix>-NNNNNN", "/" separated as
// the engine's paths are; false when it cannot.
inline bool MakeTempFolder(const std::string &prefix, std::string &r_path)
{
    std::error_code t_error;
    std::filesystem::path t_base = std::filesystem::temp_directory_path(t_error);
    if (t_error)
        return false;
    std::random_device t_random;
    for (int t_attempt = 0; t_attempt < 100; t_attempt++)
    {
        std::filesystem::path t_path = t_base / (prefix + "-" + std::to_string(t_random() % 1000000));
        if (std::filesystem::create_directory(t_path, t_error))
        {
            r_path = t_path.generic_string();
            return true;
        }
    }
    return false;
}

inline bool RemoveFolder(const std::string &path)
{
    std::error_code t_error;
    std::filesystem::remove_all(path, t_error);
    return !t_error;
}
#else
// Makes a fresh folder "/tmp/<prefix>-XXXXXX"; false when it cannot.
inline bool MakeTempFolder(const std::string &prefix, std::string &r_path)
{
    std::string t_template = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(t_template.data()) == nullptr)
        return false;
    r_path = t_template;
    return true;
}

// Removes the folder with all it holds.
inline bool RemoveFolder(const std::string &path)
{
    std::string t_command = "rm -rf '" + path + "'";
    return system(t_command.c_str()) == 0;
}
#endif

// A fresh folder for one test, removed when it goes; empty when it could not
// be made (the failure is recorded).
class TempFolder
{
public:
    explicit TempFolder(const std::string &prefix) { EXPECT_TRUE(MakeTempFolder(prefix, path)) << prefix; }
    ~TempFolder()
    {
        if (!path.empty())
        {
            EXPECT_TRUE(RemoveFolder(path)) << path;
        }
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string operator/(const std::string &leaf) const { return path + "/" + leaf; }

    std::string path;
};

inline std::string ReadFile(const std::string &path)
{
    std::ifstream t_in(path, std::ios::binary);
    std::stringstream t_buffer;
    t_buffer << t_in.rdbuf();
    return t_buffer.str();
}

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream t_out(path, std::ios::binary);
    t_out << bytes;
}

}  // namespace testsupport
