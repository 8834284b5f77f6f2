// Module files for the extension tests: the module writer's sources in
// tests/scripts/extensions/modules, written as byte code one after another
// into one file, as a script loads them.
#pragma once

#include "tools/module-writer/source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace extension_modules
{

// Writes the modules named (file names without ".kxm", the main module
// first) to the path, each "@FIXTURE@" in their text replaced by the
// fixture; a failure is a test failure.
inline void WriteModuleFile(const std::string &path, const std::vector<std::string> &sources,
                            const std::string &fixture = "")
{
    std::ofstream t_file(path, std::ios::binary);
    ASSERT_TRUE(t_file.good()) << path;
    for (const std::string &t_source_name : sources)
    {
        std::ifstream t_input(std::string(RUNVANE_SOURCE_DIR) + "/tests/scripts/extensions/modules/" + t_source_name +
                              ".kxm");
        ASSERT_TRUE(t_input.good()) << t_source_name;
        std::string t_text((std::istreambuf_iterator<char>(t_input)), std::istreambuf_iterator<char>());
        for (size_t t_at = t_text.find("@FIXTURE@"); t_at != std::string::npos; t_at = t_text.find("@FIXTURE@"))
            t_text.replace(t_at, 9, fixture);
        kxwriter::ModuleSource t_source;
        std::string t_message;
        bool t_read = kxwriter::ReadModuleSourceText(t_text, t_source, t_message);
        ASSERT_TRUE(t_read) << t_source_name << ": " << t_message;
        // One position for the whole module, so that a failure's backtrace
        // names the source file.
        t_source.builder->Position(0, (t_source_name + ".kxm").c_str(), 1);
        kxwriter::Bytes t_bytes = t_source.builder->Write();
        t_file.write(reinterpret_cast<const char *>(t_bytes.data()), std::streamsize(t_bytes.size()));
    }
    ASSERT_TRUE(t_file.good()) << path;
}

}  // namespace extension_modules
