#pragma once

#include "app/BuildInfo.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QVBoxLayout;
class QWidget;

// The About window: the application's icon, name, version and rights notice and, while the
// "showDevelopmentSupport" setting is on, a note with the support button. Made once and kept;
// closing it only hides it. It follows the setting while it exists, keeping its top edge where
// it is when it grows or shrinks.
class AboutWindowController : public QObject
{
    Q_OBJECT
public:
    static constexpr int width = 360;

    explicit AboutWindowController(const BuildInfo &info = BuildInfo::current(), QObject *parent = nullptr);
    ~AboutWindowController() override;

    QWidget *window() const { return m_window.get(); }
    QWidget *supportSection() const { return m_supportStack; }
    // Shows the window in front and gives it the focus.
    void showWindow();
    // Adds or removes the support section for the setting and fits the window to its content.
    void updateSupportVisibility();

    static QString applicationName(const BuildInfo &info);

private:
    std::unique_ptr<QWidget> m_window;
    QWidget *m_stackHost = nullptr;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_supportStack = nullptr;
};
