// The desktop's printer with a fake spooler: "lp" and "lpstat" on PATH are
// scripts of the test that record what they were given.

#include "platform/linux/linux-printer.h"

#include "engine/exec/global-settings.h"
#include "engine/runtime/globals.h"
#include "foundation/string.h"
#include "platform/linux/posix-system.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A file that does not exist reads as an empty string, so a missing output fails the comparison
// that follows instead of stopping the program.
std::string ReadFile(const std::string &path)
{
    std::ifstream t_stream(path, std::ios::binary);
    std::stringstream t_text;
    t_text << t_stream.rdbuf();
    return t_text.str();
}

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

void WriteScript(const std::string &path, const std::string &text)
{
    // The stream is a temporary and closes at the end of this statement. The text is thus written
    // out, and the file no longer open for writing, before anything tries to run it.
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
}

// The printer reaches the outside through state of the whole process: PATH, the system interface,
// the shell command and the application folder. SetUp replaces all four before it creates the
// printer, and TearDown destroys the printer before it puts them back.
class LinuxPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X's, so the template must be a writable array.
        char t_template[] = "/tmp/linux-printer-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        folder = t_template;
        // The fake "lp" writes each argument on a line of its own, which shows where one ends and
        // the next begins. It also copies its last argument, the spool file, because that file is
        // gone by the time a test looks.
        WriteScript(folder + "/lp", "#!/bin/sh\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                        folder +
                                        "/lp-args'\n"
                                        "for a in \"$@\"; do last=\"$a\"; done\n"
                                        "cp \"$last\" '" +
                                        folder + "/spooled.pdf'\n");
        WriteScript(folder + "/lpstat", "#!/bin/sh\necho \"system default destination: Office\"\n");
        const char *t_path = getenv("PATH");
        m_saved_path = t_path != nullptr ? t_path : "";
        // The test's folder comes first so that its scripts are found before any installed
        // spooler. The old PATH stays behind it, since the scripts need "cp".
        setenv("PATH", (folder + ":" + m_saved_path).c_str(), 1);

        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        m_saved_shell = g_shellcommand;
        // The extra reference is the one TearDown releases.
        g_shellcommand = TQValueRetain(TQSTR("/bin/sh"));
        // The PDF printer library lies beside the test program.
        char t_exe[PATH_MAX] = {};
        // readlink adds no terminator. The zeroed array and the size one short of it leave a zero
        // at the end.
        ASSERT_GT(readlink("/proc/self/exe", t_exe, sizeof t_exe - 1), 0);
        std::string t_folder(t_exe);
        t_folder.erase(t_folder.rfind('/'));
        m_saved_folder = g_application_folder;
        ASSERT_TRUE(TQStringCreateWithCString(t_folder.c_str(), g_application_folder));
        printer.reset(TQLinuxPrinterCreate());
        ASSERT_NE(printer, nullptr);
    }

    void TearDown() override
    {
        printer.reset();
        // This releases the string SetUp created; the saved one was never released and takes its
        // place again.
        TQValueRelease(g_application_folder);
        g_application_folder = m_saved_folder;
        TQValueRelease(g_shellcommand);
        g_shellcommand = m_saved_shell;
        g_system_interface = m_saved_system;
        setenv("PATH", m_saved_path.c_str(), 1);
        ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
    }

    // A job of one page with an anchor on it.
    void PrintOnePage()
    {
        printer->openPrinting();
        printer->printAnchor("top", 0, 0);
        printer->closePrinting();
        EXPECT_EQ(printer->m_job_status, kTQPrinterJobStatusOk);
    }

    std::string folder;
    std::unique_ptr<TQPrinter> printer;

private:
    TQPosixSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
    TQStringRef m_saved_shell = nullptr;
    TQStringRef m_saved_folder = nullptr;
    std::string m_saved_path;
};

TEST_F(LinuxPrinter, TheDefaultDestinationComesFromLpstat)
{
    EXPECT_STREQ(printer->getPrinterName(), "Office");
}

TEST_F(LinuxPrinter, TheSpoolerGetsTheJobsSettings)
{
    ASSERT_TRUE(printer->setPrinterName("My Printer"));
    printer->setJobCopies(2);
    printer->setPageOrientation(2);
    printer->setJobCollate(true);
    printer->setJobDuplex(2);
    PrintOnePage();
    std::string t_args = ReadFile(folder + "/lp-args");
    // An option and its value are separate arguments, and a name with a space in it stays a single
    // one. Orientation 2 gives landscape and duplex 2 the long edge.
    std::string t_expected = "-d\nMy Printer\n-n\n2\n-o\nlandscape\n-o\ncollate=true\n-o\nsides=two-sided-long-edge\n";
    ASSERT_EQ(t_args.compare(0, t_expected.size(), t_expected), 0) << t_args;
    // The spool file is the job's own and goes once "lp" has it.
    std::string t_spool = t_args.substr(t_expected.size());
    // The fake ends each argument with a newline; without it the rest is the bare path, which
    // Exists can look up.
    t_spool.pop_back();
    EXPECT_NE(t_spool.find("/runvane-print-"), std::string::npos) << t_spool;
    EXPECT_FALSE(Exists(t_spool));
    EXPECT_EQ(ReadFile(folder + "/spooled.pdf").compare(0, 5, "%PDF-"), 0);
}

