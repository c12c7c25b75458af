#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One posted notification: its name, the object that posted it (any value; a QObject pointer
// for objects) and its user info.
struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;

    // The object as a QObject, or null when it is not one.
    QObject *sender() const { return object.value<QObject *>(); }
};
