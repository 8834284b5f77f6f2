// Audio clips: sound files of every header kind (and malformed ones), the
// µ-law expansion kept apart from what is saved, the clip's record and its
// properties.

#include "engine/objects/media/audio-clip.h"

#include "tests/engine/objects/stack_fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace stacktest;
using Bytes = std::vector<uint8_t>;

// Most significant byte first, as .snd, AIFF and the saved record have it: 0x01020304 gives 1, 2,
// 3, 4.
Bytes BE32(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Least significant byte first, for WAVE: 0x01020304 gives 4, 3, 2, 1.
Bytes LE32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Copies exactly four characters without the terminator, so shorter tags need their padding, as in
// "fmt ".
Bytes Tag(const char *tag)
{
    return Bytes(tag, tag + 4);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes t_all;
    for (const Bytes &t_part : parts)
        t_all.insert(t_all.end(), t_part.begin(), t_part.end());
    return t_all;
}

// The header is six fields of four bytes, so an offset of 24 points at the first data byte. The
// offset is passed in freely so that cases can aim it into the data or past the end. The size
// field always gives the true data size.
Bytes Snd(uint32_t offset, uint32_t encoding, uint32_t rate, uint32_t channels, const Bytes &data)
{
    return Join({Tag(".snd"), BE32(offset), BE32(uint32_t(data.size())), BE32(encoding), BE32(rate),
                 BE32(channels), data});
}

// 22050.0 as an 80-bit extended number.
const Bytes kRate22050 = {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};

Bytes Aiff(const Bytes &rate, uint16_t channels, uint16_t bits, const Bytes &samples)
{
    // The 18 bytes are channels (2), frame count (4), bits (2) and the extended rate (10). With
    // tag and size the chunk takes 26 bytes, which a case below relies on to find the next chunk.
    Bytes t_comm = Join({Tag("COMM"), BE32(18), {uint8_t(channels >> 8), uint8_t(channels)}, BE32(0),
                         {uint8_t(bits >> 8), uint8_t(bits)}, rate});
    // The size counts 8 bytes more than the samples, for the two zero fields in front of them.
    Bytes t_ssnd = Join({Tag("SSND"), BE32(uint32_t(samples.size()) + 8), BE32(0), BE32(0), samples});
    // The FORM size, like the frame count, stays 0. The cases import all the same, so the reader
    // does not depend on either.
    return Join({Tag("FORM"), BE32(0), Tag("AIFF"), t_comm, t_ssnd});
}

// channels and bits go into a single byte with a zero after it, so they must stay below 256. extra
// lands between the WAVE tag and the format chunk, to check that unknown chunks are skipped.
Bytes Wave(uint32_t rate, uint16_t channels, uint16_t bits, const Bytes &samples, const Bytes &extra = {})
{
    // Sixteen bytes: format 1, channels, rate, then bytes per second and block size left at 0,
    // then bits.
    Bytes t_fmt = Join({Tag("fmt "), LE32(16), {1, 0, uint8_t(channels), 0}, LE32(rate), LE32(0), {0, 0},
                        {uint8_t(bits), 0}});
    return Join({Tag("RIFF"), LE32(0), Tag("WAVE"), extra, t_fmt, Tag("data"), LE32(uint32_t(samples.size())),
                 samples});
}

// A clip without a name gives an empty string, which is how the cases see that a failed import set
// none.
std::string NameOf(const TQAudioClip &clip)
{
    return clip.getName() != nullptr ? Text(TQNameGetString(clip.getName())) : "";
}

// Copies the bytes, so the result stays valid when the clip converts or replaces its samples
// later.
Bytes DataOf(const TQAudioClip &clip)
{
    const TQAudioSamples &t_samples = clip.getSamples();
    return Bytes(t_samples.data, t_samples.data + t_samples.size);
}

class AudioClipTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        // Makes the stream write and read its fields in the byte order of BE32, which the tests
        // compare with. It is a global, so TearDown sets it back for the tests that follow.
        TQStreamByteSwap = true;
    }
    void TearDown() override
    {
        TQStreamByteSwap = false;
        StackFixture::TearDown();
    }
    // The sound comes from the bytes in memory. The path supplies the clip's name, of which the
    // last part is kept.
    static bool Import(TQAudioClip &clip, const Bytes &file, const char *path = "sounds/beep.snd")
    {
        TQMemoryFileHandle t_handle(file.data(), uint32_t(file.size()));
        return clip.importSound(&t_handle, TQSTR(path));
    }
    static Bytes Save(TQAudioClip &clip)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(clip.saveRecord(&t_handle, nullptr, false, 8100), 0u);
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        // Copied out before the handle, and the buffer it gave out, go at the end of the function.
        return Bytes(t_bytes, t_bytes + t_handle.getSize());
    }
    // Without the tag, as the stack reader hands it over.
    static uint32_t Load(TQAudioClip &clip, const Bytes &record)
    {
        // The first byte of a saved record is its tag. The record must hold at least that byte, or
        // the reduced length would wrap.
        TQMemoryFileHandle t_handle(record.data() + 1, uint32_t(record.size() - 1));
        return clip.loadRecord(&t_handle, 8100);
    }
};

