#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>

class QKeyEvent;

// Stands in for the accessibility bridge while the screen reader's registry has not answered:
// every key press and release the window system gives a window is kept, and handed on in the
// order it came once handOn() is called, as a new event posted to its window, as the bridge does.
// It watches the application for its lifetime.
class KeyBridgeStandIn : public QObject
{
public:
    KeyBridgeStandIn();
    ~KeyBridgeStandIn() override;

    qsizetype heldKeyCount() const { return m_keys.size(); }
    // Hands the kept keys on; false when none were kept.
    bool handOn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<std::pair<QPointer<QObject>, std::shared_ptr<QKeyEvent>>> m_keys;
};
