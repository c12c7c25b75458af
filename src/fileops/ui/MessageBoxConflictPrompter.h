#pragma once

#include "fileops/ConflictPrompter.h"

#include <QList>
#include <QPointer>
#include <functional>

class QMessageBox;
class QPushButton;
class QWidget;

// The conflict question as a modal warning alert: for a folder Merge, Replace, Keep Both,
// Cancel; for a file Replace, Keep Both, Cancel; the first is the default. With conflicts still
// to come, an unticked "apply to all" checkbox.
class MessageBoxConflictPrompter final : public ConflictPrompter
{
public:
    explicit MessageBoxConflictPrompter(QWidget *parent = nullptr);

    Answer promptConflictResolution(const ConflictInfo &conflict, int remainingCount) override;

    // Builds the alert without running it (the buttons in their order, the checkbox).
    static QMessageBox *makeAlert(const ConflictInfo &conflict, int remainingCount, QWidget *parent);
    // The alert's buttons in the order of the question (not their on-screen layout).
    static QList<QPushButton *> orderedButtons(QMessageBox &alert);
    // Reads the answer from an alert that has ended.
    static Answer answerOf(QMessageBox &alert, const ConflictInfo &conflict);

    // Runs the alert; replaceable so that a test can press a button instead of a person.
    using Runner = std::function<void(QMessageBox &)>;
    void setRunner(Runner runner) { m_runner = std::move(runner); }

private:
    QPointer<QWidget> m_parent;
    Runner m_runner;
};
