#pragma once

#include <QByteArray>
#include <QString>

// The sample files under tests/data.
class TestData
{
public:
    // The contents of tests/data/<relative>; a failed read fails the calling test.
    static QByteArray read(const QString &relative);
};
