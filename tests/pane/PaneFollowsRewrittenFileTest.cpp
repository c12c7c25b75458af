// The places that show one item apart from the rows — the column view's preview, the preview
// panel, a Get Info window — follow the file when another program writes it.
#include "PaneFixture.h"

#include "column/ColumnPreviewView.h"
#include "info/ui/FileInfoWindowController.h"
#include "platform/ByteCountText.h"
#include "platform/ui/PreviewView.h"
#include "views/InlineQuickLookPreviewHostView.h"

#include <QFile>

namespace {

class PaneFollowsRewrittenFileTest : public PaneFixture
{
protected:
    ~PaneFollowsRewrittenFileTest() override
    {
        for (FileInfoWindowController *window : FileInfoWindowController::openWindows())
            window->close();
        drainEvents();
    }

    // As another program writes: appends in place, or saves a new file under the old name.
    enum class Write { append, saveByRename };
    void write(const QString &relative, const QByteArray &bytes, Write how)
    {
        const QString path = tree.path(relative);
        if (how == Write::append) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
            ASSERT_EQ(file.write(bytes), bytes.size());
            return;
        }
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        const QByteArray contents = old.readAll() + bytes;
        old.close();
        const QString temporary = path + QStringLiteral(".swp");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
    }

    static QString sizeText(qint64 bytes) { return ByteCountText::file(bytes); }

    // The pane's column view, with columns opened down to folder (relative; empty: none).
    ColumnViewController *showColumnsDownTo(PaneContainerViewController &pane, const QString &folder)
    {
        showMode(pane, ViewMode::column);
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        if (!columns || folder.isEmpty())
            return columns;
        columns->restorePath(url(folder));
        bool settled = false;
        columns->performAfterColumnsSettle([&settled] { settled = true; });
        EXPECT_TRUE(waitUntil([&] { return settled; }));
        EXPECT_EQ(columns->columnURLs().constLast(), QUrl::fromLocalFile(tree.path(folder)));
        return columns;
    }
};