// For a file that must fail, the fields hold what a fresh clip has: format 0, one channel, size 1,
// rate 8000 and no data. The case then also proves that the failure left the clip alone.
struct ImportCase
{
    const char *name;
    Bytes file;
    bool ok;
    int16_t format;
    // sample_size is in bytes, so 16-bit sound has 2 here.
    uint16_t channels, sample_size, rate;
    Bytes data;
};

TEST_F(AudioClipTest, ImportByHeader)
{
    // The chunk says 3 bytes but is followed by a padding byte. A reader that skips 3 instead of 4
    // would look for the next tag one byte too early.
    const Bytes kOdd = Join({Tag("LIST"), LE32(3), {'a', 'b', 'c', 0}});
    // The .snd files with three data bytes are 27 bytes long: offset 26 leaves the last byte, 27
    // is valid but empty, 28 fails. 0xFFFFFFF0 must not pass by wrapping in a 32-bit sum. Rates
    // lose their upper bits, so 96000 becomes 30464. A file with no known header is taken whole as
    // raw samples at 11000, even when it begins with RIFF.
    const ImportCase kCases[] = {
        {"mu-law .snd", Snd(24, 1, 8000, 1, {0xFF, 0x00, 0x80}), true, 1, 1, 1, 8000, {0xFF, 0x00, 0x80}},
        {".snd 16-bit stereo, rate kept in 16 bits", Snd(24, 3, 0x10000 + 44100, 2, {1, 2, 3, 4}), true, 0, 2, 2,
         44100, {1, 2, 3, 4}},
        {".snd 24-bit", Snd(24, 5, 8000, 1, {1, 2, 3}), true, 0, 1, 3, 8000, {1, 2, 3}},
        {".snd offset past the header", Snd(26, 2, 8000, 1, {9, 9, 7}), true, 0, 1, 1, 8000, {7}},
        {".snd offset at the end", Snd(27, 2, 8000, 1, {1, 2, 3}), true, 0, 1, 1, 8000, {}},
        {".snd offset past the end", Snd(28, 2, 8000, 1, {1, 2, 3}), false, 0, 1, 1, 8000, {}},
        {".snd offset wrapping", Snd(0xFFFFFFF0u, 2, 8000, 1, {1, 2, 3}), false, 0, 1, 1, 8000, {}},
        {".snd header cut short", Join({Tag(".snd"), BE32(24), BE32(0), BE32(1)}), false, 0, 1, 1, 8000, {}},
        {"AIFF 22050.0", Aiff(kRate22050, 2, 16, {5, 6, 7, 8}), true, 0, 2, 2, 22050, {5, 6, 7, 8}},
        {"AIFF sound size beyond the file", [] {
             Bytes t_file = Aiff(kRate22050, 1, 8, {1, 2});
             // The chunk starts at 12 + 26 = 38, so byte 45 is the lowest of its size field. The
             // size turns from 10 into 127 with 10 bytes left, and the import takes the two
             // samples that are there.
             t_file[12 + 26 + 7] = 0x7F;  // the SSND size
             return t_file;
         }(),
         true, 0, 1, 1, 22050, {1, 2}},
        {"AIFF COMM cut short", Join({Tag("FORM"), BE32(0), Tag("AIFF"), Tag("COMM"), BE32(18), {0, 1}}), false, 0,
         1, 1, 8000, {}},
        {"AIFF without sound", Join({Tag("FORM"), BE32(0), Tag("AIFF")}), false, 0, 1, 1, 8000, {}},
        {"WAVE 44100", Wave(44100, 1, 16, {1, 2}), true, 2, 1, 2, 44100, {1, 2}},
        {"WAVE 96000 keeps the low 16 bits", Wave(96000, 2, 8, {1, 2}), true, 2, 2, 1, 96000 & 0xFFFF, {1, 2}},
        {"WAVE odd chunk before data", Wave(8000, 1, 8, {4, 5, 6}, kOdd), true, 2, 1, 1, 8000, {4, 5, 6}},
        {"WAVE data size beyond the file", [] {
             Bytes t_file = Wave(8000, 1, 8, {4, 5});
             // Six bytes from the end, before the two samples, the data size begins with its
             // lowest byte. It turns from 2 into 64.
             t_file[t_file.size() - 6] = 0x40;
             return t_file;
         }(),
         true, 2, 1, 1, 8000, {4, 5}},
        {"WAVE chunk beyond the end", Join({Tag("RIFF"), LE32(0), Tag("WAVE"), Tag("JUNK"), LE32(100), {1}}),
         false, 0, 1, 1, 8000, {}},
        {"WAVE fmt cut short", Join({Tag("RIFF"), LE32(0), Tag("WAVE"), Tag("fmt "), LE32(16), {1, 0}}), false, 0,
         1, 1, 8000, {}},
        {"raw at 11000", {0x10, 0x20, 0x30}, true, 0, 1, 1, 11000, {0x10, 0x20, 0x30}},
        {"RIFF without WAVE is raw", Join({Tag("RIFF"), LE32(0), Tag("AVI ")}), true, 0, 1, 1, 11000,
         Join({Tag("RIFF"), LE32(0), Tag("AVI ")})},
        {"empty file", {}, false, 0, 1, 1, 8000, {}},
    };
    for (const ImportCase &t_case : kCases)
    {
        TQAudioClip t_clip;
        ASSERT_EQ(Import(t_clip, t_case.file, "/tmp/sounds/beep.snd"), t_case.ok) << t_case.name;
        const TQAudioSamples &t_samples = t_clip.getSamples();
        EXPECT_EQ(t_samples.format, t_case.format) << t_case.name;
        EXPECT_EQ(t_samples.channels, t_case.channels) << t_case.name;
        EXPECT_EQ(t_samples.sample_size, t_case.sample_size) << t_case.name;
        EXPECT_EQ(t_samples.rate, t_case.rate) << t_case.name;
        EXPECT_EQ(DataOf(t_clip), t_case.data) << t_case.name;
        EXPECT_EQ(NameOf(t_clip),
                  t_case.ok ? "beep.snd" : "")
            << t_case.name;
    }
}

