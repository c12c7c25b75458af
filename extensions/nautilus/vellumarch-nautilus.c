/* Nautilus extension: one context-menu item, on selected items and on a folder's background,
 * that shows them in Vellumarch. It only builds a "vellumarch://open" URL and asks the desktop
 * to open it; the application does the rest. It runs inside Nautilus, so it keeps no state,
 * starts no threads and checks every pointer it is handed: a fault here takes Nautilus down. */

#include <gio/gio.h>
#include <nautilus-extension.h>
#include <string.h>

#include "vellumarch-open-url.h"

#define VELLUMARCH_TYPE_MENU_PROVIDER (vellumarch_menu_provider_get_type ())
G_DECLARE_FINAL_TYPE (VellumarchMenuProvider, vellumarch_menu_provider, VELLUMARCH, MENU_PROVIDER, GObject)

struct _VellumarchMenuProvider
{
  GObject parent_instance;
};

static void vellumarch_menu_provider_iface_init (NautilusMenuProviderInterface *iface);

G_DEFINE_DYNAMIC_TYPE_EXTENDED (VellumarchMenuProvider, vellumarch_menu_provider, G_TYPE_OBJECT, G_TYPE_FLAG_FINAL,
                                G_IMPLEMENT_INTERFACE_DYNAMIC (NAUTILUS_TYPE_MENU_PROVIDER,
                                                               vellumarch_menu_provider_iface_init))

/* Nautilus turns each item into an action named after the item and asks for the file items and
 * the background items together: the two need different names, or one replaces the other. */
#define OPEN_SELECTION_ITEM_NAME "VellumarchMenuProvider::OpenSelection"
#define OPEN_FOLDER_ITEM_NAME "VellumarchMenuProvider::OpenFolder"
#define OPEN_URL_KEY "vellumarch-open-url"

/* The item's title by language, the text of "finder.openInVellumarch". English is the fallback. */
static const struct
{
  const char *language;
  const char *text;
} open_item_titles[] = {
  { "en", "Open in Vellumarch" },
  { "ja", "Vellumarch で開く" },
};

static gboolean
language_matches (const char *locale_name, const char *language)
{
  gsize length = strlen (language);

  if (strncmp (locale_name, language, length) != 0)
    return FALSE;
  return locale_name[length] == '\0' || locale_name[length] == '_' || locale_name[length] == '.'
         || locale_name[length] == '@';
}

static const char *
open_item_title (void)
{
  const char *const *names = g_get_language_names ();
  gsize i;

  for (; names != NULL && *names != NULL; names++)
    {
      for (i = 0; i < G_N_ELEMENTS (open_item_titles); i++)
        {
          if (language_matches (*names, open_item_titles[i].language))
            return open_item_titles[i].text;
        }
    }
  return open_item_titles[0].text;
}

/* The item's local file-system path, or NULL for items that have none (remote locations,
 * the Trash, search or recent views). */
static char *
local_path (gpointer data)
{
  GFile *location;
  char *path;

  if (data == NULL || !NAUTILUS_IS_FILE_INFO (data))
    return NULL;
  location = nautilus_file_info_get_location (NAUTILUS_FILE_INFO (data));
  if (location == NULL)
    return NULL;
  path = g_file_get_path (location);
  g_object_unref (location);
  return path;
}

static void
open_in_vellumarch (NautilusMenuItem *item, gpointer user_data)
{
  const char *url;
  GError *error = NULL;

  (void) user_data;
  if (item == NULL)
    return;
  url = g_object_get_data (G_OBJECT (item), OPEN_URL_KEY);
  if (url == NULL)
    return;
  /* Nothing is shown when the desktop cannot open it: there is no one to tell. */
  if (!g_app_info_launch_default_for_uri (url, NULL, &error))
    g_clear_error (&error);
}

/* One item for the paths (a NULL-terminated array), or no list when none is left. */
static GList *
items_for_paths (const char *item_name, GPtrArray *paths)
{
  NautilusMenuItem *item;
  char *url;

  url = vellumarch_open_url_new ((const char *const *) paths->pdata);
  if (url == NULL)
    return NULL;
  item = nautilus_menu_item_new (item_name, open_item_title (), NULL, NULL);
  if (item == NULL)
    {
      g_free (url);
      return NULL;
    }
  g_object_set_data_full (G_OBJECT (item), OPEN_URL_KEY, url, g_free);
  g_signal_connect (item, "activate", G_CALLBACK (open_in_vellumarch), NULL);
  return g_list_append (NULL, item);
}

static GPtrArray *
new_path_list (void)
{
  return g_ptr_array_new_with_free_func (g_free);
}

static void
append_local_path (GPtrArray *paths, gpointer info)
{
  char *path = local_path (info);

  if (path != NULL)
    g_ptr_array_add (paths, path);
}

static GList *
items_and_free (const char *item_name, GPtrArray *paths)
{
  GList *items;

  g_ptr_array_add (paths, NULL);
  items = items_for_paths (item_name, paths);
  g_ptr_array_unref (paths);
  return items;
}

static GList *
vellumarch_menu_provider_get_file_items (NautilusMenuProvider *provider, GList *files)
{
  GPtrArray *paths = new_path_list ();
  GList *file;

  (void) provider;
  for (file = files; file != NULL; file = file->next)
    append_local_path (paths, file->data);
  return items_and_free (OPEN_SELECTION_ITEM_NAME, paths);
}

static GList *
vellumarch_menu_provider_get_background_items (NautilusMenuProvider *provider, NautilusFileInfo *current_folder)
{
  GPtrArray *paths = new_path_list ();

  (void) provider;
  append_local_path (paths, current_folder);
  return items_and_free (OPEN_FOLDER_ITEM_NAME, paths);
}

static void
vellumarch_menu_provider_iface_init (NautilusMenuProviderInterface *iface)
{
  iface->get_file_items = vellumarch_menu_provider_get_file_items;
  iface->get_background_items = vellumarch_menu_provider_get_background_items;
}

static void
vellumarch_menu_provider_init (VellumarchMenuProvider *self)
{
  (void) self;
}

static void
vellumarch_menu_provider_class_init (VellumarchMenuProviderClass *klass)
{
  (void) klass;
}

static void
vellumarch_menu_provider_class_finalize (VellumarchMenuProviderClass *klass)
{
  (void) klass;
}

/* The entry points Nautilus looks up in every module it loads. */

G_MODULE_EXPORT void
nautilus_module_initialize (GTypeModule *module)
{
  if (module == NULL)
    return;
  vellumarch_menu_provider_register_type (module);
}

G_MODULE_EXPORT void
nautilus_module_shutdown (void)
{
}

G_MODULE_EXPORT void
nautilus_module_list_types (const GType **types, int *num_types)
{
  static GType listed[1];

  if (types == NULL || num_types == NULL)
    return;
  listed[0] = VELLUMARCH_TYPE_MENU_PROVIDER;
  *types = listed;
  *num_types = G_N_ELEMENTS (listed);
}
