// Module files for the extension tests: the module writer's sources in
// tests/scripts/extensions/modules, written as byte code one after another
// into one file, as a script loads them.
#pragma once

#include "tools/module-writer/source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace extension_modules
{

// Writes the modules named (file names without ".kxm", the main module
// first) to the path; a failure is a test failure.
inline void WriteModuleFile(const std::string &path, const std::vector<std::string> &sources)
{
    std::ofstream t_file(path, std::ios::binary);
    ASSERT_TRUE(t_file.good()) << path;
    for (const std::string &t_source_name : sources)
    {
        kxwriter::ModuleSource t_source;
        std::string t_message;
        bool t_read = kxwriter::ReadModuleSource(
            std::string(RUNVANE_SOURCE_DIR) + "/tests/scripts/extensions/modules/" + t_source_name + ".kxm", t_source,
            t_message);
        ASSERT_TRUE(t_read) << t_message;
        kxwriter::Bytes t_bytes = t_source.builder->Write();
        t_file.write(reinterpret_cast<const char *>(t_bytes.data()), std::streamsize(t_bytes.size()));
    }
    ASSERT_TRUE(t_file.good()) << path;
}

}  // namespace extension_modules