TEST_F(AudioClipTest, FailedImportKeepsTheSound)
{
    TQAudioClip t_clip;
    // Three bytes match no header, so they come in as raw samples.
    ASSERT_TRUE(Import(t_clip, {1, 2, 3}, "plain"));
    // The offset 99 lies beyond this 24-byte file. The import must find that out before it touches
    // the samples or the name.
    EXPECT_FALSE(Import(t_clip, Snd(99, 1, 8000, 1, {}), "other"));
    EXPECT_EQ(DataOf(t_clip), (Bytes{1, 2, 3}));
    EXPECT_EQ(NameOf(t_clip), "plain");
}

TEST_F(AudioClipTest, ConversionsForTheOutput)
{
    struct Case
    {
        const char *name;
        int16_t format;
        uint16_t sample_size;
        Bytes data;
        int16_t converted_format;
        Bytes converted;
    };
    // Signed to unsigned adds 0x80 and drops the carry, so 0x80 becomes 0x00. Both µ-law zeros,
    // 0xFF and 0x7F, land on 0x80. 16-bit samples have their bytes swapped in pairs, 1 2 becoming
    // 2 1, and the format changes to signed with them.
    const Case kCases[] = {
        {"mu-law to unsigned 8-bit", 1, 1, {0xFF, 0x00, 0x80, 0x7F}, 2, {0x80, 0x02, 0xFD, 0x80}},
        {"signed 8-bit to unsigned", 0, 1, {0x00, 0x7F, 0x80}, 2, {0x80, 0xFF, 0x00}},
        {"little-endian 16-bit to big-endian signed", 2, 2, {1, 2, 3, 4}, 0, {2, 1, 4, 3}},
        {"signed 16-bit stays", 0, 2, {1, 2}, 0, {1, 2}},
    };
    for (const Case &t_case : kCases)
    {
        TQAudioClip t_clip;
        TQAudioSamples t_samples;
        ASSERT_TRUE(TQMemoryAllocate(t_case.data.size(), t_samples.data));
        memcpy(t_samples.data, t_case.data.data(), t_case.data.size());
        t_samples.size = uint32_t(t_case.data.size());
        t_samples.format = t_case.format;
        t_samples.sample_size = t_case.sample_size;
        t_clip.setSamples(t_samples);
        // Without a sound output preparing converts but never claims one.
        EXPECT_FALSE(t_clip.prepareToPlay()) << t_case.name;
        // The changed format is what keeps the second preparation below from converting again.
        // Swapping a second time would bring the old byte order back.
        EXPECT_EQ(t_clip.getSamples().format, t_case.converted_format) << t_case.name;
        EXPECT_EQ(DataOf(t_clip), t_case.converted) << t_case.name;
        // A second preparation changes nothing more.
        EXPECT_FALSE(t_clip.prepareToPlay()) << t_case.name;
        EXPECT_EQ(DataOf(t_clip), t_case.converted) << t_case.name;
    }
}

