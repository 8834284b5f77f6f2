// Audio clips played by runvane.exe -u through the wave output: with an ALSA
// device that takes and drops what it is given (wine's sound driver plays
// into it), and with no device at all.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "platform/windows/win32-audio.h"
#include "tests/support/windows-child.h"
#include "tests/support/windows-media-files.h"

namespace
{

std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

using windows_media::AlsaConfiguration;
using windows_media::WriteFile;

// 0.3 seconds.
std::string ToneWave()
{
    return windows_media::ToneWave(2400);
}

struct Outcome
{
    long long status = -1;
    std::string out;
    std::string error;
};

std::string TempFolder()
{
    char t_folder[MAX_PATH];
    GetTempPathA(MAX_PATH, t_folder);
    std::string t_path(t_folder);
    for (char &t_char : t_path)
        if (t_char == '\\')
            t_char = '/';
    return t_path + "runvane-sound-" + std::to_string(GetCurrentProcessId());
}

// Runs the body as the start-up handler of a script beside tone.wav; the
// card of stack "Klang" (holding the clip) prints each "playStopped" with
// the clip's name and, when asked, whether it came a clip's length (less a
// little) after the last play.
Outcome PlayScript(const std::string &folder, const std::string &body, bool timed)
{
    std::string t_script =
        "script \"Main\"\n"
        "global gStarted\n"
        "on startUp\n"
        "  create stack \"Klang\"\n"
        "  set the defaultStack to \"Klang\"\n"
        "  import audioClip from file \"" + folder + "/tone.wav\"\n"
        "  set the script of card 1 of stack \"Klang\" to \"global gStarted\" & return & "
        "\"on playStopped pName\" & return & "
        "\"put \" & quote & \"stopped \" & quote && \"& pName" + std::string(timed ? " && (the milliseconds - gStarted >= 250)" : "") +
        "\" & return & "
        "\"end playStopped\"\n"
        "  go stack \"Klang\"\n" +
        body + "  quit 0\nend startUp\n";
    std::string t_file = folder + "/main.kwxs";
    if (!WriteFile(t_file, t_script))
        return Outcome();
    windows_child::Child t_child(L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\" -ui \"" + Wide(t_file) +
                                 L"\"");
    Outcome t_outcome;
    t_outcome.status = t_child.finish();
    t_outcome.out = t_child.out();
    t_outcome.error = t_child.error();
    return t_outcome;
}

class WaveOutProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = TempFolder();
        CreateDirectoryA(m_folder.c_str(), nullptr);
        ASSERT_TRUE(WriteFile(m_folder + "/tone.wav", ToneWave()));
    }
    void TearDown() override
    {
        DeleteFileA((m_folder + "/tone.wav").c_str());
        DeleteFileA((m_folder + "/main.kwxs").c_str());
        RemoveDirectoryA(m_folder.c_str());
    }

    // Plays the stack's clip, then the file itself, each until it is done.
    std::string playBoth() const
    {
        return "  put the milliseconds into gStarted\n"
               "  play audioClip \"tone.wav\"\n"
               "  put the sound\n"
               "  wait until the sound is \"done\" with messages\n"
               "  put the sound\n"
               "  wait 1 second with messages\n"
               "  put the milliseconds into gStarted\n"
               "  play \"" + m_folder + "/tone.wav\"\n"
               "  put the sound\n"
               "  wait until the sound is \"done\" with messages\n"
               "  wait 1 second with messages\n"
               "  put the sound && the number of audioClips of stack \"Klang\"\n";
    }

    std::string m_folder;
};

TEST_F(WaveOutProgram, ClipsPlayThroughTheDeviceAndReportTheirEnd)
{
    AlsaConfiguration t_alsa("pcm.!default { type null }\n");
    ASSERT_TRUE(t_alsa.ready()) << "ALSA_CONFIG_PATH names no file to write";
    Outcome t_outcome = PlayScript(m_folder,
                                   playBoth() + "  play audioClip \"tone.wav\"\n"
                                                "  play stop\n"
                                                "  put the sound\n"
                                                "  play audioClip \"tone.wav\"\n"
                                                "  put the sound\n"
                                                "  wait until the sound is \"done\" with messages\n",
                                   false);
    // Each clip plays while the script goes on, and the card hears the end
    // as it comes; the file's clip goes when it has played. A stopped clip
    // gives the device back for the next.
    EXPECT_EQ(t_outcome.out, "tone.wav\nstopped tone.wav\ndone\ntone.wav\nstopped tone.wav\ndone 1\n"
                             "stopped tone.wav\ndone\ntone.wav\nstopped tone.wav\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

TEST_F(WaveOutProgram, WithoutADeviceTheEndStillComesAfterTheClipsDuration)
{
    AlsaConfiguration t_alsa("");
    ASSERT_TRUE(t_alsa.ready()) << "ALSA_CONFIG_PATH names no file to write";
    Outcome t_outcome = PlayScript(m_folder, playBoth(), true);
    // Nothing plays: the sound is done at once, and "playStopped" comes when
    // the clip would have ended.
    EXPECT_EQ(t_outcome.out, "done\ndone\nstopped tone.wav true\ndone\nstopped tone.wav true\ndone 1\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

TEST_F(WaveOutProgram, ALoopingClipPlaysOnUntilStoppedAndThePlayLoudnessIsTheDevices)
{
    AlsaConfiguration t_alsa("pcm.!default { type null }\n");
    ASSERT_TRUE(t_alsa.ready()) << "ALSA_CONFIG_PATH names no file to write";
    Outcome t_outcome = PlayScript(m_folder,
                                   "  play audioClip \"tone.wav\" looping\n"
                                   "  wait 900 milliseconds with messages\n"
                                   "  put the sound\n"
                                   "  put the playLoudness\n"
                                   "  play stop\n"
                                   "  put the sound\n"
                                   "  set the playLoudness to 40\n"
                                   "  put the playLoudness\n"
                                   "  play audioClip \"tone.wav\" looping\n"
                                   "  play stop\n"
                                   "  play audioClip \"tone.wav\"\n"
                                   "  wait until the sound is \"done\" with messages\n"
                                   "  put the sound\n",
                                   false);
    // Three times the clip's length later it still sounds; while it does the
    // system volume reads 0. Wine keeps a volume with each device it opens,
    // so the probe reads full scale again after the set. The clip played
    // again at once after a stop starts anew, once, and ends.
    EXPECT_EQ(t_outcome.out, "tone.wav\n0\nstopped tone.wav\ndone\n100\nstopped tone.wav\nstopped tone.wav\ndone\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

// In this process: wine's sound driver reads the configuration once, so the
// device stays for the rest of the run. Wine keeps a volume with the device
// opened for it, so each probe reads full scale whatever was set before.
TEST(WaveOutVolume, TheSystemVolumeReadsInPercentThroughAProbe)
{
    AlsaConfiguration t_alsa("pcm.!default { type null }\n");
    ASSERT_TRUE(t_alsa.ready()) << "ALSA_CONFIG_PATH names no file to write";
    EXPECT_EQ(TQPlatformGetSystemVolume(), 100u);
    TQPlatformSetSystemVolume(50);
    EXPECT_EQ(TQPlatformGetSystemVolume(), 100u);
}

}  // namespace
