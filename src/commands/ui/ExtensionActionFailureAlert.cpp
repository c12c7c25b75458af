#include "commands/ui/ExtensionActionFailureAlert.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

ExtensionActionFailureAlert::ExtensionActionFailureAlert(const QString &title, const QString &informativeText,
                                                         QWidget *parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    auto *icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    auto *heading = new QLabel(title, this);
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_text->setPlainText(informativeText);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->viewport()->setAutoFillBackground(false);
    // As tall as the text needs, but never more than half the screen: the rest scrolls.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 800;
    const int lines = int(informativeText.count(QLatin1Char('\n'))) + 2;
    const int wanted = lines * fontMetrics().lineSpacing() + 8;
    m_text->setFixedHeight(qBound(fontMetrics().lineSpacing() * 2, wanted, screenHeight / 2));
    m_text->setMinimumWidth(420);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(m_text);
    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

QString ExtensionActionFailureAlert::informativeText() const
{
    return m_text->toPlainText();
}

void ExtensionActionFailureAlert::run(const QString &title, const QString &informativeText)
{
    ExtensionActionFailureAlert alert(title, informativeText, QApplication::activeWindow());
    alert.exec();
}
