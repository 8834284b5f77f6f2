/* Another program for the drag-and-drop tests, written with GTK 2: a window
 * at the place given (x y) that offers "peer text" when dragged from and
 * prints what is dropped on it ("received <action> <text>"). It prints
 * "ready" once its window is mapped, "over <action>" when a drag first
 * reaches it, and "ended <action>" after a drag from it.
 * Test code. */
#include <gtk/gtk.h>

#include <stdio.h>
#include <stdlib.h>

static const GtkTargetEntry kTargets[] = {
    {(gchar *)"UTF8_STRING", 0, 0},
    {(gchar *)"text/plain;charset=utf-8", 0, 0},
    {(gchar *)"text/plain", 0, 0},
};

static const char *ActionName(GdkDragAction action)
{
    switch (action)
    {
    case GDK_ACTION_COPY:
        return "copy";
    case GDK_ACTION_MOVE:
        return "move";
    case GDK_ACTION_LINK:
        return "link";
    default:
        return "none";
    }
}

static void DataGet(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info, guint time,
                    gpointer user)
{
    (void)widget, (void)context, (void)info, (void)time, (void)user;
    gtk_selection_data_set_text(data, "peer text", -1);
}

static void DataReceived(GtkWidget *widget, GdkDragContext *context, gint x, gint y, GtkSelectionData *data,
                         guint info, guint time, gpointer user)
{
    (void)widget, (void)x, (void)y, (void)info, (void)time, (void)user;
    guchar *text = gtk_selection_data_get_text(data);
    printf("received %s %s\n", ActionName(context->action), text != NULL ? (const char *)text : "");
    fflush(stdout);
    g_free(text);
}

static void DragEnd(GtkWidget *widget, GdkDragContext *context, gpointer user)
{
    (void)widget, (void)user;
    printf("ended %s\n", ActionName(context->action));
    fflush(stdout);
}

/* Takes what the source proposes, and says so once per drag after telling
 * it: the source has the answer before anyone reads the line. */
static gboolean Motion(GtkWidget *widget, GdkDragContext *context, gint x, gint y, guint time, gpointer user)
{
    (void)widget, (void)x, (void)y, (void)user;
    gdk_drag_status(context, context->suggested_action, time);
    if (g_object_get_data(G_OBJECT(context), "told") == NULL)
    {
        g_object_set_data(G_OBJECT(context), "told", context);
        printf("over %s\n", ActionName(context->suggested_action));
        fflush(stdout);
    }
    return TRUE;
}

static gboolean Mapped(GtkWidget *widget, GdkEvent *event, gpointer user)
{
    (void)widget, (void)event, (void)user;
    printf("ready\n");
    fflush(stdout);
    return FALSE;
}

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), argc > 2 ? atoi(argv[1]) : 0, argc > 2 ? atoi(argv[2]) : 0);
    GtkWidget *box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, kTargets, 3, GDK_ACTION_COPY | GDK_ACTION_MOVE);
    gtk_drag_dest_set(box, GTK_DEST_DEFAULT_DROP | GTK_DEST_DEFAULT_HIGHLIGHT, kTargets, 3, GDK_ACTION_COPY | GDK_ACTION_MOVE);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(DataGet), NULL);
    g_signal_connect(box, "drag-data-received", G_CALLBACK(DataReceived), NULL);
    g_signal_connect(box, "drag-end", G_CALLBACK(DragEnd), NULL);
    g_signal_connect(box, "drag-motion", G_CALLBACK(Motion), NULL);
    g_signal_connect(window, "map-event", G_CALLBACK(Mapped), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
