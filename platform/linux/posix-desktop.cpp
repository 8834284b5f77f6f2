// Serial devices and opening documents and URLs with the desktop's opener.

#include "platform/linux/posix-processes.h"
#include "engine/exec/global-settings.h"
#include "platform/linux/posix-system.h"

#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "platform/linux/posix-file-handle.h"
// Last: its X11 macros would change the meaning of the headers above.
#include "platform/linux/glib-loader.h"
#include "platform/linux/desktop-libraries.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

namespace
{

struct BaudRate
{
    long rate;
    speed_t speed;
};

const BaudRate kBaudRates[] = {
    {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},       {2400, B2400},
    {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
    {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// One "name=value" setting of the serial control string applied to the
// attributes. A name matches the first keyword it begins (so "b" is baud).
void ApplySetting(struct termios &x_attributes, const char *name, size_t name_length, const char *value)
{
    static const char *const kKeywords[] = {"baud", "parity", "data", "stop"};
    int t_keyword = -1;
    for (int i = 0; i < 4 && t_keyword < 0; i++)
        if (name_length <= strlen(kKeywords[i]) && strncasecmp(name, kKeywords[i], name_length) == 0)
            t_keyword = i;
    switch (t_keyword)
    {
    case 0:
    {
        long t_rate = strtol(value, nullptr, 10);
        speed_t t_speed = B9600;
        for (const BaudRate &t_entry : kBaudRates)
            if (t_entry.rate == t_rate)
                t_speed = t_entry.speed;
        cfsetispeed(&x_attributes, t_speed);
        cfsetospeed(&x_attributes, t_speed);
        break;
    }
    case 1:
        switch (value[0])
        {
        case 'N':
        case 'n':
            x_attributes.c_cflag &= ~tcflag_t(PARENB | PARODD);
            break;
        case 'O':
        case 'o':
            x_attributes.c_cflag |= PARENB | PARODD;
            break;
        case 'E':
        case 'e':
            x_attributes.c_cflag |= PARENB;
            break;
        default:
            break;
        }
        break;
    case 2:
    {
        long t_bits = strtol(value, nullptr, 10);
        tcflag_t t_size = t_bits == 6 ? CS6 : t_bits == 7 ? CS7 : t_bits == 8 ? CS8 : 0;
        if (t_size != 0)
            x_attributes.c_cflag = (x_attributes.c_cflag & ~tcflag_t(CSIZE)) | t_size;
        break;
    }
    case 3:
    {
        long t_stop = strtol(value, nullptr, 10);
        if (t_stop == 1)
            x_attributes.c_cflag &= ~tcflag_t(CSTOPB);
        else if (t_stop == 2)
            x_attributes.c_cflag |= CSTOPB;
        break;
    }
    default:
        break;
    }
}

}  // namespace

void TQPosixSerialAttributes(const char *settings, struct termios &x_attributes)
{
    // Eight data bits; the receiver stays on and modem lines are ignored, or
    // the device could never be read.
    x_attributes.c_cflag = CS8 | CREAD | CLOCAL;
    cfsetispeed(&x_attributes, B9600);
    cfsetospeed(&x_attributes, B9600);
    if (settings == nullptr)
        return;
    std::string t_copy(settings);
    char *t_piece = t_copy.data();
    for (;;)
    {
        char *t_space = strchr(t_piece, ' ');
        if (t_space != nullptr)
            *t_space = '\0';
        char *t_equals = strchr(t_piece, '=');
        if (t_equals != nullptr)
            ApplySetting(x_attributes, t_piece, size_t(t_equals - t_piece), t_equals + 1);
        if (t_space == nullptr)
            break;
        t_piece = t_space + 1;
    }
}

namespace
{

void ApplySerialSettings(int descriptor)
{
    struct termios t_attributes;
    if (tcgetattr(descriptor, &t_attributes) != 0)
        return;
    char *t_settings = nullptr;
    uindex_t t_length = 0;
    if (g_serialcontrolstring == nullptr || !TQStringConvertToSysString(g_serialcontrolstring, t_settings, t_length))
        t_settings = nullptr;
    TQPosixSerialAttributes(t_settings, t_attributes);
    TQMemoryDeallocate(t_settings);
    (void)tcsetattr(descriptor, TCSANOW, &t_attributes);
}

// The full path of a program on the PATH, empty when there is none.
std::string FindOnPath(const char *program)
{
    const char *t_path = getenv("PATH");
    if (t_path == nullptr)
        return std::string();
    const char *t_start = t_path;
    for (;;)
    {
        const char *t_end = strchr(t_start, ':');
        size_t t_length = t_end != nullptr ? size_t(t_end - t_start) : strlen(t_start);
        char t_candidate[4096];
        int t_written = t_length == 0 ? snprintf(t_candidate, sizeof(t_candidate), "./%s", program)
                                      : snprintf(t_candidate, sizeof(t_candidate), "%.*s/%s", int(t_length), t_start, program);
        if (t_written > 0 && size_t(t_written) < sizeof(t_candidate) && access(t_candidate, X_OK) == 0)
            return std::string(t_candidate);
        if (t_end == nullptr)
            return std::string();
        t_start = t_end + 1;
    }
}

bool EnvironmentSet(const char *name)
{
    const char *t_value = getenv(name);
    return t_value != nullptr && *t_value != '\0';
}

void SetResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);
}

// The desktop's opener, the target as its one argument (never shell text).
void DesktopOpen(TQSystemInterface &system, TQStringRef target)
{
    std::string t_opener;
    const char *t_extra = nullptr;
    if (!(t_opener = FindOnPath("xdg-open")).empty())
        ;
    else if (EnvironmentSet("GNOME_DESKTOP_SESSION_ID") && !(t_opener = FindOnPath("gnome-open")).empty())
        ;
    else if (EnvironmentSet("KDE_FULL_SESSION"))
    {
        if ((t_opener = FindOnPath("kde-open")).empty() && !(t_opener = FindOnPath("kfmclient")).empty())
            t_extra = "exec";
    }
    if (t_opener.empty())
    {
        SetResult("not supported");
        return;
    }

    char *t_target = nullptr;
    uindex_t t_length;
    if (!TQStringConvertToSysString(target, t_target, t_length))
        return;
    char t_exec[] = "exec";
    char *t_words[4] = {t_opener.data(), nullptr, nullptr, nullptr};
    int t_count = 1;
    if (t_extra != nullptr)
        t_words[t_count++] = t_exec;
    t_words[t_count] = t_target;

    TQNameRef t_name = nullptr;
    if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_opener.data()), uindex_t(t_opener.size()), t_name))
    {
        if (!TQPosixStartChild(system, t_name, t_words, 1))
            SetResult("can't open process");
        TQValueRelease(t_name);
    }
    TQMemoryDeallocate(t_target);
}

}  // namespace

