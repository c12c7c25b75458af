#pragma once

#include <QElapsedTimer>
#include <QObject>

// With VELLUMARCH_STARTUP_TRACE set, prints once how long the process took from its start to the
// first paint of a main window: "[Startup] first paint after N ms".
class StartupTrace : public QObject
{
    Q_OBJECT
public:
    explicit StartupTrace(const QElapsedTimer &sinceStart, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer m_sinceStart;
};
