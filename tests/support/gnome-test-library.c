/* A stand-in for GnomeVFS and libgnome, built only for the tests (once under
 * each library's file name) and found through LD_LIBRARY_PATH. Each launch
 * appends a line to the file named by RUNVANE_TEST_GNOME_LOG. GnomeVFS stays
 * uninitialised while RUNVANE_TEST_GNOME_VFS_OFF is set; a URL holding
 * "refuse" is refused with an error; a document whose name ends in ".none"
 * has no application. */

#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct TestApplication
{
    char *mime_type;
};

static int s_initialised;

static void Log(const char *word, const char *first, const char *second)
{
    const char *path = getenv("RUNVANE_TEST_GNOME_LOG");
    FILE *file = path != NULL ? fopen(path, "a") : NULL;
    if (file == NULL)
        return;
    fprintf(file, "%s %s%s%s\n", word, first, second != NULL ? " " : "", second != NULL ? second : "");
    fclose(file);
}

gboolean gnome_vfs_init(void)
{
    s_initialised = getenv("RUNVANE_TEST_GNOME_VFS_OFF") == NULL;
    return s_initialised;
}

gboolean gnome_vfs_initialized(void)
{
    return s_initialised;
}

const char *gnome_vfs_get_mime_type_for_name(const char *name)
{
    size_t length = strlen(name);
    return length > 4 && strcmp(name + length - 4, ".txt") == 0 ? "text/plain" : "application/octet-stream";
}

struct TestApplication *gnome_vfs_mime_get_default_application_for_uri(const char *uri, const char *mime_type)
{
    size_t length = strlen(uri);
    if (length > 5 && strcmp(uri + length - 5, ".none") == 0)
        return NULL;
    struct TestApplication *application = malloc(sizeof *application);
    if (application != NULL)
        application->mime_type = strdup(mime_type);
    return application;
}

int gnome_vfs_mime_application_launch(struct TestApplication *application, GList *uris)
{
    for (GList *each = uris; each != NULL; each = each->next)
        Log("launch", application->mime_type, each->data);
    return 0;
}

void gnome_vfs_mime_application_free(struct TestApplication *application)
{
    if (application == NULL)
        return;
    free(application->mime_type);
    free(application);
}

gboolean gnome_url_show(const char *url, GError **r_error)
{
    if (strstr(url, "refuse") != NULL)
    {
        g_set_error_literal(r_error, g_quark_from_static_string("gnome-test"), 1, "There was an error showing the URL");
        return FALSE;
    }
    Log("url", url, NULL);
    return TRUE;
}
