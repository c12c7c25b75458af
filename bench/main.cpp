// vellumarch-bench: speed and memory measurements, one subcommand per benchmark.
#include "BenchCommand.h"

#include "platform/ReleasedMemory.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>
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
    // The memory figures are the program's: its allocator is set up as the program sets it.
    ReleasedMemory::setUpAllocator();
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto command = std::find_if(BenchCommand::all().cbegin(), BenchCommand::all().cend(),
                                      [&](const BenchCommand &c) { return c.name == name; });
    std::unique_ptr<QCoreApplication> app;
    if (command != BenchCommand::all().cend() && command->needsWidgets) {
        // Widget benchmarks measure our own painting, never a display server's.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (command == BenchCommand::all().cend())
        return usage();
    return command->run(app->arguments().mid(2));
}
