#pragma once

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
    // folder (true for none).
    static QList<QUrl> uniqueStandardized(const QList<QUrl> &urls, bool *inOneFolder = nullptr);
    // The standardised folder that holds url.
    static QUrl folderOf(const QUrl &url);
    // The standardised path bytes: the key by which two URLs are the same place.
    static QByteArray pathKey(const QUrl &url);
    static bool samePlace(const QUrl &a, const QUrl &b) { return pathKey(a) == pathKey(b); }
    // Whether every URL is among the model's selected items.
    static bool areSelected(const BrowserViewModel &model, const QList<QUrl> &urls);
    // Whether every URL is among the model's listed items.
    static bool areListed(const BrowserViewModel &model, const QList<QUrl> &urls);
};