bool TQPosixGnomeAvailable()
{
    return g_desktop_features.gnome && g_gnome_vfs.gnome_url_show != nullptr;
}

TQFileHandle *TQPosixSystemInterface::openDevice(TQStringRef path, uint32_t mode)
{
    char *t_path = nullptr;
    uindex_t t_length;
    if (!TQStringConvertToSysString(path, t_path, t_length))
        return nullptr;
    FILE *t_stream;
    if (mode == kTQSystemOpenModeRead)
        t_stream = fopen(t_path, "r");
    else
    {
        const char *t_mode = TQPosixOpenModeString(mode);
        t_stream = t_mode != nullptr ? fopen(t_path, t_mode) : nullptr;
        if (t_stream == nullptr && (t_mode == nullptr || errno == ENOENT))
            t_stream = fopen(t_path, "w+");
    }
    TQMemoryDeallocate(t_path);
    if (t_stream == nullptr)
        return nullptr;
    setvbuf(t_stream, nullptr, _IONBF, 0);
    // Reads poll: a device with nothing to give must not hold the engine past
    // a read's time limit (writes wait for room themselves).
    int t_flags = fcntl(fileno(t_stream), F_GETFL);
    if (t_flags != -1)
        (void)fcntl(fileno(t_stream), F_SETFL, t_flags | O_NONBLOCK);
    ApplySerialSettings(fileno(t_stream));
    TQFileHandle *t_handle = new (std::nothrow) TQSystemFileHandle(t_stream);
    if (t_handle == nullptr)
        fclose(t_stream);
    return t_handle;
}

void TQPosixSystemInterface::launchUrl(TQStringRef url)
{
    if (!TQPosixGnomeAvailable())
        return DesktopOpen(*this, url);
    char *t_url = nullptr;
    uindex_t t_length;
    if (!TQStringConvertToSysString(url, t_url, t_length))
        return;
    GError *t_error = nullptr;
    if (!g_gnome_vfs.gnome_url_show(t_url, &t_error))
    {
        // GNOME's own words say why; a refusal without them still shows.
        SetResult(t_error != nullptr && t_error->message != nullptr ? t_error->message : "can't show url");
        if (t_error != nullptr)
            g_glib.g_error_free(t_error);
    }
    TQMemoryDeallocate(t_url);
}

void TQPosixSystemInterface::launchDocument(TQStringRef path)
{
    if (!TQPosixGnomeAvailable())
        return DesktopOpen(*this, path);
    if (!g_desktop_features.gnome_vfs || !g_gnome_vfs.gnome_vfs_initialized())
        return SetResult("not supported");
    char *t_path = nullptr;
    uindex_t t_length;
    if (!TQStringConvertToSysString(path, t_path, t_length))
        return;
    const char *t_type = g_gnome_vfs.gnome_vfs_get_mime_type_for_name(t_path);
    TQGnomeVfsMimeApplication *t_application =
        g_gnome_vfs.gnome_vfs_mime_get_default_application_for_uri(t_path, t_type);
    // No application for the document: nothing opens it.
    if (t_application != nullptr)
    {
        GList t_uris{t_path, nullptr, nullptr};
        (void)g_gnome_vfs.gnome_vfs_mime_application_launch(t_application, &t_uris);
        g_gnome_vfs.gnome_vfs_mime_application_free(t_application);
    }
    TQMemoryDeallocate(t_path);
}
