#pragma once

#include "tags/TagColor.h"

#include <QIcon>

// Icons tinted with a tag colour. Both return the very icon they were given when there is
// nothing to tint, so callers can tell "unchanged" from "tinted" by the icon's cache key.

// The icon tinted with the first colour of colors; the icon itself for an empty list or when the
// first colour is None. Later colours never tint.
QIcon iconTintedForTagColors(const QIcon &icon, const TagColorList &colors);

// A new icon drawn on demand: the icon, then the colour at alpha 0.35 over its painted pixels
// only (the transparent parts stay clear). The icon itself for None.
QIcon iconTintedWithTagColor(const QIcon &icon, TagColor color);
