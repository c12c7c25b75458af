#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One subcommand of vellumarch-bench. Each benchmark source registers its command with a
// static BenchCommand::Registration, so adding a benchmark never touches main.
struct BenchCommand
{
    QString name;
    QString usage;
    std::function<int(const QStringList &arguments)> run;
    // Runs inside an offscreen QApplication instead of a QCoreApplication.
    bool needsWidgets = false;

    static std::vector<BenchCommand> &all();

    struct Registration
    {
        explicit Registration(BenchCommand command) { all().push_back(std::move(command)); }
    };
};
