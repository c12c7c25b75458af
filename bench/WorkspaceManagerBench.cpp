// vellumarch-bench workspace-manager: opens the workspace manager on a library of 1,000 saved
// workspaces and 100 sets of 10, selects one workspace and types 20 characters into its name,
// and prints the median and the worst time one keystroke takes to be handled (the draft renamed
// and every view of the window refreshed). The library lives in a private defaults file in a
// temporary folder.
#include "BenchCommand.h"

#include "model/WorkspaceLibrary.h"
#include "platform/UserDefaults.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/WorkspaceEditorSheet.h"
#include "preferences/ui/WorkspaceEditorWindowController.h"
#include "preferences/ui/WorkspaceEditorWindowRootView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>

namespace {

WorkspaceSnapshot workspace(const QString &id)
{
    WorkspaceSnapshot w;
    w.id = id;
    w.name = QStringLiteral("Workspace ") + id;
    w.leftPane.directoryPath = QStringLiteral("/home/bench/") + id;
    w.rightPane.directoryPath = QStringLiteral("/tmp");
    w.createdAt = QDateTime::currentDateTimeUtc();
    w.updatedAt = w.createdAt;
    return w;
}

int run(const QStringList &)
{
    QTemporaryDir dir;
    // The shared defaults of this process live in the temporary folder, never in the user's.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    UserDefaults &defaults = UserDefaults::shared();
    QList<WorkspaceSnapshot> workspaces;
    for (int i = 0; i < 1000; ++i)
        workspaces.append(workspace(QStringLiteral("w%1").arg(i)));
    QList<WorkspaceSetSnapshot> sets;
    for (int s = 0; s < 100; ++s) {
        WorkspaceSetSnapshot set{QStringLiteral("s%1").arg(s), QStringLiteral("Set %1").arg(s), {}, 0,
                                 QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()};
        for (int i = 0; i < 10; ++i)
            set.tabs.append(workspace(QStringLiteral("s%1w%2").arg(s).arg(i)));
        sets.append(set);
    }
    defaults.setValue(WorkspaceLibrary::shared().workspacesKey, *WorkspaceSnapshot::encodeList(workspaces));
    defaults.setValue(WorkspaceLibrary::shared().workspaceSetsKey, *WorkspaceSetSnapshot::encodeList(sets));

    WorkspaceEditorWindowController *controller
        = WorkspaceEditorWindowController::create(WorkspaceEditorMode::workspace(QStringLiteral("w500")));
    QWidget *window = controller->window();
    window->show();
    QApplication::processEvents();
    QLineEdit *name = controller->rootView()->workspaceEditor()->nameField();
    name->setFocus();

    std::vector<qint64> times;
    const QString typed = QStringLiteral("abcdefghijklmnopqrst");
    for (const QChar c : typed) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(name, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(name, &release);
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed());
    }
    if (controller->store().editingWorkspace()->name != QStringLiteral("Workspace w500") + typed) {
        std::fprintf(stderr, "the typed name did not reach the draft\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("workspace manager, 1000 workspaces and 100 sets of 10: one keystroke in the name median %.2f ms, "
                "worst %.2f ms (goal 16 ms)\n",
                double(times[times.size() / 2]) / 1e6, double(times.back()) / 1e6);
    // The window is hidden, not closed: closing would ask about the unsaved name.
    window->hide();
    delete window;
    return times[times.size() / 2] <= 16'000'000 ? 0 : 1;
}

const BenchCommand::Registration registration{
    {QStringLiteral("workspace-manager"), QStringLiteral("workspace-manager"), run, true}};

} // namespace