TEST_F(AudioClipTest, SavingAfterConversionWritesTheMuLawBytes)
{
    TQAudioClip t_clip;
    ASSERT_TRUE(Import(t_clip, Snd(24, 1, 8000, 1, {0xFF, 0x00, 0x80})));
    Bytes t_before = Save(t_clip);
    EXPECT_FALSE(t_clip.prepareToPlay());
    // After the conversion the clip holds both forms, the samples for the output and the µ-law
    // bytes they came from.
    EXPECT_TRUE(t_clip.hasUnconverted());
    EXPECT_EQ(Save(t_clip), t_before);
    // Saving has put the µ-law bytes back as the clip's samples, so nothing is kept apart any more
    // and the format is µ-law again.
    EXPECT_FALSE(t_clip.hasUnconverted());
    EXPECT_EQ(t_clip.getSamples().format, kTQAudioFormatMuLaw);
    // The record's tail: size, the µ-law bytes, format 1, one channel, size 1,
    // rate 8000, no loudness, no property sets.
    Bytes t_tail = Join({BE32(3), {0xFF, 0x00, 0x80}, {0, 1, 0, 1, 0, 1, 0x1F, 0x40}});
    // Guards the iterator arithmetic below, which would otherwise step before the beginning.
    ASSERT_GE(t_before.size(), t_tail.size());
    // Compares the end of the record alone, since the fields of the object in front of it are not
    // this test's concern. The last two bytes, 0x1F40, are the rate 8000.
    EXPECT_EQ(Bytes(t_before.end() - long(t_tail.size()), t_before.end()), t_tail);
}