TEST_F(PaneFollowsRewrittenFileTest, TheColumnPreviewShowsTheFileAsItIsNow)
{
    // In the pane's own folder, and two columns deeper, in a folder the pane's model does not
    // watch. The panes live to the end: the owner keeps every pane it made.
    std::vector<std::unique_ptr<PaneContainerViewController>> panes;
    for (const QString &folder : {QString(), QStringLiteral("logs/today")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString log = folder.isEmpty() ? QStringLiteral("log.txt") : folder + QStringLiteral("/log.txt");
        tree.file(log, "first\n");
        PaneContainerViewController *pane = panes.emplace_back(makePane()).get();
        ColumnViewController *columns = showColumnsDownTo(*pane, folder);
        ASSERT_NE(columns, nullptr);
        pane->selectURLsInCurrentView({url(log)}, true, false);
        ASSERT_TRUE(waitUntil([&] {
            return columns->previewView()
                   && columns->previewView()->qlPreviewView()->previewView()->shownText() == QStringLiteral("first\n");
        }));
        QByteArray expected = "first\n";
        for (const auto &[how, added] : {std::pair{Write::append, QByteArray("second line\n")},
                                         std::pair{Write::saveByRename, QByteArray("third line, longer\n")}}) {
            SCOPED_TRACE(added.toStdString());
            write(log, added, how);
            expected += added;
            ASSERT_TRUE(waitUntil([&] {
                ColumnPreviewView *preview = columns->previewView();
                return preview && preview->qlPreviewView()->previewView()->shownText() == QString::fromUtf8(expected)
                       && preview->infoTexts().join(QLatin1Char('\n')).contains(sizeText(expected.size()));
            })) << columns->previewView()->infoTexts().join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(PaneFollowsRewrittenFileTest, ThePreviewPanelShowsTheFileAsItIsNow)
{
    tree.file(QStringLiteral("notes.txt"), "draft\n");
    auto pane = makePane();
    pane->selectURLsInCurrentView({url(QStringLiteral("notes.txt"))}, true, false);
    ASSERT_TRUE(waitUntil([&] { return !pane->viewModel()->selectedItems().isEmpty(); }));
    pane->toggleQuickLook();
    ASSERT_TRUE(waitUntil([&] { return panel.previewView()->shownText() == QStringLiteral("draft\n"); }));
    QByteArray expected = "draft\n";
    for (const auto &[how, added] : {std::pair{Write::saveByRename, QByteArray("saved by an editor\n")},
                                     std::pair{Write::append, QByteArray("appended\n")}}) {
        SCOPED_TRACE(added.toStdString());
        write(QStringLiteral("notes.txt"), added, how);
        expected += added;
        ASSERT_TRUE(waitUntil([&] { return panel.previewView()->shownText() == QString::fromUtf8(expected); }))
            << panel.previewView()->shownText().toStdString();
    }
    panel.orderOut();
}

TEST_F(PaneFollowsRewrittenFileTest, ThePreviewPanelAndAnInfoWindowFollowAFileInADeeperColumn)
{
    const QString log = QStringLiteral("logs/today/build.log");
    tree.file(log, "first\n");
    auto pane = makePane();
    ASSERT_NE(showColumnsDownTo(*pane, QStringLiteral("logs/today")), nullptr);
    pane->selectURLsInCurrentView({url(log)}, true, false);
    ASSERT_TRUE(waitUntil([&] { return !pane->viewModel()->selectedItems().isEmpty(); }));
    pane->toggleQuickLook();
    ASSERT_TRUE(waitUntil([&] { return panel.previewView()->shownText() == QStringLiteral("first\n"); }));
    FileInfoWindowController::showWindows({url(log)}, false);
    ASSERT_EQ(FileInfoWindowController::openWindows().size(), 1);
    FileInfoWindowController *window = FileInfoWindowController::openWindows().constFirst();
    QByteArray expected = "first\n";
    for (const auto &[how, added] : {std::pair{Write::saveByRename, QByteArray("saved by an editor\n")},
                                     std::pair{Write::append, QByteArray("appended\n")}}) {
        SCOPED_TRACE(added.toStdString());
        write(log, added, how);
        expected += added;
        ASSERT_TRUE(waitUntil([&] {
            return panel.previewView()->shownText() == QString::fromUtf8(expected)
                   && window->sizeText() == sizeText(expected.size());
        })) << panel.previewView()->shownText().toStdString() << " / " << window->sizeText().toStdString();
    }
    panel.orderOut();
}

TEST_F(PaneFollowsRewrittenFileTest, AnInfoWindowShowsTheFileAsItIsNow)
{
    tree.folder(QStringLiteral("elsewhere"));
    tree.file(QStringLiteral("data.bin"), QByteArray(100, 'a'));
    auto pane = makePane();
    FileInfoWindowController::showWindows({url(QStringLiteral("data.bin"))}, false);
    ASSERT_EQ(FileInfoWindowController::openWindows().size(), 1);
    FileInfoWindowController *window = FileInfoWindowController::openWindows().constFirst();
    EXPECT_EQ(window->sizeText(), sizeText(100));

    // Read again by the pane that lists it.
    write(QStringLiteral("data.bin"), QByteArray(2000, 'b'), Write::append);
    ASSERT_TRUE(waitUntil([&] { return window->sizeText() == sizeText(2100); })) << window->sizeText().toStdString();

    // No pane lists it: the window reads it again when the user comes back to it.
    pane->viewModel()->navigate(url(QStringLiteral("elsewhere")), true);
    waitForListing(*pane);
    pane->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return pane->isActiveWindow(); }));
    write(QStringLiteral("data.bin"), QByteArray(40000, 'c'), Write::saveByRename);
    drainEvents();
    EXPECT_EQ(window->sizeText(), sizeText(2100));
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->sizeText() == sizeText(42100); })) << window->sizeText().toStdString();
}

} // namespace
