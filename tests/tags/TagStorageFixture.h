#pragma once

#include "support/TempTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

// Real files with real user extended attributes. A test skips only when the file system of the
// temporary folder keeps no user attributes at all.
class TagStorageFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The tag manager, the recent tag names and the shared progress tracker outlive a case when
    // the whole program runs as one process; cases count writes from here and see only their
    // own recent names, results and failures.
    static void forgetSharedState();
    quint64 writesSinceSetUp() const;

    QString newFile(const QString &name = QStringLiteral("file.txt"));

    // The attribute's raw bytes; nothing when it does not exist.
    static std::optional<QByteArray> rawAttribute(const QString &path);
    static void setRawAttribute(const QString &path, const QByteArray &bytes);
    // Writes entries as the binary property list, bypassing the tag manager.
    static void setEntries(const QString &path, const QStringList &entries);
    // The entries as stored; nothing when the attribute is missing or undecodable.
    static std::optional<QStringList> storedEntries(const QString &path);

    TempTree tree;
    quint64 generationAtSetUp = 0;
};
