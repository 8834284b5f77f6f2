/* A stand-in for the sound daemon's client library, built only for the tests
 * and found through LD_LIBRARY_PATH: a play stream is a connection to the
 * test daemon on the Unix socket named by RUNVANE_TEST_ESD_SOCKET, opened with
 * the format and the rate (two 32-bit words in host order). */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static int Connect(void)
{
    const char *path = getenv("RUNVANE_TEST_ESD_SOCKET");
    struct sockaddr_un address;
    if (path == NULL || strlen(path) >= sizeof address.sun_path)
        return -1;
    int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0)
        return -1;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, path);
    if (connect(descriptor, (struct sockaddr *)&address, sizeof address) != 0)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int esd_open_sound(const char *host)
{
    (void)host;
    return Connect();
}

int esd_play_stream(int format, int rate, const char *host, const char *name)
{
    (void)host;
    (void)name;
    int descriptor = Connect();
    if (descriptor < 0)
        return -1;
    int32_t header[2] = {format, rate};
    if (write(descriptor, header, sizeof header) != (ssize_t)sizeof header)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int esd_close(int descriptor)
{
    return close(descriptor);
}
