#include "fileops/ui/MessageBoxDropImportAlert.h"
#include "platform/L10n.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

TEST(MessageBoxDropImportAlertTest, WarnsAsASheetOnTheMainWindow)
{
    QMainWindow window;
    window.show();
    MessageBoxDropImportAlert::shared().showImportFailedAlert();
    QMessageBox *box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = shownBox()) != nullptr; }));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), L10n::text(QStringLiteral("fileOp.dropImport.failed.title")));
    EXPECT_EQ(box->informativeText(), L10n::text(QStringLiteral("fileOp.dropImport.failed.message")));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->text(), L10n::text(QStringLiteral("common.ok")));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    box->buttons().first()->click();
    EXPECT_TRUE(waitUntil([] { return shownBox() == nullptr; }));
}

TEST(MessageBoxDropImportAlertTest, WithoutAWindowItIsApplicationModal)
{
    MessageBoxDropImportAlert::shared().showImportFailedAlert();
    QMessageBox *box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = shownBox()) != nullptr; }));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->parentWidget(), nullptr);
    box->buttons().first()->click();
}

} // namespace
