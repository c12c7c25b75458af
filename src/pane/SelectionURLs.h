#pragma once

#include "platform/PathKeySet.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

class BrowserViewModel;

// URL arithmetic of the pane's selections. URLs are compared by their standardised path bytes,
// so names that are not valid UTF-8 stay apart.
class SelectionURLs
{
public:
    // Standardised, each once, in the order of first occurrence (so "the first" stays the
    // caller's first). inOneFolder, when given, tells whether they all lie directly in one
    // folder (true for none); keys, when given, receives their path keys.
    static QList<QUrl> uniqueStandardized(const QList<QUrl> &urls, bool *inOneFolder = nullptr,
                                          PathKeySet *keys = nullptr);
    // The standardised folder that holds url.
    static QUrl folderOf(const QUrl &url);
    // The standardised path bytes: the key by which two URLs are the same place.
    static QByteArray pathKey(const QUrl &url);
    static bool samePlace(const QUrl &a, const QUrl &b) { return pathKey(a) == pathKey(b); }
    // The path keys of urls, as a set.
    static PathKeySet pathKeys(const QList<QUrl> &urls);
    // Whether every URL is among the model's selected items.
    static bool areSelected(const BrowserViewModel &model, const QList<QUrl> &urls);
    static bool areSelected(const BrowserViewModel &model, const PathKeySet &keys);
    // Whether every URL is among the model's listed items.
    static bool areListed(const BrowserViewModel &model, const QList<QUrl> &urls);
    // The same by path keys, for a check made again and again.
    static bool areListed(const BrowserViewModel &model, const PathKeySet &keys);
};