TEST_F(LinuxPrinter, ANameIsOneShellWord)
{
    // The name closes a single quote, adds a command and opens a quote again. Put between quotes
    // unchanged it would create the file x; as one word it reaches "lp" as it is.
    std::string t_name = "'; touch " + folder + "/x; '";
    ASSERT_TRUE(printer->setPrinterName(t_name.c_str()));
    PrintOnePage();
    EXPECT_FALSE(Exists(folder + "/x"));
    // The 4 is "-d" with its newline and the newline after the name.
    EXPECT_EQ(ReadFile(folder + "/lp-args").compare(0, t_name.size() + 4, "-d\n" + t_name + "\n"), 0);
}

TEST_F(LinuxPrinter, PrintingToAFileRunsNoSpooler)
{
    ASSERT_TRUE(printer->setDeviceOutput(kTQPrinterOutputFile, (folder + "/out.pdf").c_str()));
    PrintOnePage();
    // The fake writes this file whenever it runs, so its absence shows that "lp" was not called.
    EXPECT_FALSE(Exists(folder + "/lp-args"));
    EXPECT_EQ(ReadFile(folder + "/out.pdf").compare(0, 5, "%PDF-"), 0);
}

TEST_F(LinuxPrinter, APrintCommandGetsTheQuotedSpoolFile)
{
    // The command's %s becomes the path of the spool file, and the copy it makes is the proof that
    // the file existed while the command ran.
    ASSERT_TRUE(printer->setPrintCommand(("cp %s '" + folder + "/copy.pdf'").c_str()));
    PrintOnePage();
    EXPECT_FALSE(Exists(folder + "/lp-args"));
    EXPECT_EQ(ReadFile(folder + "/copy.pdf").compare(0, 5, "%PDF-"), 0);
}

TEST_F(LinuxPrinter, TheSettingsKeepTheName)
{
    ASSERT_TRUE(printer->setPrinterName("HP"));
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    printer->getPrinterSettings(t_bytes, t_length);
    ASSERT_NE(t_bytes, nullptr);
    std::unique_ptr<TQPrinter> t_other(TQLinuxPrinterCreate());
    // A new printer starts from the default destination, so the "HP" below can only come from the
    // settings.
    EXPECT_STREQ(t_other->getPrinterName(), "Office");
    EXPECT_TRUE(t_other->setPrinterSettings(t_bytes, t_length));
    EXPECT_STREQ(t_other->getPrinterName(), "HP");
    EXPECT_FALSE(t_other->setPrinterSettings("junk", 4));
    // The settings are a block the caller owns and frees, here after the other printer has read
    // them.
    free(t_bytes);
}

// Only the command line is built here and nothing is run, so the fixture's fake spooler is not
// needed.
TEST(LinuxPrinterCommand, LinesForTheSpooler)
{
    std::unique_ptr<TQPrinter> t_printer(TQLinuxPrinterCreate());
    ASSERT_NE(t_printer, nullptr);
    struct
    {
        const char *destination;
        int32_t copies;
        int32_t orientation;
        int32_t duplex;
        const char *command;
        const char *line;
    } const kCases[] = {
        {"", 1, 0, 0, nullptr, "lp '/tmp/f'\n"},
        {"Büro", 3, 1, 1, nullptr, "lp -d 'Büro' -n 3 -o landscape -o sides=two-sided-short-edge '/tmp/f'\n"},
        {"a'b", 1, 0, 0, nullptr, "lp -d 'a'\\''b' '/tmp/f'\n"},
        {"x", 1, 0, 0, "lpr -P x %s && rm %s", "lpr -P x '/tmp/f' && rm %s"},
    };
    for (const auto &t_case : kCases)
    {
        t_printer->setJobCopies(t_case.copies);
        t_printer->setPageOrientation(t_case.orientation);
        t_printer->setJobDuplex(t_case.duplex);
        // One printer serves all the cases, so the empty string takes away a command left by an
        // earlier one.
        ASSERT_TRUE(t_printer->setPrintCommand(t_case.command != nullptr ? t_case.command : ""));
        char *t_line = TQLinuxPrinterMakeSpoolCommand(*t_printer, t_case.destination, "/tmp/f");
        ASSERT_NE(t_line, nullptr);
        EXPECT_STREQ(t_line, t_case.line);
        free(t_line);
    }
}

}  // namespace
