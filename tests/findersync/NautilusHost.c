#include "NautilusHost.h"

#include <gio/gio.h>
#include <gmodule.h>
#include <nautilus-extension.h>

/* A file info that knows only its location, which is all the extension asks for. */

#define TEST_TYPE_FILE_INFO (test_file_info_get_type ())
G_DECLARE_FINAL_TYPE (TestFileInfo, test_file_info, TEST, FILE_INFO, GObject)

struct _TestFileInfo
{
  GObject parent_instance;
  GFile *location;
};

static GFile *
test_file_info_get_location (NautilusFileInfo *info)
{
  return g_object_ref (TEST_FILE_INFO (info)->location);
}

static void
test_file_info_iface_init (NautilusFileInfoInterface *iface)
{
  iface->get_location = test_file_info_get_location;
}

G_DEFINE_TYPE_WITH_CODE (TestFileInfo, test_file_info, G_TYPE_OBJECT,
                         G_IMPLEMENT_INTERFACE (NAUTILUS_TYPE_FILE_INFO, test_file_info_iface_init))

static void
test_file_info_finalize (GObject *object)
{
  g_clear_object (&TEST_FILE_INFO (object)->location);
  G_OBJECT_CLASS (test_file_info_parent_class)->finalize (object);
}

static void
test_file_info_class_init (TestFileInfoClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = test_file_info_finalize;
}

static void
test_file_info_init (TestFileInfo *self)
{
  (void) self;
}

static TestFileInfo *
test_file_info_new (const char *uri)
{
  TestFileInfo *info = g_object_new (TEST_TYPE_FILE_INFO, NULL);
  info->location = g_file_new_for_uri (uri);
  return info;
}

/* The module loader: what Nautilus's own type module does on use. */

#define TEST_TYPE_MODULE (test_module_get_type ())
G_DECLARE_FINAL_TYPE (TestModule, test_module, TEST, MODULE, GTypeModule)

struct _TestModule
{
  GTypeModule parent_instance;
  char *path;
  GModule *library;
  void (*shutdown) (void);
  const GType *types;
  int type_count;
  char *error;
};

G_DEFINE_TYPE (TestModule, test_module, G_TYPE_TYPE_MODULE)

static gboolean
test_module_load (GTypeModule *type_module)
{
  TestModule *module = TEST_MODULE (type_module);
  void (*initialize) (GTypeModule *) = NULL;
  void (*list_types) (const GType **, int *) = NULL;

  module->library = g_module_open (module->path, G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL);
  if (module->library == NULL)
    {
      module->error = g_strdup (g_module_error ());
      return FALSE;
    }
  if (!g_module_symbol (module->library, "nautilus_module_initialize", (gpointer *) &initialize)
      || !g_module_symbol (module->library, "nautilus_module_shutdown", (gpointer *) &module->shutdown)
      || !g_module_symbol (module->library, "nautilus_module_list_types", (gpointer *) &list_types))
    {
      module->error = g_strdup (g_module_error ());
      g_module_close (module->library);
      module->library = NULL;
      return FALSE;
    }
  initialize (type_module);
  list_types (&module->types, &module->type_count);
  return TRUE;
}

static void
test_module_unload (GTypeModule *type_module)
{
  TestModule *module = TEST_MODULE (type_module);

  if (module->shutdown != NULL)
    module->shutdown ();
  /* Like Nautilus, the library stays mapped: its types remain registered. */
}

static void
test_module_class_init (TestModuleClass *klass)
{
  G_TYPE_MODULE_CLASS (klass)->load = test_module_load;
  G_TYPE_MODULE_CLASS (klass)->unload = test_module_unload;
}

static void
test_module_init (TestModule *self)
{
  (void) self;
}

/* Nautilus loads each module once for the life of the process, and a module registers its types
 * only then: a second type module over the same library would register them again, which GLib
 * refuses. The loaded modules are kept by path, and every later request reuses its module. */
static GHashTable *loaded_modules;

static TestModule *
loaded_module (const char *module_path, char **error)
{
  TestModule *module;

  if (loaded_modules == NULL)
    loaded_modules = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  module = g_hash_table_lookup (loaded_modules, module_path);
  if (module != NULL)
    return module;
  module = g_object_new (TEST_TYPE_MODULE, NULL);
  module->path = g_strdup (module_path);
  g_type_module_set_name (G_TYPE_MODULE (module), module_path);
  if (!g_type_module_use (G_TYPE_MODULE (module)))
    {
      *error = g_strdup (module->error != NULL ? module->error : "the module did not load");
      return NULL;
    }
  g_hash_table_insert (loaded_modules, g_strdup (module_path), module);
  return module;
}

void *
nautilus_host_load_provider (const char *module_path, char **error)
{
  TestModule *module = loaded_module (module_path, error);
  int i;

  if (module == NULL)
    return NULL;
  for (i = 0; i < module->type_count; i++)
    {
      if (g_type_is_a (module->types[i], NAUTILUS_TYPE_MENU_PROVIDER))
        return g_object_new (module->types[i], NULL);
    }
  *error = g_strdup ("the module lists no menu provider");
  return NULL;
}

void
nautilus_host_free_provider (void *provider)
{
  if (provider != NULL)
    g_object_unref (provider);
}

struct NautilusHostMenu
{
  GList *items;
};

static NautilusHostMenu *
host_menu (GList *items)
{
  NautilusHostMenu *menu = g_new0 (NautilusHostMenu, 1);
  menu->items = items;
  return menu;
}

NautilusHostMenu *
nautilus_host_file_items (void *provider, const char *const *uris)
{
  GList *files = NULL;
  GList *items;

  for (; uris != NULL && *uris != NULL; uris++)
    files = g_list_append (files, test_file_info_new (*uris));
  items = nautilus_menu_provider_get_file_items (NAUTILUS_MENU_PROVIDER (provider), files);
  g_list_free_full (files, g_object_unref);
  return host_menu (items);
}

NautilusHostMenu *
nautilus_host_background_items (void *provider, const char *folder_uri)
{
  TestFileInfo *folder = test_file_info_new (folder_uri);
  GList *items = nautilus_menu_provider_get_background_items (NAUTILUS_MENU_PROVIDER (provider),
                                                              NAUTILUS_FILE_INFO (folder));
  g_object_unref (folder);
  return host_menu (items);
}

int
nautilus_host_menu_size (const NautilusHostMenu *menu)
{
  return (int) g_list_length (menu->items);
}

static char *
menu_item_property (const NautilusHostMenu *menu, int index, const char *property)
{
  GObject *item = g_list_nth_data (menu->items, (guint) index);
  char *value = NULL;

  if (item != NULL)
    g_object_get (item, property, &value, NULL);
  return value;
}

char *
nautilus_host_menu_label (const NautilusHostMenu *menu, int index)
{
  return menu_item_property (menu, index, "label");
}

char *
nautilus_host_menu_name (const NautilusHostMenu *menu, int index)
{
  return menu_item_property (menu, index, "name");
}

void
nautilus_host_menu_activate (const NautilusHostMenu *menu, int index)
{
  NautilusMenuItem *item = g_list_nth_data (menu->items, (guint) index);

  if (item != NULL)
    nautilus_menu_item_activate (item);
}

void
nautilus_host_menu_free (NautilusHostMenu *menu)
{
  if (menu == NULL)
    return;
  g_list_free_full (menu->items, g_object_unref);
  g_free (menu);
}

void
nautilus_host_free (void *memory)
{
  g_free (memory);
}
