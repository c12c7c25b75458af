#pragma once

#include "browser/BrowserViewModel.h"
#include "browser/ThumbnailService.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/ui/RecordingFileViewDelegate.h"
#include "views/IconGridView.h"
#include "views/IconItemModel.h"
#include "views/IconViewController.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Thumbnails that never come (and never start a decoder).
class NoThumbnails : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &, const std::atomic<bool> &) override { return {}; }
};

// The preview overlay as a plain widget that counts what it was asked to show.
struct RecordingOverlay
{
    QList<QUrl> shown;
    int clears = 0;
};

// An icon view over a real folder of files in a shown window, on fake time.
class IconViewFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Files "f00.txt" … and the given extra entries; the model lists them (sorted by name).
    void makeFolder(int plainFiles, const QStringList &extraFiles = {}, const QStringList &folders = {});
    void load();

    QStringList names() const;
    int rowOf(const QString &name) const;
    QPoint centerOf(int row) const;
    // A point of the background (the top-left margin).
    QPoint background() const { return QPoint(4, 4); }
    QSet<int> selectedRows() const { return controller->gridView()->selectedRows(); }
    QStringList namesOf(const FileItemList &items) const;
    QStringList lastReport() const { return pane.selections.isEmpty() ? QStringList{} : namesOf(pane.selections.last()); }

    void press(const QPoint &point, Qt::KeyboardModifiers modifiers = {});
    void move(const QPoint &point);
    void release(const QPoint &point, Qt::KeyboardModifiers modifiers = {});
    // The second click of a double click, ended by its release as a person's is. QTest's double
    // click alone leaves the button held in QTest's record, so that every later move of the
    // process, in later cases too, would arrive as a drag instead of a hover.
    void doubleClick(const QPoint &point);
    void key(int keyCode, Qt::KeyboardModifiers modifiers = {});

    TempTree tree;
    ThumbnailService thumbnails{std::make_shared<NoThumbnails>()};
    FakeTime time;
    RecordingFileViewDelegate pane;
    RecordingOverlay overlay;
    std::unique_ptr<BrowserViewModel> model;
    std::unique_ptr<QWidget> window;
    IconViewController *controller = nullptr;
};
