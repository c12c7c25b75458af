#pragma once

#include "archive/ArchiveHost.h"
#include "archive/ArchivePasswordPrompter.h"

#include <QList>
#include <functional>
#include <QStringList>
#include <QUrl>
#include <QUuid>

class BrowserViewModel;

// The pane as the archive jobs see it: a model, a selection in view order, and a record of the
// reloads and result selections they asked for.
class FakeArchiveHost : public ArchiveHost
{
public:
    BrowserViewModel *viewModel() const override { return model; }
    QList<QUrl> selectedItemURLsInViewOrder() const override { return selection; }
    void reloadContents() override { ++reloads; }
    void selectArchiveResult(const QUrl &url) override { selected << url; }
    std::optional<QUuid> operationWindowID() const override { return windowID; }

    BrowserViewModel *model = nullptr;
    QList<QUrl> selection;
    int reloads = 0;
    QList<QUrl> selected;
    QUuid windowID = QUuid::createUuid();
};

// Answers the archive dialogs from a script and records what was asked.
class ScriptedPrompter : public ArchivePasswordPrompter
{
public:
    std::optional<QString> promptForPassword(const QString &title, const QString &message,
                                             bool requireConfirmation) override
    {
        titles << title;
        messages << message;
        confirmations << requireConfirmation;
        if (onPrompt)
            onPrompt();
        return answer;
    }

    bool offerCleanExtraction(const QString &title, const QString &) override
    {
        offers << title;
        return acceptOffer;
    }

    std::optional<QString> answer;
    QStringList titles;
    QStringList messages;
    QList<bool> confirmations;
    std::function<void()> onPrompt;
    bool acceptOffer = false;
    QStringList offers;
};
