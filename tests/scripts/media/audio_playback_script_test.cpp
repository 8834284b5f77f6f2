// Audio clips played by whole scripts: to a test sound daemon through a
// client library built for the tests, without any library at all, from a
// file, copied and pasted between stacks, and the record and playback
// settings scripts see.

#include "tests/support/esd-test-daemon.h"
#include "tests/support/script-run-support.h"

#include <fstream>

namespace
{

using namespace script_run;

// Takes the length from the string, so the zero bytes in kDing reach the file, and binary mode
// leaves them as they are.
void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream t_file(path, std::ios::binary);
    t_file.write(bytes.data(), std::streamsize(bytes.size()));
}

// A µ-law ".snd": three samples at 8000 per second, mono.
const std::string kDing("\x2E\x73\x6E\x64\0\0\0\x18\0\0\0\x03\0\0\0\x01\0\0\x1F\x40\0\0\0\x01\xFF\0\x80", 27);

// The daemon's socket and the test library for the child only.
class SoundEnvironment
{
public:
    // Changes the environment of the test process itself, from which the child inherits it. The
    // object must therefore exist before the script is started and live until the run has ended.
    // Without the library only the socket is named, and the library search path is left alone.
    explicit SoundEnvironment(const esd_test::Daemon &daemon, bool with_library)
    {
        setenv("RUNVANE_TEST_ESD_SOCKET", daemon.path().c_str(), 1);
        if (with_library)
            setenv("LD_LIBRARY_PATH", RUNVANE_TEST_ESD_FOLDER, 1);
    }
    ~SoundEnvironment()
    {
        // Both variables are removed whichever way the object was built; unsetting one that is not
        // set does nothing, so with_library need not be kept.
        unsetenv("RUNVANE_TEST_ESD_SOCKET");
        unsetenv("LD_LIBRARY_PATH");
    }
};

// A stack "Klang" holding ding.snd, whose card reports "playStopped".
std::string KlangWithDing(const std::string &folder)
{
    // Gives only the first lines of a startup body, to which the caller adds its own lines and the
    // final quit. The file ding.snd must already be in the folder when the script runs. The card's
    // script is put together with "quote" because it holds quotation marks itself; its middle line
    // comes out as: put "stopped " & pName. That line prints the "stopped ding.snd" seen in the
    // expected outputs.
    return "  create stack \"Klang\"\n"
           "  set the defaultStack to \"Klang\"\n"
           "  import audioClip from file \"" + folder + "/ding.snd\"\n"
           "  set the script of card 1 of stack \"Klang\" to "
           "\"on playStopped pName\" & return & \"put \" & quote & \"stopped \" & quote && \"& pName\" & return & "
           "\"end playStopped\"\n"
           "  go stack \"Klang\"\n";
}

