// vellumarch-bench: speed and memory measurements, one subcommand per benchmark.
#include "BenchCommand.h"

#include <QCoreApplication>
#include <cstdio>

std::vector<BenchCommand> &BenchCommand::all()
{
    static std::vector<BenchCommand> commands;
    return commands;
}

namespace {

int usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const BenchCommand &command : BenchCommand::all())
        std::fprintf(stderr, "  vellumarch-bench %s\n", qPrintable(command.usage));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString name = arguments.takeFirst();
    for (const BenchCommand &command : BenchCommand::all()) {
        if (command.name == name)
            return command.run(arguments);
    }
    return usage();
}
