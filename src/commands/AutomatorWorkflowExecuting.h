#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Executes one workflow on a list of input items and waits for it: called on a worker only.
class AutomatorWorkflowExecuting
{
public:
    struct Outcome
    {
        qint32 terminationStatus = -1;
        QString standardOutput;
        QString standardError;
    };

    virtual ~AutomatorWorkflowExecuting() = default;
    virtual Outcome execute(const QUrl &workflow, const QList<QUrl> &inputs) = 0;
};
