#include "archive/ui/PasswordDialog.h"
#include "platform/L10n.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PasswordDialogTest : public testing::Test
{
protected:
    std::unique_ptr<PasswordDialog> make(bool confirmation)
    {
        auto dialog = std::make_unique<PasswordDialog>(QStringLiteral("Title"), QStringLiteral("Message"), confirmation);
        dialog->setWarningPresenter(
            [this](QWidget *, const QString &title, const QString &) { warnings << title; });
        dialog->show();
        return dialog;
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    QStringList warnings;
};

} // namespace

TEST_F(PasswordDialogTest, FieldsAndButtons)
{
    const auto single = make(false);
    EXPECT_EQ(single->confirmationField(), nullptr);
    EXPECT_EQ(single->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(single->passwordField()->placeholderText(), L10n::text(QStringLiteral("common.password")));
    EXPECT_EQ(single->okButton()->text(), L10n::text(QStringLiteral("common.ok")));
    EXPECT_EQ(single->cancelButton()->text(), L10n::text(QStringLiteral("common.cancel")));
    EXPECT_LT(single->okButton()->x(), single->cancelButton()->x());

    const auto twice = make(true);
    ASSERT_NE(twice->confirmationField(), nullptr);
    EXPECT_EQ(twice->confirmationField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(twice->confirmationField()->placeholderText(), L10n::text(QStringLiteral("common.passwordConfirm")));
}

TEST_F(PasswordDialogTest, CancelGivesNothingEvenAfterRetries)
{
    const auto dialog = make(true);
    type(dialog->passwordField(), QStringLiteral("a"));
    type(dialog->confirmationField(), QStringLiteral("b"));
    dialog->okButton()->click();
    dialog->cancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PasswordDialogTest, EmptyPasswordKeepsTheDialogWithoutAWarning)
{
    const auto dialog = make(true);
    type(dialog->confirmationField(), QStringLiteral("kept"));
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(dialog->confirmationField()->text(), QStringLiteral("kept"));
}

TEST_F(PasswordDialogTest, MismatchWarnsAndEmptiesBothFields)
{
    const auto dialog = make(true);
    type(dialog->passwordField(), QStringLiteral("one"));
    type(dialog->confirmationField(), QStringLiteral("two"));
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(warnings, (QStringList{L10n::text(QStringLiteral("alert.passwordMismatch.title"))}));
    EXPECT_TRUE(dialog->passwordField()->text().isEmpty());
    EXPECT_TRUE(dialog->confirmationField()->text().isEmpty());
}

TEST_F(PasswordDialogTest, MatchingTextsAreReturnedAsTyped)
{
    const auto dialog = make(true);
    type(dialog->passwordField(), QStringLiteral("  two words  "));
    type(dialog->confirmationField(), QStringLiteral("  two words  "));
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->password(), QStringLiteral("  two words  "));
}

// zip reads no more than 79 bytes of a password line; a longer one is refused, never cut.
TEST_F(PasswordDialogTest, PasswordsLongerThanTheToolsReadAreRefused)
{
    const struct
    {
        QString password;
        bool accepted;
    } cases[] = {
        {QString(79, QLatin1Char('a')), true},
        {QString(80, QLatin1Char('a')), false},
        {QString(26, QChar(0x3042)), true},  // 78 bytes of UTF-8
        {QString(27, QChar(0x3042)), false}, // 81 bytes
    };
    for (const auto &c : cases) {
        warnings.clear();
        const auto dialog = make(false);
        dialog->passwordField()->setText(c.password);
        dialog->okButton()->click();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted) << c.password.size();
        EXPECT_EQ(warnings.isEmpty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(warnings.first(), L10n::text(QStringLiteral("alert.passwordTooLong.title")));
        }
    }
}
