/*
 * Prints a job by having the "pdf" printer write it to a file and then, unless the output is a
 * file of the user's, passing that file to a shell command. The dialogs and the settings calls
 * fill in the name, paper and output before a job; createDevice then picks the target and makes
 * the inner printer, and releaseDevice finishes it, runs the command and removes the temporary
 * file. Those two calls share m_job_printer and m_spool, so they come in pairs, one job at a time.
 */
#include "platform/linux/linux-printer.h"

#include "engine/exec/system-environment.h"
#include "engine/render/custom-printer.h"
#include "engine/runtime/chunk-store.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-outcome.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/linux/gtk-dialogs.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace
{

// One shell word whatever the text holds.
std::string Quoted(const char *text)
{
    // Nothing is special to the shell between single quotes except the quote itself, which closes
    // the word, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. Empty text becomes
    // '', still one word.
    std::string t_word = "'";
    for (const char *c = text; *c != '\0'; c++)
    {
        if (*c == '\'')
            t_word += "'\\''";
        else
            t_word += *c;
    }
    return t_word + "'";
}

// True when the command answered 0. Output that cannot be turned into UTF-8 leaves r_output as it
// was and does not change the answer, so callers start with an empty string.
bool RunShell(const std::string &command, std::string *r_output)
{
    TQStringRef t_command = nullptr, t_output = nullptr;
    if (g_system_interface == nullptr ||
        !TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(command.data()), uindex_t(command.size()),
                                 kTQStringEncodingUTF8, false, t_command))
        return false;
    bool t_ran = TQSystemRunShellCommand(t_command, t_output) == 0;
    TQValueRelease(t_command);
    if (t_ran && r_output != nullptr)
    {
        char *t_text = nullptr;
        if (TQStringConvertToUTF8String(t_output, t_text))
        {
            *r_output = t_text;
            free(t_text);
        }
    }
    if (t_output != nullptr)
        TQValueRelease(t_output);
    return t_ran;
}

// The spooler's default destination: the last word "lpstat -d" prints.
char *DefaultDestination()
{
    std::string t_output;
    if (!RunShell("lpstat -d 2>/dev/null", &t_output))
        return nullptr;
    // Given "system default destination: lab" and a newline, t_end is 30, the b, and the space
    // before the word is at 27, so three characters from 28 are copied. Output of blanks alone
    // yields null.
    size_t t_end = t_output.find_last_not_of(" \t\r\n");
    if (t_end == std::string::npos)
        return nullptr;
    size_t t_start = t_output.find_last_of(" \t\r\n", t_end);
    t_start = t_start == std::string::npos ? 0 : t_start + 1;
    return strdup(t_output.substr(t_start, t_end - t_start + 1).c_str());
}

TQPrinterDialogResult DialogResult(TQGtkDialogOutcome outcome)
{
    switch (outcome)
    {
    case kTQGtkDialogChosen:
        return kTQPrinterDialogResultSuccess;
    case kTQGtkDialogCancelled:
        return kTQPrinterDialogResultCancel;
    default:
        return kTQPrinterDialogResultError;
    }
}

class TQLinuxPrinter : public TQPrinter
{
public:
    // finalize() is called here because in the base destructor virtual calls no longer reach the
    // overrides of this class.
    ~TQLinuxPrinter() override { finalize(); }

    void doInitialize() override
    {
        free(m_name);
        m_name = DefaultDestination();
    }

    void doFinalize() override
    {
        delete m_job_printer;
        m_job_printer = nullptr;
        free(m_name);
        m_name = nullptr;
        dropSpool();
    }

    bool doSetPrinterName(const char *p_name) override
    {
        if (p_name != nullptr && *p_name != '\0')
        {
            // Copied before the old name is freed, so a failed copy keeps the old name and p_name
            // may even be m_name itself. Null or empty text is accepted and changes nothing.
            char *t_name = strdup(p_name);
            if (t_name == nullptr)
                return false;
            free(m_name);
            m_name = t_name;
        }
        return true;
    }

