#include "app/QuitQuestionFilter.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

QuitQuestionFilter::QuitQuestionFilter()
{
    QCoreApplication::instance()->installEventFilter(this);
}

QuitQuestionFilter::~QuitQuestionFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool QuitQuestionFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // The show event comes before the window is mapped: it never is. The answer comes from the
    // dialog's own event loop, which exec() has not yet entered here.
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    Log::write(QStringLiteral("AppDelegate"), QStringLiteral("quitting; dialog answered Cancel unseen"),
               {{QStringLiteral("class"), QString::fromLatin1(dialog->metaObject()->className())}});
    return false;
}
