#include "archive/ArchivePasswordPrompter.h"
#include "progress/FileOperationProgressTracker.h"

#include "PaneFixture.h"

#include <QDir>
#include <QProcess>

namespace {

class NoDialogs : public ArchivePasswordPrompter
{
public:
    std::optional<QString> promptForPassword(const QString &, const QString &, bool) override { return std::nullopt; }
    bool offerCleanExtraction(const QString &, const QString &) override { return false; }
};

class PaneExtractTest : public PaneFixture
{
protected:
    FileOperationProgressTracker tracker{time, time};
    NoDialogs dialogs;
};

} // namespace

// Opening a zip archive (its extension in any case) unpacks it beside itself with the pane's
// own extract command, and the result is selected.
TEST_F(PaneExtractTest, OpeningAZipExtractsItAndSelectsTheResult)
{
    tree.file(QStringLiteral("src/Photos/a.jpg"), "jpeg");
    QProcess zip;
    zip.setWorkingDirectory(tree.path(QStringLiteral("src")));
    zip.start(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-qr"), tree.path(QStringLiteral("Photos.ZIP")),
                                               QStringLiteral("Photos")});
    ASSERT_TRUE(zip.waitForFinished(-1));
    ASSERT_EQ(zip.exitCode(), 0);
    QDir(tree.path(QStringLiteral("src"))).removeRecursively();

    PaneEnvironment env = environment();
    env.extractArchive = nullptr;
    env.archive.tracker = &tracker;
    env.archive.scheduler = &time;
    env.archive.clock = &time;
    env.archive.passwordPrompter = &dialogs;
    auto pane = std::make_unique<PaneContainerViewController>(url({}), env);
    pane->setDelegate(&owner, &owner);
    owner.panes << pane.get();
    owner.activate(pane.get());
    pane->resize(700, 500);
    pane->show();
    waitForListing(*pane);

    pane->openItem(listed(*pane, QStringLiteral("Photos.ZIP")));
    ASSERT_TRUE(waitUntil([&] { return !tracker.results().value().isEmpty(); }));
    EXPECT_EQ(tracker.results().value().first().outcome, FileOperationOutcome::succeeded);
    // The pane's tries run on the fake clock: it moves once the listing shows the result.
    EXPECT_TRUE(waitUntil([&] {
        if (listed(*pane, QStringLiteral("Photos")))
            time.advance(80);
        return selectedNames(*pane) == QStringList{QStringLiteral("Photos")};
    }));
    EXPECT_EQ(tree.read(QStringLiteral("Photos/a.jpg")), "jpeg");
    EXPECT_TRUE(waitUntil([&] {
        return QDir(tree.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               == QStringList({QStringLiteral("Photos"), QStringLiteral("Photos.ZIP")});
    }));
}
