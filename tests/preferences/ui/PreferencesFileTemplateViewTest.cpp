#include "PreferencesUiFixture.h"

#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "preferences/FileTemplateTableModel.h"
#include "preferences/ui/FileTemplateTable.h"
#include "preferences/ui/PreferencesFileTemplateView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PreferencesFileTemplateViewTest : public PreferencesUiFixture
{
protected:
    PreferencesFileTemplateViewTest()
    {
        settings().setFileTemplates({{QStringLiteral("Text"), QStringLiteral("txt"), QString()},
                                     {QStringLiteral("Page"), QStringLiteral("html"), QStringLiteral("<html>")},
                                     {QStringLiteral("Notes"), QString(), QString()}});
        store.reload();
    }

    // Types text at the end of the field, one key at a time, as a person does.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, text);
    }

    static std::optional<int> tableSelection(FileTemplateTable *table)
    {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row());
    }

    PreferencesStore store;
};

TEST_F(PreferencesFileTemplateViewTest, ThePromptShowsUntilATemplateIsSelected)
{
    PreferencesFileTemplateView page(store);
    EXPECT_FALSE(page.showsEditor());
    EXPECT_FALSE(page.removeButton()->isEnabled());
    EXPECT_EQ(page.table()->model()->data(page.table()->model()->index(2, FileTemplateTableModel::extensionColumn)),
              QVariant(QStringLiteral(".")));

    store.setSelectedTemplateIndex(7);
    EXPECT_FALSE(page.showsEditor()) << "an index past the end shows the prompt";
    EXPECT_EQ(tableSelection(page.table()), std::nullopt) << "and selects no row";
    EXPECT_TRUE(page.removeButton()->isEnabled());

    store.setSelectedTemplateIndex(1);
    EXPECT_TRUE(page.showsEditor());
    EXPECT_EQ(page.nameField()->text(), QStringLiteral("Page"));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral("html"));
    EXPECT_EQ(page.contentEditor()->toPlainText(), QStringLiteral("<html>"));
    EXPECT_EQ(tableSelection(page.table()), 1);
}

TEST_F(PreferencesFileTemplateViewTest, ClickingARowSelectsItOneTurnLater)
{
    PreferencesFileTemplateView page(store);
    page.show();
    drainEvents(); // a person clicks after the page has been drawn
    const QRect row = page.table()->visualRect(page.table()->model()->index(2, 0));
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(store.selectedTemplateIndex(), std::nullopt);
    drainEvents();
    EXPECT_EQ(store.selectedTemplateIndex(), 2);
    EXPECT_EQ(page.nameField()->text(), QStringLiteral("Notes"));

    const int &posts = count(AppNotification::fileTemplatesChanged);
    store.setSelectedTemplateIndex(0);
    drainEvents();
    EXPECT_EQ(posts, 0) << "loading the drafts of a newly selected template writes nothing";
}

TEST_F(PreferencesFileTemplateViewTest, TypingTheExtensionDropsOneLeadingDot)
{
    store.setSelectedTemplateIndex(2); // its extension is empty
    PreferencesFileTemplateView page(store);
    page.show();
    const int &posts = count(AppNotification::fileTemplatesChanged);

    type(page.extensionField(), QStringLiteral("."));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral(".")) << "the dot alone stays in the field";
    EXPECT_EQ(posts, 0);
    type(page.extensionField(), QStringLiteral("md"));
    EXPECT_EQ(settings().fileTemplates().at(2).fileExtension, QStringLiteral("md"));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral("md"));
    EXPECT_EQ(posts, 2) << "\"m\" and then \"md\"";

    // A dot typed before the stored extension strips to the same value: nothing is written.
    page.extensionField()->home(false);
    QTest::keyClicks(page.extensionField(), QStringLiteral("."));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral(".md"));
    EXPECT_EQ(posts, 2);
}

TEST_F(PreferencesFileTemplateViewTest, PastingTwoDotsKeepsOne)
{
    store.setSelectedTemplateIndex(2);
    PreferencesFileTemplateView page(store);
    page.extensionField()->setFocus();
    page.extensionField()->insert(QStringLiteral("..md")); // one change, as a paste is
    EXPECT_EQ(settings().fileTemplates().at(2).fileExtension, QStringLiteral(".md"));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral(".md"));
}

TEST_F(PreferencesFileTemplateViewTest, AnExtensionThatCannotBeInAFileNameIsNotStored)
{
    store.setSelectedTemplateIndex(0);
    PreferencesFileTemplateView page(store);
    page.show();
    type(page.extensionField(), QStringLiteral("/x"));
    EXPECT_EQ(settings().fileTemplates().at(0).fileExtension, QStringLiteral("txt"));
    EXPECT_FALSE(page.extensionNote()->isHidden());
    EXPECT_EQ(page.extensionNote()->text(), L10n::text(QStringLiteral("template.extension.slash")));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral("txt/x")) << "the field keeps what was typed";

    page.extensionField()->setText(QString());
    type(page.extensionField(), QStringLiteral("md"));
    EXPECT_EQ(settings().fileTemplates().at(0).fileExtension, QStringLiteral("md"));
    EXPECT_TRUE(page.extensionNote()->isHidden());
}

TEST_F(PreferencesFileTemplateViewTest, EditingBackToTheStoredValueWritesTwice)
{
    store.setSelectedTemplateIndex(0);
    PreferencesFileTemplateView page(store);
    page.show();
    const int &posts = count(AppNotification::fileTemplatesChanged);
    type(page.nameField(), QStringLiteral("s"));
    QTest::keyClick(page.nameField(), Qt::Key_Backspace);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(settings().fileTemplates().at(0).name, QStringLiteral("Text"));

    page.contentEditor()->setFocus();
    QTest::keyClicks(page.contentEditor(), QStringLiteral("hello"));
    EXPECT_EQ(settings().fileTemplates().at(0).content, QStringLiteral("hello"));
}

TEST_F(PreferencesFileTemplateViewTest, ButtonsAddRemoveAndRestore)
{
    PreferencesFileTemplateView page(store);
    page.addButton()->click();
    EXPECT_EQ(store.fileTemplates().size(), 4);
    EXPECT_EQ(store.selectedTemplateIndex(), 3);
    EXPECT_TRUE(page.showsEditor());
    EXPECT_EQ(page.nameField()->text(), L10n::text(QStringLiteral("template.new")));
    EXPECT_EQ(page.extensionField()->text(), QStringLiteral("txt"));

    page.removeButton()->click();
    EXPECT_EQ(store.fileTemplates().size(), 3);
    EXPECT_EQ(store.selectedTemplateIndex(), 2) << "the new last row";

    page.restoreDefaultsButton()->click();
    EXPECT_EQ(store.fileTemplates(), FileTemplate::builtIns());
    EXPECT_EQ(store.selectedTemplateIndex(), 0);
    EXPECT_EQ(page.nameField()->text(), FileTemplate::builtIns().first().name);

    for (int i = 0; i < 3; ++i)
        page.removeButton()->click();
    EXPECT_TRUE(store.fileTemplates().isEmpty());
    EXPECT_FALSE(page.removeButton()->isEnabled());
    EXPECT_FALSE(page.showsEditor());
}

} // namespace
