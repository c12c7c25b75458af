// A screen reader names each field by the label the person sees beside or above it, never by a
// placeholder that goes once text is typed.
#include "app/AppPrompts.h"
#include "info/FileInfoPanelViewModel.h"
#include "info/ui/FileInfoTagSectionView.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/ui/SmartRenameViewController.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "tags/ui/TagEditorTokenInputTextField.h"
#include "tags/ui/TagEditorPopoverViewController.h"
#include "tags/ui/TagEditorTokenInputView.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/WorkspaceEditorWindowRootView.h"
#include "preferences/ui/WorkspaceTreeList.h"
#include "window/WindowAlerts.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ScreenReaderNamesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    }

    static QString nameOf(QWidget *control)
    {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(control);
        return reader ? reader->text(QAccessible::Name) : QString();
    }

    std::unique_ptr<SmartRenameViewController> smartRename()
    {
        const QString path = tree.file(QStringLiteral("a.txt"), "a");
        auto controller = std::make_unique<SmartRenameViewController>(
            SmartRenameSourceItems{{FilePath::toUrl(QFile::encodeName(path)), QStringLiteral("a.txt"), {}, false}},
            [](const SmartRenamePreviewResults &) {});
        controller->show();
        EXPECT_TRUE(waitUntil([&] { return controller->folderListing()->isComplete(); }));
        return controller;
    }

    TempTree tree;
};

TEST_F(ScreenReaderNamesTest, EveryFieldIsNamedByTheLabelItShows)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    AppPrompts::standard().workspaceSetName(&window, QStringLiteral("Morning"), [](bool, const QString &) {});
    auto *dialog = window.findChild<QDialog *>(QStringLiteral("saveWorkspaceSetDialog"));
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<SmartRenameViewController> rename = smartRename();
    FileInfoPanelViewModel infoModel({QUrl::fromLocalFile(tree.file(QStringLiteral("b.txt"), "b"))});
    FileInfoTagSectionView tags(&infoModel);
    tags.show();
    const QString renameTitle = L10n::text(QStringLiteral("workspace.rename.title"));
    WindowAlerts::shared().promptName(&window, renameTitle, QStringLiteral("Morning"), true,
                                      [](const std::optional<QString> &) {});
    auto *renameBox = window.findChild<QMessageBox *>();
    TagEditorPopoverViewController tagEditor({}, {}, {});
    tagEditor.show();
    PreferencesStore store;
    WorkspaceEditorWindowRootView workspaceManager(store);

    const auto buddyField = [&](QWidget *owner, const char *key) -> QWidget * {
        for (QWidget *field : owner->findChildren<QLineEdit *>()) {
            if (nameOf(field) == L10n::text(QString::fromLatin1(key)))
                return field;
        }
        return nullptr;
    };
    const struct
    {
        const char *control;
        QWidget *widget;
        QString name;
    } cases[] = {
        {"Save Workspace's name field", dialog->findChild<QLineEdit *>(QStringLiteral("workspaceSetNameField")),
         L10n::text(QStringLiteral("dialog.saveWorkspaceSet.message"))},
        {"Smart Rename's Find field", rename->findField(), L10n::text(QStringLiteral("smartRename.find"))},
        {"Smart Rename's Replace field", buddyField(rename.get(), "smartRename.replaceWith"),
         L10n::text(QStringLiteral("smartRename.replaceWith"))},
        {"Smart Rename's Text field", buddyField(rename.get(), "smartRename.text"),
         L10n::text(QStringLiteral("smartRename.text"))},
        {"Smart Rename's Rename button", rename->executeButton(), L10n::text(QStringLiteral("smartRename.execute"))},
        {"the Info window's tag field", tags.tokenInputView()->inputField(), L10n::text(QStringLiteral("info.tags"))},
        {"Rename Workspace's name field", renameBox ? renameBox->findChild<QLineEdit *>() : nullptr, renameTitle},
        {"Edit Tags' field", tagEditor.tokenInputView()->inputField(), L10n::text(QStringLiteral("tagEditor.title"))},
        {"the workspace manager's list", workspaceManager.tree(), L10n::text(QStringLiteral("menu.workspace"))},
        {"Smart Rename's preview list", rename->previewView(), QStringLiteral("Smart Rename")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(nameOf(c.widget), c.name);
    }
}

} // namespace
