#pragma once

// A stand-in for Nautilus's side of the extension interface, written in C so the test need not
// see GIO's headers next to Qt's. It loads a module the way Nautilus does and asks its menu
// provider for items over fake file infos.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct NautilusHostMenu NautilusHostMenu;

// Loads the module at path as Nautilus does (a type module whose loading calls
// nautilus_module_initialize, then nautilus_module_list_types), once per process as Nautilus
// does, and makes an object of its first listed type that is a menu provider. Returns NULL and a
// message (free with nautilus_host_free) when any step fails.
void *nautilus_host_load_provider(const char *module_path, char **error);
void nautilus_host_free_provider(void *provider);

// The provider's items for selected files given by URI (NULL-terminated), and for a folder's
// background.
NautilusHostMenu *nautilus_host_file_items(void *provider, const char *const *uris);
NautilusHostMenu *nautilus_host_background_items(void *provider, const char *folder_uri);

int nautilus_host_menu_size(const NautilusHostMenu *menu);
// The item's "label" and "name" properties, or NULL; free with nautilus_host_free.
char *nautilus_host_menu_label(const NautilusHostMenu *menu, int index);
char *nautilus_host_menu_name(const NautilusHostMenu *menu, int index);
void nautilus_host_menu_activate(const NautilusHostMenu *menu, int index);
void nautilus_host_menu_free(NautilusHostMenu *menu);

void nautilus_host_free(void *memory);

#ifdef __cplusplus
}
#endif
