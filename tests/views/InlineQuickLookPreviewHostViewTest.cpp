#include "platform/ui/PreviewView.h"
#include "views/InlineQuickLookPreviewHostView.h"

#include "support/TempTree.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(InlineQuickLookPreviewHostViewTest, TheSameFileAgainChangesNothing)
{
    TempTree tree;
    const QString clip = tree.file(QStringLiteral("clip.mov"));
    tree.folder(QStringLiteral("a"));
    const QString other = tree.file(QStringLiteral("other.txt"), "x");
    InlineQuickLookPreviewHostView host;
    QSignalSpy itemSet(host.previewView(), &PreviewView::previewItemChanged);
    EXPECT_FALSE(host.previewView()->autostarts());

    struct Step
    {
        const char *what;
        std::optional<QUrl> url; // none: clearPreview
        int itemSets;            // total so far
    };
    const QList<Step> steps = {
        {"first", QUrl::fromLocalFile(clip), 1},
        {"same again", QUrl::fromLocalFile(clip), 1},
        {"same after standardising", QUrl::fromLocalFile(tree.root() + QStringLiteral("/a/../clip.mov")), 1},
        {"cleared", std::nullopt, 2},
        {"the old one again", QUrl::fromLocalFile(clip), 3},
        {"another", QUrl::fromLocalFile(other), 4},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.url)
            host.showPreview(*step.url);
        else
            host.clearPreview();
        EXPECT_EQ(itemSet.count(), step.itemSets);
    }
    // The URL is kept as given, not standardised.
    host.clearPreview();
    const QUrl dotted = QUrl::fromLocalFile(tree.root() + QStringLiteral("/a/../clip.mov"));
    host.showPreview(dotted);
    EXPECT_EQ(host.currentURL(), dotted);
    EXPECT_EQ(host.previewView()->previewItem(), QFile::encodeName(tree.root() + QStringLiteral("/a/../clip.mov")));
}

} // namespace
