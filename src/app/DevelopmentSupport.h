#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QAbstractButton;
class QWidget;

// The optional link to the developers' support page, offered in the Help menu, the About window
// and the window's title area while the "showDevelopmentSupport" setting is on and the project
// has published the page (until then its address is reserved, leads nowhere, and nothing offers
// it). The page is opened by the desktop's default handler for web addresses. Main thread.
class DevelopmentSupport : public QObject
{
    Q_OBJECT
public:
    static DevelopmentSupport &shared();

    // Opens the URL; false when the desktop could not.
    std::function<bool(const QUrl &)> openURL;
    // Tells that the page could not be opened.
    std::function<void()> presentFailure;

    // The page in the run's language: "ja" for Japanese, "en" otherwise.
    static QUrl supportURL(const QString &language);
    // Whether the entry points offer the page: it is published and the setting is on.
    bool isOffered() const;
    // Whether the page exists; false until the project publishes it. Tests turn it on.
    void setPagePublished(bool published) { m_pagePublished = published; }

    // Opens the page; nothing while it is not offered (a leftover item may still send it).
    void open();
    // The support button: plain (About window) or the small titlebar form with the heart.
    QAbstractButton *makeButton(bool forSidebar, QWidget *parent = nullptr);
    // Puts back the desktop's opener and the standard alert.
    void reset();

private:
    DevelopmentSupport();

    bool m_pagePublished = false;
};
