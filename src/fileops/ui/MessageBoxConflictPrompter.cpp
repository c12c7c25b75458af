#include "fileops/ui/MessageBoxConflictPrompter.h"

#include "browser/UrlHelpers.h"
#include "platform/L10n.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {

const char *const orderProperty = "vellumarchConflictButtonOrder";

} // namespace

QList<QPushButton *> MessageBoxConflictPrompter::orderedButtons(QMessageBox &alert)
{
    QList<QPushButton *> buttons;
    for (QAbstractButton *button : alert.buttons())
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->property(orderProperty).isValid())
            buttons << push;
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->property(orderProperty).toInt() < b->property(orderProperty).toInt();
    });
    return buttons;
}

MessageBoxConflictPrompter::MessageBoxConflictPrompter(QWidget *parent) : m_parent(parent) {}

QMessageBox *MessageBoxConflictPrompter::makeAlert(const ConflictInfo &conflict, int remainingCount, QWidget *parent)
{
    auto *alert = new QMessageBox(parent);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::ApplicationModal);
    const QString name = urlDisplayName(conflict.sourceURL);
    if (conflict.isDirectory) {
        alert->setText(L10n::format(QStringLiteral("fileOp.conflict.folderExists.messageFormat"), {name}));
        alert->setInformativeText(L10n::text(QStringLiteral("fileOp.conflict.folderExists.informative")));
        alert->addButton(L10n::text(QStringLiteral("fileOp.conflict.merge")), QMessageBox::AcceptRole)
            ->setProperty(orderProperty, 0);
    } else {
        alert->setText(L10n::format(QStringLiteral("fileOp.conflict.fileExists.messageFormat"), {name}));
        alert->setInformativeText(L10n::text(QStringLiteral("fileOp.conflict.fileExists.informative")));
    }
    const int first = conflict.isDirectory ? 1 : 0;
    QPushButton *replace = alert->addButton(L10n::text(QStringLiteral("workspace.replace.confirm")),
                                            conflict.isDirectory ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    replace->setProperty(orderProperty, first);
    alert->addButton(L10n::text(QStringLiteral("fileOp.conflict.keepBoth")), QMessageBox::ActionRole)
        ->setProperty(orderProperty, first + 1);
    alert->addButton(L10n::text(QStringLiteral("fileOp.conflict.cancel")), QMessageBox::RejectRole)
        ->setProperty(orderProperty, first + 2);
    alert->setDefaultButton(orderedButtons(*alert).first());
    if (remainingCount >= 1)
        alert->setCheckBox(new QCheckBox(L10n::format(QStringLiteral("fileOp.conflict.applyToAllFormat"),
                                                      {QString::number(remainingCount)})));
    return alert;
}

ConflictPrompter::Answer MessageBoxConflictPrompter::answerOf(QMessageBox &alert, const ConflictInfo &conflict)
{
    static const ConflictResolution folderAnswers[] = {ConflictResolution::merge, ConflictResolution::replace,
                                                       ConflictResolution::keepBoth, ConflictResolution::cancel};
    static const ConflictResolution fileAnswers[] = {ConflictResolution::replace, ConflictResolution::keepBoth,
                                                     ConflictResolution::cancel};
    // QMessageBox lays buttons out by role; the answer follows the order they were added in.
    const int index = alert.clickedButton() ? alert.clickedButton()->property(orderProperty).toInt() : -1;
    Answer answer;
    if (conflict.isDirectory && index >= 0 && index < 4)
        answer.resolution = folderAnswers[index];
    else if (!conflict.isDirectory && index >= 0 && index < 3)
        answer.resolution = fileAnswers[index];
    answer.applyToAll = alert.checkBox() && alert.checkBox()->isChecked();
    return answer;
}

ConflictPrompter::Answer MessageBoxConflictPrompter::promptConflictResolution(const ConflictInfo &conflict, int remainingCount)
{
    std::unique_ptr<QMessageBox> alert(makeAlert(conflict, remainingCount, m_parent));
    if (m_runner)
        m_runner(*alert);
    else
        alert->exec();
    return answerOf(*alert, conflict);
}
