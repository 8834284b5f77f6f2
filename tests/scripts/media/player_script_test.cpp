// Players and video clips from scripts, headless: creation, cloning and the
// template, the property rules, the play forms that need a movie window,
// and a stack with both saved, read and saved again to the same bytes.

#include "tests/support/script-run-support.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace
{

using namespace script_run;

// The newPlayer handler prints the short name it sees at that moment, so the output records the
// order of events: a created player still shows its id, while the clone already answers to P. The
// clone carries playRate and callbacks along, and a changed templatePlayer shapes new players
// until it is reset.
TEST(PlayerScript, CreateCloneAndTheTemplate)
{
    // The handler is assembled from return and quote because a script literal can hold neither a
    // line break nor a quotation mark. It must be set before the first create, or the line for id
    // 1003 would be missing.
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  set the script of stack \"S\" to \"on newPlayer\" & return & "
                                          "\"put \" & quote & \"new\" & quote & \" && the short name of the target\" & "
                                          "return & \"end newPlayer\"\n"
                                          "  create player \"P\"\n"
                                          "  put word 1 of it && the width of it && the height of it && "
                                          "the traversalOn of it && \"[\" & the fileName of it & \"]\"\n"
                                          "  set the playRate of player \"P\" to 2.5\n"
                                          "  set the callbacks of player \"P\" to \"10,tick\"\n"
                                          "  clone player \"P\"\n"
                                          "  put the playRate of it && the callbacks of it && the number of players\n"
                                          "  set the width of the templatePlayer to 77\n"
                                          "  create player\n"
                                          "  put the width of it\n"
                                          "  reset the templatePlayer\n"
                                          "  put the width of the templatePlayer\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // "create" names the player after its "newPlayer".
    ExpectCleanRun(t_outcome, "new player id 1003\nplayer 128 128 true []\nnew P\n2.5 10,tick 2\nnew player id 1005\n77\n128\n");
}

// Checks what a property reads back after a set: loudness 150 is held to 100, a start time of 10
// brings an end time of 0 with it, and emptying the start empties the end again.
TEST(PlayerScript, PropertiesFollowTheirRules)
{
    // Setting showBadge to true still reads back false. Setting the duration raises an error,
    // which the try catches so that the script goes on to quit 0.
    Outcome t_outcome = RunScript(StartUp(
        "  create stack \"S\"\n"
        "  set the defaultStack to \"S\"\n"
        "  create player \"P\"\n"
        "  put \"[\" & the startTime of player \"P\" & \"][\" & the endTime of player \"P\" & \"]\"\n"
        "  set the playLoudness of player \"P\" to 150\n"
        "  set the audioPan of player \"P\" to -300\n"
        "  put the playLoudness of player \"P\" && the audioPan of player \"P\" && "
        "the leftBalance of player \"P\"\n"
        "  set the startTime of player \"P\" to 10\n"
        "  put the startTime of player \"P\" && the endTime of player \"P\"\n"
        "  set the startTime of player \"P\" to empty\n"
        "  put \"[\" & the endTime of player \"P\" & \"]\"\n"
        "  set the alwaysBuffer of player \"P\" to true\n"
        "  set the showBadge of player \"P\" to true\n"
        "  put the showBadge of player \"P\" && the duration of player \"P\" && the timeScale of player \"P\" "
        "&& the paused of player \"P\" && the formattedWidth of player \"P\" && the trackCount of player \"P\"\n"
        "  set the fileName of player \"P\" to \"nowhere.mpg\"\n"
        "  put the fileName of player \"P\"\n"
        "  try\n"
        "    set the duration of player \"P\" to 5\n"
        "  catch e\n"
        "    put \"read-only\"\n"
        "  end try\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "[][]\n100 0 1\n10 0\n[]\nfalse 0 0 false 0 0\nnowhere.mpg\nread-only\n");
}

// Apart from the clip id "x", which raises an error, a play form that fails here reports through
// the result. The script prints it right after each form, before the next command can replace it.
TEST(PlayerScript, WithoutAMovieWindowPlayFormsSayNothingPlays)
{
    // tLong starts with nine characters and doubles ten times, 9 * 1024 = 9216, longer than the
    // 4096 bytes Linux allows a path. It gets "not playing" rather than "no data", and the count
    // of 1 shows that no player beside P was left behind.
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create player \"P\"\n"
                                          "  play player \"P\"\n"
                                          "  put the result\n"
                                          "  play pause player \"Q\"\n"
                                          "  put the result\n"
                                          "  play stop videoclip\n"
                                          "  put the result\n"
                                          "  play step forward videoclip \"none\"\n"
                                          "  put the result\n"
                                          "  play videoclip \"/no/such/movie.mpg\"\n"
                                          "  put the result\n"
                                          "  play videoclip \"binfile:/no/such/movie.mpg\"\n"
                                          "  put the result\n"
                                          "  put \"YUV4MPEG2\" into tLong\n"
                                          "  repeat 10\n"
                                          "    put tLong after tLong\n"
                                          "  end repeat\n"
                                          "  play videoclip tLong\n"
                                          "  put the result && the number of players\n"
                                          "  try\n"
                                          "    play stop videoclip id \"x\"\n"
                                          "  catch e\n"
                                          "    put item 1 of line 1 of e\n"
                                          "  end try\n"
                                          "  start player \"P\"\n"
                                          "  stop playing player \"P\"\n"
                                          "  put the number of players\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // 391 is the first item of the caught error's first line. The last 1 shows that start and stop
    // leave P in place.
    ExpectCleanRun(t_outcome, "videoClip is not playing\nvideoClip is not playing\nvideoClip is not playing\n"
                              "videoClip is not playing\nno data in videoClip\nno data in videoClip\n"
                              "videoClip is not playing 1\n391\n1\n");
}

// The first save already rounds playRate and scale slightly below the values set. Comparing both
// files byte for byte catches a value that drifts again with the second save.
TEST(PlayerScript, AStackWithAPlayerAndAVideoClipSavesToTheSameBytes)
{
    std::string t_folder = testing::TempDir() + "player_script_" + std::to_string(getpid());
    std::string t_movie = t_folder + "-movie.y4m", t_first = t_folder + "-a.kwx", t_second = t_folder + "-b.kwx";
    // One 4 by 4 frame in 4:2:0 takes 16 luma bytes and 4 for each of two chroma planes, 24 in
    // all. With 21 bytes of header line and 6 of FRAME line the file has 51, the size the script
    // prints. The unnamed stream closes at the end of the statement, so the movie is complete
    // before the import.
    std::ofstream(t_movie, std::ios::binary) << "YUV4MPEG2 W4 H4 F1:1\nFRAME\n" << std::string(24, '\x80');
    // S is deleted before the file is opened, so the later reads come from the saved file and not
    // from memory. The long numberFormat keeps the rounding visible: at six decimals playRate
    // would print as 2.5.
    Outcome t_outcome = RunScript(StartUp(
        "  create stack \"S\"\n"
        "  set the defaultStack to \"S\"\n"
        "  create player \"P\"\n"
        "  set the playRate of player \"P\" to 2.5\n"
        "  set the fileName of player \"P\" to \"movie.mpg\"\n"
        "  set the looping of player \"P\" to true\n"
        "  import videoclip from file \"" + t_movie + "\"\n"
        "  put the size of videoclip 1 && \"[\" & the frameRate of videoclip 1 & \"]\" && the scale of videoclip 1\n"
        "  set the scale of videoclip 1 to 0.5\n"
        "  set the frameRate of videoclip 1 to 25\n"
        "  set the filename of stack \"S\" to \"" + t_first + "\"\n"
        "  save stack \"S\"\n"
        "  delete stack \"S\"\n"
        "  open stack \"" + t_first + "\"\n"
        "  set the defaultStack to \"S\"\n"
        "  set the numberFormat to \"0.################\"\n"
        "  put the playRate of player \"P\" && the fileName of player \"P\" && the looping of player \"P\"\n"
        "  put the scale of videoclip 1 && the frameRate of videoclip 1\n"
        "  put the text of videoclip 1 is URL \"binfile:" + t_movie + "\"\n"
        "  save stack \"S\" as \"" + t_second + "\"\n"
        "  put URL \"binfile:" + t_first + "\" is URL \"binfile:" + t_second + "\"\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // 0.4999923704890517 is 32767 / 65535, where 0.5 would need 32767.5.
    ExpectCleanRun(t_outcome, "51 [] 1\n2.4999999965075403 movie.mpg true\n0.4999923704890517 25\ntrue\ntrue\n");
    // A failed check above does not end the test, so the files are removed either way.
    for (const std::string &t_path : {t_movie, t_first, t_second})
        std::remove(t_path.c_str());
}

}  // namespace
