#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Whether the program can show a window at all, decided before any application object exists
// (Qt would abort with a less helpful message). The environment is read through a function so
// tests can give their own.
struct DisplayEnvironment
{
    std::function<QByteArray(const char *)> variable;
    // Whether a stream socket at that path (or, starting with "@", abstract name) takes a connection.
    std::function<bool(const QByteArray &)> socketAnswers;

    static DisplayEnvironment system();
};

// None when a display is there (or a Qt platform was chosen explicitly); otherwise the one line
// to print: what is missing and how to run the program anyway.
std::optional<QString> missingDisplayMessage(const DisplayEnvironment &environment);