TEST(AudioPlaybackScript, AClipReachesTheDaemonAndStops)
{
    esd_test::Daemon t_daemon;
    // Without a listening daemon the checks on the streams would say nothing about playback, so
    // the test ends here if it did not start.
    ASSERT_TRUE(t_daemon.ready());
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    WriteFile(t_folder.path + "/ding.snd", kDing);
    std::string t_saved = t_folder.path + "/klang.kwx";
    SoundEnvironment t_environment(t_daemon, true);
    // The clip is played twice, first by its name in the stack and then by the path of its file.
    // Reading "the sound" after each play gives "done", printed after the stop message. The second
    // play also reports the short name ding.snd, and the stack still has one clip, so playing from
    // a file adds none.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp(KlangWithDing(t_folder.path) +
                    "  play audioClip \"ding.snd\"\n"
                    "  put the sound\n"
                    "  play audioClip \"" + t_folder.path + "/ding.snd\"\n"
                    "  put the sound && the number of audioClips of stack \"Klang\"\n"
                    "  save stack \"Klang\" as \"" + t_saved + "\"\n"
                    "  put the size of audioClip 1 of stack \"Klang\"\n"
                    "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "stopped ding.snd\ndone\nstopped ding.snd\ndone 1\n3\n");
    std::vector<esd_test::Stream> t_streams = t_daemon.waitForStreams(2);
    // This has to be an ASSERT: with no streams the loop below would run zero times and pass
    // without looking at a single byte.
    ASSERT_EQ(t_streams.size(), 2u);
    for (const esd_test::Stream &t_stream : t_streams)
    {
        EXPECT_EQ(t_stream.format, 0x1010);
        EXPECT_EQ(t_stream.rate, 8000);
        // The daemon gets unsigned 8-bit samples, not the µ-law bytes of the file. FF decodes to
        // 0, which is the middle value 80; 00 decodes to -32124, whose high byte 82 becomes 02
        // when 80 is added; 80 decodes to +32124, whose high byte 7D becomes FD.
        EXPECT_EQ(t_stream.bytes, (std::vector<uint8_t>{0x80, 0x02, 0xFD}));
    }
    // Saved after playing: format 1 and the µ-law bytes again.
    std::ifstream t_file(t_saved, std::ios::binary);
    std::string t_bytes((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
    // The length 15 is needed because the pattern begins with a zero byte. It holds the count 3,
    // then the samples FF 00 80 as they were imported and not the converted 80 02 FD, and ends
    // with 1F 40, which is 8000. If the saved file could not be opened, the text searched is empty
    // and the check fails.
    EXPECT_NE(t_bytes.find(std::string("\0\0\0\x03\xFF\0\x80\0\x01\0\x01\0\x01\x1F\x40", 15)), std::string::npos);
}

TEST(AudioPlaybackScript, WithoutTheLibraryAClipPlaysUntilStopped)
{
    esd_test::Daemon t_daemon;
    ASSERT_TRUE(t_daemon.ready());
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    WriteFile(t_folder.path + "/ding.snd", kDing);
    // The daemon runs and its socket is named here as well; only the library path is held back.
    // That gives the empty stream list at the end its meaning: the clip did not reach a daemon
    // that was there to take it.
    SoundEnvironment t_environment(t_daemon, false);
    // Three samples at 8000 per second last less than half a millisecond, yet "the sound" still
    // names the clip after 600 milliseconds, so here playback ends by "play stop" and not by
    // running out. The id is fetched before the second play, which finds the clip in a stack that
    // is not the default one. Naming the clip through a card fails with 391, and the read after it
    // shows that the failed command leaves the running sound in place.
    Outcome t_outcome = RunScriptIn(t_folder.path, "script \"Main\"\n" +
                                                       StartUp(KlangWithDing(t_folder.path) +
                                                               "  play audioClip \"ding.snd\"\n"
                                                               "  put the sound\n"
                                                               "  wait 600 milliseconds\n"
                                                               "  put the sound\n"
                                                               "  play stop\n"
                                                               "  put the sound\n"
                                                               "  create stack \"Leer\"\n"
                                                               "  set the defaultStack to \"Leer\"\n"
                                                               "  put the id of audioClip 1 of stack \"Klang\" "
                                                               "into tId\n"
                                                               "  play audioClip id tId of stack \"Klang\"\n"
                                                               "  put the sound\n"
                                                               "  try\n"
                                                               "    play audioClip \"ding.snd\" of card 1 of "
                                                               "stack \"Klang\"\n"
                                                               "  catch tError\n"
                                                               "    put item 1 of line 1 of tError\n"
                                                               "  end try\n"
                                                               "  put the sound\n"
                                                               "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The second playback began with "Leer" the default stack, which hears
    // nothing when it stops.
    ExpectCleanRun(t_outcome, "ding.snd\nding.snd\nstopped ding.snd\ndone\nding.snd\n391\nding.snd\n");
    EXPECT_TRUE(t_daemon.streams().empty());
}

TEST(AudioPlaybackScript, ResultTextsOfSoundsThatCannotPlay)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The file has the right first four bytes but ends after eight, well short of the 24 that
    // stand before the samples in kDing. The length is given because of the zero bytes.
    WriteFile(t_folder.path + "/broken.snd", std::string(".snd\0\0\1\0", 8));
    // Neither play stands in a try block: the failure is told in "the result", and the script runs
    // on to its quit. The two texts tell a file that is there but cannot be read as a sound from
    // one that gives no data. In both cases "the sound" stays "done", and the count of 0 shows
    // that no clip was left behind in the stack.
    Outcome t_outcome = RunScriptIn(t_folder.path,
                                    "script \"Main\"\n" +
                                        StartUp("  create stack \"Klang\"\n"
                                                "  set the defaultStack to \"Klang\"\n"
                                                "  play audioClip \"" + t_folder.path + "/broken.snd\"\n"
                                                "  put the result && the sound\n"
                                                "  play audioClip \"binfile:" + t_folder.path + "/missing.snd\"\n"
                                                "  put the result && the sound && the number of audioClips\n"
                                                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "error reading audioClip done\nno data in audioClip done 0\n");
}

TEST(AudioPlaybackScript, ClipsAreCopiedAndPasted)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    WriteFile(t_folder.path + "/ding.snd", kDing);
    // A clip is copied by three roads: straight into another stack, by copy and paste, and along
    // with its cloned stack. The loudness is set to 40 before the first copy, so that finding it
    // in "Andere" shows the property went with the samples. The default stack is changed before
    // "paste" because the clip lands there. It becomes the second clip in "Andere", with the same
    // name as the first but another id.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp(KlangWithDing(t_folder.path) +
                    "  set the playLoudness of audioClip 1 to 40\n"
                    "  create stack \"Andere\"\n"
                    "  copy audioClip \"ding.snd\" of stack \"Klang\" to stack \"Andere\"\n"
                    "  put word 1 of it && the number of audioClips of stack \"Andere\"\n"
                    "  put the size of audioClip 1 of stack \"Andere\" && "
                    "the playLoudness of audioClip 1 of stack \"Andere\"\n"
                    "  copy audioClip 1 of stack \"Klang\"\n"
                    "  set the defaultStack to \"Andere\"\n"
                    "  paste\n"
                    "  put the number of audioClips of stack \"Andere\" && the short name of audioClip 2 of "
                    "stack \"Andere\" && the size of audioClip 2 of stack \"Andere\"\n"
                    "  put the id of audioClip 1 of stack \"Andere\" is not the id of audioClip 2 of stack "
                    "\"Andere\"\n"
                    "  clone stack \"Klang\"\n"
                    "  put it && the number of audioClips of it && the size of audioClip 1 of stack "
                    "\"Copy of Klang\"\n"
                    "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The second line is the size 3 and the loudness 40 of the direct copy. The clone has one
    // clip, as "Klang" itself does, because the copies went to "Andere".
    ExpectCleanRun(t_outcome, "audioclip 1\n3 40\n2 ding.snd 3\ntrue\nstack \"Copy of Klang\" 1 3\n");
}

TEST(AudioPlaybackScript, RecordAndPlaybackSettings)
{
    // Values outside what is allowed are set on purpose and read back to see what is kept. Nothing
    // is played, so no daemon or sound environment is needed. The rates are gathered on one line
    // with a blank after each, which is why the expected line ends in a blank.
    Outcome t_outcome = RunScript("script \"Main\"\n" +
                                  StartUp("  put the sound\n"
                                          "  repeat for each item tRate in \"9.5125,9.52,16,22.1525,30,100\"\n"
                                          "    set the recordRate to tRate\n"
                                          "    put the recordRate & \" \" after tRates\n"
                                          "  end repeat\n"
                                          "  put tRates\n"
                                          "  set the recordChannels to 0\n"
                                          "  put the recordChannels\n"
                                          "  set the recordChannels to 5\n"
                                          "  put the recordChannels\n"
                                          "  set the recordSampleSize to 12\n"
                                          "  put the recordSampleSize\n"
                                          "  put \"[\" & the recordCompression & \"]\"\n"
                                          "  set the recordCompression to \"ab\"\n"
                                          "  set the recordInput to \"imicx\"\n"
                                          "  put \"[\" & the recordCompression & \"][\" & the recordInput & \"]\"\n"
                                          "  put \"[\" & the recordFormats & \"]\" && the result\n"
                                          "  put \"[\" & the recordCompressionTypes & \"]\" && the result\n"
                                          "  put the recordLoudness && the result\n"
                                          "  record sound file \"aufnahme.aiff\"\n"
                                          "  put the result\n"
                                          "  set the playLoudness to 150\n"
                                          "  put the playLoudness && the playLoudness of the templateAudioClip\n"
                                          "  set the playDestination to \"external\"\n"
                                          "  put the playDestination && the playDestination of the "
                                          "templateAudioClip\n"
                                          "  set the qtIdleRate to 0\n"
                                          "  put the qtIdleRate\n"
                                          "  play stop\n"
                                          "  put the sound\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The rate 9.5125 lies exactly halfway between 8 and 11.025 and gives 8, while 9.52 gives
    // 11.025; 100 is held at 48. Channels of 0 and 5 become 1 and 2, and a sample size of 12
    // becomes 16. The compression and input codes have four characters: "ab" is filled with blanks
    // and "imicx" is cut. The global playLoudness reads 0 after being set to 150, but the template
    // clip has taken 100, whereas the destination reads the same from both. An idle rate of 0
    // becomes 1.
    ExpectCleanRun(t_outcome, "done\n"
                              "8 11.025 12 22.05 32 48 \n"
                              "1\n2\n16\n"
                              "[raw ]\n"
                              "[ab  ][imic]\n"
                              "[] not supported\n"
                              "[] not supported\n"
                              "0 not supported\n"
                              "not supported\n"
                              "0 100\n"
                              "external external\n"
                              "1\n"
                              "done\n");
}

}  // namespace
