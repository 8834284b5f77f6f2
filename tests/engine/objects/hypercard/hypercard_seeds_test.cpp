// Writes the importer's fuzz seeds from the fixtures when
// RUNVANE_WRITE_HYPERCARD_SEEDS names a folder; otherwise nothing to do.
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

using namespace hctest;

// The folder must exist already, since opening a stream creates no folders. Binary mode keeps the
// bytes free of line-end translation.
void Write(const std::string &p_folder, const char *p_name, const Bytes &p_bytes)
{
    std::ofstream t_file(p_folder + "/" + p_name, std::ios::binary);
    t_file.write(reinterpret_cast<const char *>(p_bytes.data()), std::streamsize(p_bytes.size()));
    // A fatal assertion returns from this function only, so the test goes on to the remaining
    // seeds after a failure.
    ASSERT_TRUE(t_file.good());
}

TEST(HyperCardSeeds, WritesTheFuzzSeeds)
{
    const char *t_folder = getenv("RUNVANE_WRITE_HYPERCARD_SEEDS");
    // The skip returns from the test, so the null pointer never reaches the string conversion in
    // Write.
    if (t_folder == nullptr)
        GTEST_SKIP() << "seeds are written on request";
    Write(t_folder, "plain", SampleBlocks());
    Write(t_folder, "macbinary", MacBinary("Home Stack", SampleBlocks(), SampleResources()));
    // BinHex gives text, so it is copied into bytes before it is written.
    std::string t_binhex = BinHex("Home Stack", SampleBlocks(), SampleResources());
    Write(t_folder, "binhex", Bytes(t_binhex.begin(), t_binhex.end()));

    Write(t_folder, "format1", Format1Blocks());
}

}  // namespace
