#include "vellumarch-open-url.h"

char *
vellumarch_open_url_new (const char *const *paths)
{
  GString *url;
  gsize i;

  if (paths == NULL || paths[0] == NULL)
    return NULL;

  url = g_string_new ("vellumarch://open?");
  for (i = 0; paths[i] != NULL; i++)
    {
      char *value = g_uri_escape_string (paths[i], "/", FALSE);

      if (value == NULL)
        {
          g_string_free (url, TRUE);
          return NULL;
        }
      if (i > 0)
        g_string_append_c (url, '&');
      g_string_append (url, "path=");
      g_string_append (url, value);
      g_free (value);
    }
  return g_string_free (url, FALSE);
}
