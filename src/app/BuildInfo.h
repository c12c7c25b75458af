#pragma once

#include <QString>

// What the build tells of itself: the version, the build number and the rights notice.
struct BuildInfo
{
    QString displayName; // none: the application name is used
    QString name;
    QString shortVersion;
    QString buildVersion;
    QString rightsNotice; // empty: no rights line

    // The values of this build and the running application.
    static BuildInfo current();
};
