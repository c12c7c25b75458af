#include "rename/ui/SmartRenameViewController.h"

#include "platform/FilePath.h"
#include "platform/UserDefaults.h"
#include "rename/SmartRenameFolderListing.h"
#include "rename/SmartRenamePreviewModel.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SmartRenameViewControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    }

    SmartRenameSourceItem item(const QString &name)
    {
        const QString path = tree.file(name, "x");
        return {FilePath::toUrl(QFile::encodeName(path)), name, {}, false};
    }

    // A controller over the items whose folders have been read.
    std::unique_ptr<SmartRenameViewController> controller(const SmartRenameSourceItems &items)
    {
        auto made = std::make_unique<SmartRenameViewController>(
            items, [this](const SmartRenamePreviewResults &results) { applied.append(results); });
        made->onCancel = [this] { ++cancelled; };
        tester = std::make_unique<QAbstractItemModelTester>(made->previewModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_TRUE(waitUntil([&] { return made->folderListing()->isComplete(); }));
        return made;
    }

    TempTree tree;
    QList<SmartRenamePreviewResults> applied;
    int cancelled = 0;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(SmartRenameViewControllerTest, TypingRecomputesThePreviewAndTurnsTheRuleOn)
{
    auto sheet = controller({item("draft one.txt"), item("draft two.txt")});
    EXPECT_FALSE(sheet->canExecute());
    EXPECT_FALSE(sheet->executeButton()->isEnabled());

    QTest::keyClicks(sheet->findField(), QStringLiteral("draft"));
    EXPECT_TRUE(sheet->rules().replace.enabled);
    EXPECT_EQ(sheet->previewModel()->index(0, SmartRenamePreviewModel::targetColumn).data().toString(),
              QStringLiteral(" one.txt"));
    EXPECT_TRUE(sheet->executeButton()->isEnabled());

    QTest::keyClick(sheet->findField(), Qt::Key_Backspace);
    EXPECT_EQ(sheet->previewModel()->index(0, SmartRenamePreviewModel::targetColumn).data().toString(),
              QStringLiteral("t one.txt"));
}

TEST_F(SmartRenameViewControllerTest, RenameAppliesOnceWithTheChangedResults)
{
    auto sheet = controller({item("a.txt"), item("b.txt")});
    SmartRenameRules rules;
    rules.replace = {true, QStringLiteral("a"), QStringLiteral("c"), false};
    sheet->setRules(rules);
    ASSERT_TRUE(sheet->canExecute());

    QTest::mouseClick(sheet->executeButton(), Qt::LeftButton);
    sheet->execute();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(applied.first().size(), 1);
    EXPECT_EQ(applied.first().first().source.originalName, QStringLiteral("a.txt"));
    EXPECT_EQ(applied.first().first().targetName, QStringLiteral("c.txt"));
    EXPECT_EQ(FilePath::fromUrl(applied.first().first().targetURL), QFile::encodeName(tree.path("c.txt")));
    EXPECT_EQ(cancelled, 0);
}

TEST_F(SmartRenameViewControllerTest, CancelAndClosingNeverApply)
{
    auto sheet = controller({item("a.txt")});
    SmartRenameRules rules;
    rules.addText = {true, QStringLiteral("-1"), SmartRenameRules::Position::after};
    sheet->setRules(rules);
    ASSERT_TRUE(sheet->canExecute());

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 2);
    sheet->show();
    sheet->close();
    sheet.reset();
    EXPECT_TRUE(applied.isEmpty());
}

// Tab walks every control of the sheet: each rule's check box comes before its fields, so the
// keyboard can turn a rule on and off, and the walk goes round from the buttons to the first rule.
TEST_F(SmartRenameViewControllerTest, TabWalksEveryControlInReadingOrder)
{
    auto sheet = controller({item("a.txt")});
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    EXPECT_EQ(QApplication::focusWidget(), sheet->findField()) << "the keys start in Find";
    sheet->cancelButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == sheet->cancelButton(); }));

    QList<QWidget *> walk;
    for (int step = 0; step < 64 && (walk.isEmpty() || walk.constLast() != sheet->cancelButton()); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget();
    }
    const auto describe = [&] {
        QStringList names;
        for (QWidget *widget : walk)
            names << QString::fromLatin1(widget ? widget->metaObject()->className() : "none");
        return names.join(QStringLiteral(", ")).toStdString();
    };
    ASSERT_EQ(walk.constLast(), sheet->cancelButton()) << describe();
    for (QCheckBox *check : sheet->findChildren<QCheckBox *>())
        EXPECT_TRUE(walk.contains(check)) << check->text().toStdString() << " is left out: " << describe();
    const qsizetype find = walk.indexOf(sheet->findField());
    ASSERT_GT(find, 0) << describe();
    EXPECT_TRUE(qobject_cast<QCheckBox *>(walk.at(find - 1))) << "the Replace check box comes before Find: " << describe();
}

TEST_F(SmartRenameViewControllerTest, NoRenameWhileAConflictStands)
{
    auto sheet = controller({item("a.txt"), item("b.txt")});
    SmartRenameRules rules;
    rules.replace = {true, QStringLiteral("a"), QStringLiteral("b"), false};
    sheet->setRules(rules);
    EXPECT_FALSE(sheet->canExecute());
    EXPECT_FALSE(sheet->executeButton()->isEnabled());
    sheet->execute();
    EXPECT_TRUE(applied.isEmpty());

    rules.replace.replacement = QStringLiteral("z");
    sheet->setRules(rules);
    EXPECT_TRUE(sheet->executeButton()->isEnabled());
}

TEST_F(SmartRenameViewControllerTest, AFileAppearingAfterThePreviewBecomesAConflict)
{
    auto sheet = controller({item("old.txt")});
    SmartRenameRules rules;
    rules.replace = {true, QStringLiteral("old"), QStringLiteral("new"), false};
    sheet->setRules(rules);
    ASSERT_TRUE(sheet->canExecute());

    tree.file("new.txt", "someone else's");
    ASSERT_TRUE(waitUntil([&] { return sheet->results().first().conflict.has_value(); }));
    EXPECT_EQ(*sheet->results().first().conflict, SmartRenameConflict::existingItem);
    EXPECT_FALSE(sheet->executeButton()->isEnabled());

    ASSERT_TRUE(QFile::remove(tree.path("new.txt")));
    ASSERT_TRUE(waitUntil([&] { return sheet->canExecute(); }));
}

} // namespace
