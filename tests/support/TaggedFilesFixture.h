#pragma once

#include "support/TempTree.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

// Real files with real tags, texts in English. A test skips only where the temporary folder's
// file system keeps no user extended attributes.
class TaggedFilesFixture : public testing::Test
{
protected:
    void SetUp() override;

    // A new file name in the tree holding tags (none: no attribute at all).
    QUrl tagged(const QString &name, const QStringList &tags);
    static QStringList tagsOf(const QUrl &url);

    TempTree tree;
};
