#include "platform/Log.h"

#include <QLoggingCategory>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// What `write` sends to one of the process's standard streams while it runs.
QByteArray capture(std::FILE *stream, const std::function<void()> &write)
{
    QTemporaryFile file;
    if (!file.open())
        return "<no temporary file>";
    std::fflush(stream);
    const int saved = ::dup(fileno(stream));
    ::dup2(file.handle(), fileno(stream));
    write();
    std::fflush(stream);
    ::dup2(saved, fileno(stream));
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

TEST(LogTest, FormatsComponentMessageAndFields)
{
    EXPECT_EQ(Log::format("DropDebug", "drop received", {{"types", 3}, {"files", 2}}),
              QStringLiteral("[DropDebug] drop received types=3 files=2"));
    EXPECT_EQ(Log::format("", "Copy failed: x"), QStringLiteral("Copy failed: x"));
}

// Diagnostics stay out of the user's terminal unless asked for; failures are always reported.
TEST(LogTest, DiagnosticsAreOffUntilTheRulesTurnThemOnAndWarningsStayOn)
{
    QLoggingCategory::setFilterRules(QString());
    const auto diagnostics = [] {
        Log::write("UndoManager", "canUndo: true");
        Log::plain("[OutlineView] validateMenuItem");
    };
    EXPECT_EQ(capture(stdout, diagnostics), QByteArray());
    EXPECT_EQ(capture(stderr, [] { Log::warning("", "Copy failed: x"); }), QByteArray("Copy failed: x\n"));

    QLoggingCategory::setFilterRules(QStringLiteral("vellumarch.diagnostics.debug=true"));
    EXPECT_EQ(capture(stdout, diagnostics), QByteArray("[UndoManager] canUndo: true\n[OutlineView] validateMenuItem\n"));

    QLoggingCategory::setFilterRules(QStringLiteral("vellumarch.diagnostics.warning=false"));
    EXPECT_EQ(capture(stderr, [] { Log::warning("", "Copy failed: x"); }), QByteArray());
    QLoggingCategory::setFilterRules(QStringLiteral("vellumarch.diagnostics.debug=true")); // as the test main set it
}
