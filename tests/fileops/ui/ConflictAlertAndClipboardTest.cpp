#include "fileops/FileOperationManager.h"
#include "fileops/SystemClipboard.h"
#include "fileops/ui/MessageBoxConflictPrompter.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "support/EventLoop.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList titles(QMessageBox &alert)
{
    QStringList result;
    for (QPushButton *button : MessageBoxConflictPrompter::orderedButtons(alert))
        result << button->text();
    return result;
}

TEST(ConflictAlertTest, ButtonsCheckboxAndAnswersFollowTheQuestion)
{
    const ConflictInfo folder{QUrl::fromLocalFile(QStringLiteral("/a/Photos")), QUrl::fromLocalFile(QStringLiteral("/b/Photos")), true};
    const ConflictInfo file{QUrl::fromLocalFile(QStringLiteral("/a/x.txt")), QUrl::fromLocalFile(QStringLiteral("/b/x.txt")), false};

    std::unique_ptr<QMessageBox> folderAlert(MessageBoxConflictPrompter::makeAlert(folder, 2, nullptr));
    EXPECT_EQ(titles(*folderAlert), (QStringList{QStringLiteral("Merge"), QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Cancel")}));
    EXPECT_EQ(folderAlert->defaultButton(), MessageBoxConflictPrompter::orderedButtons(*folderAlert).first());
    ASSERT_NE(folderAlert->checkBox(), nullptr);
    EXPECT_FALSE(folderAlert->checkBox()->isChecked());
    EXPECT_TRUE(folderAlert->checkBox()->text().contains(QStringLiteral("2")));
    EXPECT_TRUE(folderAlert->text().contains(QStringLiteral("Photos")));

    std::unique_ptr<QMessageBox> fileAlert(MessageBoxConflictPrompter::makeAlert(file, 0, nullptr));
    EXPECT_EQ(titles(*fileAlert), (QStringList{QStringLiteral("Replace"), QStringLiteral("Keep Both"), QStringLiteral("Cancel")}));
    EXPECT_EQ(fileAlert->checkBox(), nullptr);

    struct Case { ConflictInfo conflict; int button; bool tick; ConflictResolution expected; };
    for (const Case &c : {Case{folder, 0, true, ConflictResolution::merge}, Case{folder, 1, false, ConflictResolution::replace},
                          Case{folder, 2, true, ConflictResolution::keepBoth}, Case{folder, 3, true, ConflictResolution::cancel},
                          Case{file, 0, false, ConflictResolution::replace}, Case{file, 1, false, ConflictResolution::keepBoth},
                          Case{file, 2, false, ConflictResolution::cancel}}) {
        MessageBoxConflictPrompter prompter;
        prompter.setRunner([&](QMessageBox &alert) {
            if (alert.checkBox())
                alert.checkBox()->setChecked(c.tick);
            MessageBoxConflictPrompter::orderedButtons(alert)[c.button]->click();
        });
        const ConflictPrompter::Answer answer = prompter.promptConflictResolution(c.conflict, c.conflict.isDirectory ? 3 : 0);
        EXPECT_EQ(answer.resolution, c.expected) << c.button;
        EXPECT_EQ(answer.applyToAll, c.conflict.isDirectory && c.tick);
    }
}

TEST(SystemClipboardTest, ACutIsMarkedForOtherFileManagers)
{
    ASSERT_TRUE(SystemClipboard::isAvailable());
    FileOperationManager manager;
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/tmp/a b")), QUrl::fromLocalFile(QStringLiteral("/tmp/c"))};
    manager.cutToClipboard(urls);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), urls);
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")), QByteArray("cut\nfile:///tmp/a%20b\nfile:///tmp/c"));
    EXPECT_TRUE(manager.hasItemsToPaste());

    manager.copyToClipboard({urls[1]});
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->urls(), QList<QUrl>{urls[1]});
    EXPECT_FALSE(data->hasFormat(QStringLiteral("x-special/gnome-copied-files")));
}

// Text put on the clipboard after a cut (by another program, or copied as text here) ends the
// cut: nothing is left to paste, and the cut items are drawn normally again.
TEST(SystemClipboardTest, TextWrittenAfterACutEndsIt)
{
    ASSERT_TRUE(SystemClipboard::isAvailable());
    QObject context;
    int cutStateChanges = 0;
    NotificationCenter::shared().addObserver(AppNotification::cutStateChanged, &context,
                                             [&](const Notification &) { ++cutStateChanges; });
    FileOperationManager manager;
    manager.cutToClipboard({QUrl::fromLocalFile(QStringLiteral("/tmp/a"))});
    ASSERT_TRUE(manager.hasItemsToPaste());
    const int changesAfterCut = cutStateChanges;

    QGuiApplication::clipboard()->setText(QStringLiteral("some words"));
    EXPECT_TRUE(waitUntil([&] { return manager.clipboardURLs().isEmpty(); }));
    EXPECT_EQ(manager.clipboardOperation(), FileOperationManager::ClipboardOperation::copy);
    EXPECT_FALSE(manager.hasItemsToPaste());
    EXPECT_EQ(cutStateChanges, changesAfterCut + 1);
}

} // namespace