    bool doSetPrinterSettings(const void *p_bytes, uindex_t p_length) override
    {
        TQChunkStore t_store;
        TQChunkStoreInit(t_store);
        const uint8_t *t_name = nullptr;
        uint32_t t_length = 0;
        // Settings without a name chunk, or with an empty one, are refused and the present name
        // stays.
        bool t_ok = TQChunkStoreRead(t_store, static_cast<const uint8_t *>(p_bytes), uint32_t(p_length)) &&
                    TQChunkStoreGet(t_store, kTQChunkStoreTagPrinterName, t_name, t_length) && t_length > 0;
        if (t_ok)
        {
            // The name is kept up to its first zero byte.
            std::string t_text(reinterpret_cast<const char *>(t_name), strnlen(reinterpret_cast<const char *>(t_name), t_length));
            t_ok = doSetPrinterName(t_text.c_str());
        }
        TQChunkStoreRelease(t_store);
        return t_ok;
    }

    const char *doGetPrinterName() override { return m_name != nullptr ? m_name : ""; }

    void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) override
    {
        r_bytes = nullptr;
        r_length = 0;
        TQChunkStore t_store;
        TQChunkStoreInit(t_store);
        uint8_t *t_blob = nullptr;
        uint32_t t_size = 0;
        // The stored length counts the closing zero, so "lab" takes 4 bytes, and
        // doSetPrinterSettings stops at that zero. Without a name an empty store is written. The
        // blob is handed to the caller, not freed here.
        if ((m_name == nullptr ||
             TQChunkStoreSet(t_store, kTQChunkStoreTagPrinterName, m_name, uint32_t(strlen(m_name) + 1))) &&
            TQChunkStoreWrite(t_store, t_blob, t_size))
        {
            r_bytes = t_blob;
            r_length = t_size;
        }
        TQChunkStoreRelease(t_store);
    }

    // The printable area is the oriented page.
    void doResync() override
    {
        // Orientations 2 and 3 turn the page: paper of 595 by 842 gives a rectangle of 842 by 595.
        bool t_landscape = m_orientation == 2 || m_orientation == 3;
        setPageRectangle({0, 0, uint16_t(t_landscape ? m_paper_height : m_paper_width),
                          uint16_t(t_landscape ? m_paper_width : m_paper_height)});
    }

    // GTK's dialogs place themselves above the default or top stack.
    TQPrinterDialogResult doPrinterSetup(bool, TQWindowId) override
    {
        TQGtkPrinterChoice t_choice;
        TQGtkDialogOutcome t_outcome = TQGtkPrinterSetup(t_choice);
        if (t_outcome == kTQGtkDialogChosen)
        {
            // The dialog's name is taken over without a copy; its output path is freed below once
            // setDeviceOutput has used it.
            free(m_name);
            m_name = t_choice.printer_name;
            // The printout is laid out to the paper the pupil chose there.
            if (t_choice.has_paper)
            {
                setPageSize(t_choice.paper.width, t_choice.paper.height);
                setPageOrientation(t_choice.paper.orientation);
            }
            bool t_set = setDeviceOutput(t_choice.output_kind, t_choice.output_file);
            free(t_choice.output_file);
            if (!t_set)
                return kTQPrinterDialogResultError;
        }
        return DialogResult(t_outcome);
    }

    TQPrinterDialogResult doPageSetup(bool, TQWindowId) override
    {
        TQGtkPaperChoice t_choice;
        TQGtkDialogOutcome t_outcome = TQGtkPageSetup(t_choice);
        if (t_outcome == kTQGtkDialogChosen)
        {
            setPageSize(t_choice.width, t_choice.height);
            setPageOrientation(t_choice.orientation);
        }
        return DialogResult(t_outcome);
    }

    TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) override
    {
        r_device = nullptr;
        delete m_job_printer;
        m_job_printer = nullptr;
        // A spool file kept for a print command lives until the next job.
        dropSpool();
        const char *t_target = nullptr;
        if (m_output_kind == kTQPrinterOutputFile && m_output_path != nullptr)
            t_target = m_output_path;
        else if (makeSpool())
            t_target = m_spool;
        else
            return kTQPrinterResultDeviceError;
        TQStringRef t_format = nullptr, t_path = nullptr;
        bool t_ok = TQStringCreateWithCString("pdf", t_format) &&
                    TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_target), uindex_t(strlen(t_target)),
                                            kTQStringEncodingUTF8, false, t_path) &&
                    TQPrinterCreateForFormat(t_format, t_path, nullptr, this, m_job_printer);
        if (t_format != nullptr)
            TQValueRelease(t_format);
        if (t_path != nullptr)
            TQValueRelease(t_path);
        if (!t_ok)
        {
            m_job_printer = nullptr;
            dropSpool();
            return kTQPrinterResultDeviceError;
        }
        // If this fails, the inner printer stays until releaseDevice, the next job or doFinalize
        // deletes it.
        return m_job_printer->createDevice(p_title, r_device);
    }

    TQPrinterResult releaseDevice(TQPrinterDevice *p_device) override
    {
        if (m_job_printer == nullptr)
        {
            delete p_device;
            return kTQPrinterResultDeviceError;
        }
        TQPrinterResult t_result = m_job_printer->releaseDevice(p_device);
        delete m_job_printer;
        m_job_printer = nullptr;
        // A job that could not be finished is not spooled, and fails.
        if (t_result != kTQPrinterResultSuccess)
        {
            dropSpool();
            return t_result == kTQPrinterResultCancel ? kTQPrinterResultCancel : kTQPrinterResultDeviceError;
        }
        if (m_output_kind == kTQPrinterOutputDevice && m_spool != nullptr)
        {
            char *t_command = TQLinuxPrinterMakeSpoolCommand(*this, m_name, m_spool);
            // A failed command is reported to the script, yet the job still answers success
            // because its pages were written.
            if (t_command == nullptr || !RunShell(t_command, nullptr))
                TQScriptGetOutcomeSeam().add_error(kTQExecErrorPrintSpoolerFailed, 0, 0);
            free(t_command);
        }
        // A print command may leave a program running that still reads the file, so removal waits
        // for the next createDevice or doFinalize.
        if (m_print_command == nullptr)
            dropSpool();
        return kTQPrinterResultSuccess;
    }

