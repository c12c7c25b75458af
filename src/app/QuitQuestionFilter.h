#pragma once

#include <QObject>

// What the quit does with a dialog or alert that opens once it has begun (a question an
// operation asks, the report of one that ended): it never reaches the screen and is answered as
// its Cancel or Close button answers it. The windows are gone by then, and the dialog's own event
// loop would hold the quit's bounded wait with nobody to answer it. Watches the whole application
// from its construction to its destruction.
class QuitQuestionFilter : public QObject
{
public:
    QuitQuestionFilter();
    ~QuitQuestionFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