TEST_F(AudioClipTest, RecordRoundTrip)
{
    TQAudioClip t_clip;
    t_clip.setName(TQNAME("chime"));
    t_clip.setId(7);
    ASSERT_TRUE(Import(t_clip, Wave(22050, 2, 16, {1, 2, 3, 4, 5, 6, 7, 8}), "chime"));
    // Differs from the default of 100, so the value has to come from the record to be found again.
    t_clip.setLoudness(40);
    t_clip.setPlayDestination(0);
    Bytes t_record = Save(t_clip);
    ASSERT_EQ(t_record[0], kTQRecordTagAudioClip);

    TQAudioClip t_read;
    ASSERT_EQ(Load(t_read, t_record), 0u);
    EXPECT_EQ(DataOf(t_read), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(t_read.getSamples().format, kTQAudioFormatUnsigned);
    EXPECT_EQ(t_read.getSamples().channels, 2);
    EXPECT_EQ(t_read.getSamples().sample_size, 2);
    EXPECT_EQ(t_read.getSamples().rate, 22050);
    EXPECT_EQ(t_read.getLoudness(), 40);
    EXPECT_EQ(t_read.getPlayDestination(), 0);
    // Saving the loaded clip again must give the same bytes, which also covers what is not
    // compared one by one above, such as the name and the id.
    EXPECT_EQ(Save(t_read), t_record);

    // Empty clips write no data bytes and read back empty.
    TQAudioClip t_empty;
    Bytes t_empty_record = Save(t_empty);
    TQAudioClip t_empty_read;
    ASSERT_EQ(Load(t_empty_read, t_empty_record), 0u);
    EXPECT_EQ(t_empty_read.getSamples().size, 0u);
    EXPECT_EQ(Save(t_empty_read), t_empty_record);
}

TEST_F(AudioClipTest, RecordSizeBeyondTheStreamFailsWithoutReading)
{
    TQAudioClip t_clip;
    ASSERT_TRUE(Import(t_clip, {1, 2, 3, 4}, "x"));
    Bytes t_record = Save(t_clip);
    // The size field sits before the four data bytes and the 8 bytes of fields.
    size_t t_size_at = t_record.size() - 8 - 4 - 4;
    // Two sizes near the 32-bit limits and one that is plainly more than the bytes left. All three
    // must be refused, not shortened as an import does with a size that is too large.
    for (uint32_t t_size : {0xFFFFFFFFu, 0x7FFFFFF0u, 100u})
    {
        Bytes t_bad = t_record;
        Bytes t_field = BE32(t_size);
        // Overwrites the four bytes in place, so the record keeps its length and the size is its
        // one wrong field.
        std::copy(t_field.begin(), t_field.end(), t_bad.begin() + long(t_size_at));
        TQAudioClip t_read;
        EXPECT_NE(Load(t_read, t_bad), 0u) << t_size;
        EXPECT_EQ(t_read.getSamples().size, 0u) << t_size;
    }
    // Cut anywhere, the record fails.
    for (size_t t_cut = t_size_at; t_cut < t_record.size(); t_cut += 3)
    {
        TQAudioClip t_read;
        // Sixteen bytes follow t_size_at, so steps of 3 cut before the size, within it, within the
        // data and three times within the closing fields.
        EXPECT_NE(Load(t_read, Bytes(t_record.begin(), t_record.begin() + long(t_cut))), 0u) << t_cut;
    }
}

TEST_F(AudioClipTest, Properties)
{
    constexpr uint32_t kPropPlayLoudness = 41, kPropPlayDestination = 42, kPropSize = 355;
    TQAudioClip t_clip;
    // 70000 is more than 16 bits can hold, so a size cut down to 16 bits would show as 4464.
    ASSERT_TRUE(Import(t_clip, Bytes(70000, 1), "big"));
    EXPECT_EQ(PropertyText(t_clip, kPropSize), "70000");
    // The size follows from the samples and can't be set.
    EXPECT_FALSE(SetPropertyText(t_clip, kPropSize, "3"));
    EXPECT_EQ(PropertyText(t_clip, kPropPlayLoudness), "100");
    EXPECT_EQ(PropertyText(t_clip, kPropPlayDestination), "internal");

    struct Case
    {
        uint32_t id;
        const char *value, *expected;
        bool loudness_flag;
    };
    // The order matters, since one clip goes through all cases. Loudness is held between 0 and
    // 100, and its flag is set just while it is below 100. "100" after "42" therefore clears the
    // flag, and the destination cases expect it to stay clear.
    const Case kCases[] = {
        {kPropPlayLoudness, "150", "100", false}, {kPropPlayLoudness, "-3", "0", true},
        {kPropPlayLoudness, "42", "42", true},    {kPropPlayLoudness, "100", "100", false},
        {kPropPlayDestination, "external", "external", false},
        {kPropPlayDestination, "internal", "internal", false},
    };
    for (const Case &t_case : kCases)
    {
        ASSERT_TRUE(SetPropertyText(t_clip, t_case.id, t_case.value)) << t_case.value;
        EXPECT_EQ(PropertyText(t_clip, t_case.id), t_case.expected) << t_case.value;
        EXPECT_EQ((t_clip.getFlags() & kTQAudioClipFlagLoudness) != 0, t_case.loudness_flag) << t_case.value;
    }
    ASSERT_TRUE(SetPropertyText(t_clip, kPropPlayDestination, "external"));
    EXPECT_NE(t_clip.getFlags() & kTQAudioClipFlagExternal, 0u);
    // A word other than the two known destinations is refused.
    EXPECT_FALSE(SetPropertyText(t_clip, kPropPlayDestination, "loud"));
}

TEST_F(AudioClipTest, StackFileKeepsItsClips)
{
    MainStack("Application");
    TQStack *t_stack = MainStack("Sounds");
    AddCard(t_stack, "one");
    TQAudioClip *t_clip = new TQAudioClip;
    // The clip is named after the last part of the path, "ding.au", and is looked up by that name
    // after loading.
    ASSERT_TRUE(Import(*t_clip, Snd(24, 1, 8000, 1, {0xFF, 0x00, 0x80}), "a/ding.au"));
    t_stack->appendAudioClip(t_clip);
    std::string t_path = testing::TempDir() + "audio_clip_stack.kwx";
    TQStringRef t_file = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_path.c_str(), t_file));
    ASSERT_EQ(root->writeStackFile(t_stack, t_file, 8100), 0u);
    // The stack goes before the file is read, so the clip found below can't be the one made here.
    root->destroyStack(t_stack, false);

    TQStack *t_read = nullptr;
    ASSERT_EQ(root->loadStackFile(t_file, t_read), 0u);
    ASSERT_NE(t_read, nullptr);
    TQObject *t_found = t_read->findObjectByName(kTQObjectTypeAudioClip, TQSTR("ding.au"));
    ASSERT_NE(t_found, nullptr);
    EXPECT_EQ(DataOf(*static_cast<TQAudioClip *>(t_found)), (Bytes{0xFF, 0x00, 0x80}));
    // Deleting takes it out of the stack.
    ASSERT_TRUE(t_found->deleteObject(true));
    // deleteObject has taken the clip out of the stack and this hands it over for deletion, so
    // t_found is not used after it.
    t_found->scheduleDeletion(false);
    EXPECT_EQ(t_read->findObjectByName(kTQObjectTypeAudioClip, TQSTR("ding.au")), nullptr);
    TQValueRelease(t_file);
    // Removes the file from the temporary directory so that a later run starts without it.
    std::remove(t_path.c_str());
}

}  // namespace