private:
    bool makeSpool()
    {
        const char *t_folder = getenv("TMPDIR");
        std::string t_template = std::string(t_folder != nullptr && *t_folder != '\0' ? t_folder : "/tmp") +
                                 "/runvane-print-XXXXXX";
        // mkstemp writes the chosen name over the X's, so it needs a text it can change; malloc'd,
        // it then becomes m_spool.
        char *t_path = strdup(t_template.c_str());
        if (t_path == nullptr)
            return false;
        // mkstemp makes the file for this job alone, readable by its owner.
        int t_file = mkstemp(t_path);
        if (t_file < 0)
        {
            free(t_path);
            return false;
        }
        // The descriptor is not needed: the inner printer is given the path, and the empty file
        // keeps the name taken meanwhile.
        close(t_file);
        m_spool = t_path;
        return true;
    }

    // Does nothing when there is no spool file, so error paths can call it freely.
    void dropSpool()
    {
        if (m_spool != nullptr)
            unlink(m_spool);
        free(m_spool);
        m_spool = nullptr;
    }

    // Null when no destination is known; lp then runs without -d.
    char *m_name = nullptr;
    // The temporary file, null when the job writes to the user's own path.
    char *m_spool = nullptr;
    TQPrinter *m_job_printer = nullptr;
};

}  // namespace

char *TQLinuxPrinterMakeSpoolCommand(const TQPrinter &printer, const char *destination, const char *file)
{
    std::string t_file = Quoted(file);
    std::string t_line;
    if (printer.m_print_command != nullptr)
    {
        t_line = printer.m_print_command;
        // The command is shell text and is used as it stands. The quotes come with the file, so %s
        // belongs outside quotes: "view %s" becomes "view '/tmp/a'". Without a %s the file is not
        // named at all.
        size_t t_at = t_line.find("%s");
        if (t_at != std::string::npos)
            t_line.replace(t_at, 2, t_file);
    }
    else
    {
        // Destination lab, 2 copies and file /tmp/a, the rest at 0 or false, give lp -d 'lab' -n 2
        // '/tmp/a' and a newline.
        t_line = "lp";
        if (destination != nullptr && *destination != '\0')
            t_line += " -d " + Quoted(destination);
        if (printer.m_copies > 1)
            t_line += " -n " + std::to_string(printer.m_copies);
        if (printer.m_orientation != 0)
            t_line += " -o landscape";
        if (printer.m_collate)
            t_line += " -o collate=true";
        if (printer.m_duplex == 1)
            t_line += " -o sides=two-sided-short-edge";
        else if (printer.m_duplex == 2)
            t_line += " -o sides=two-sided-long-edge";
        t_line += " " + t_file + "\n";
    }
    return strdup(t_line.c_str());
}

TQPrinter *TQLinuxPrinterCreate()
{
    TQLinuxPrinter *t_printer = new (std::nothrow) TQLinuxPrinter;
    if (t_printer != nullptr)
        t_printer->initialize();
    return t_printer;
}
