#pragma once

#include <glib.h>

G_BEGIN_DECLS

/* The URL that asks Vellumarch to show the given paths:
 * "vellumarch://open?path=<p1>&path=<p2>…", one "path" per entry in the order given, repeats
 * kept. Every byte outside the unreserved characters and "/" is percent-encoded, so "&", "=",
 * "+", "#", "%", "?" and bytes that are not UTF-8 reach the application unchanged.
 *
 * paths is a NULL-terminated array (NULL itself counts as empty). Returns a newly allocated
 * string to release with g_free, or NULL when there is no path. Depends on GLib alone, so it
 * can be tested without any file manager. */
char *vellumarch_open_url_new (const char *const *paths);

G_END_DECLS
