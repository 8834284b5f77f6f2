/* The baseline of the browser load benchmark: a plain WebKitGTK program
 * that loads the page named on its command line as many times as asked, one
 * load after the other, and prints each load's time from the request to
 * WebKit's load end, in nanoseconds, one line a load. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <webkit2/webkit2.h>

static const char *g_url;
static int g_left;
static gint64 g_started;

static void start_load(WebKitWebView *view)
{
    gchar *url = g_strdup_printf("%s?%d", g_url, g_left);
    g_started = g_get_monotonic_time();
    webkit_web_view_load_uri(view, url);
    g_free(url);
}

static void load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer data)
{
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    printf("%lld\n", (long long)(g_get_monotonic_time() - g_started) * 1000);
    fflush(stdout);
    if (--g_left > 0)
        start_load(view);
    else
        gtk_main_quit();
}

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: webkit-load-baseline URL COUNT\n");
        return 2;
    }
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    gtk_init(NULL, NULL);
    g_url = argv[1];
    g_left = atoi(argv[2]);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    WebKitWebView *view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webkit_web_context_new_ephemeral()));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), NULL);
    if (g_left > 0)
        start_load(view);
    gtk_main();
    return 0;
}
