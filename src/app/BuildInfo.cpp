#include "app/BuildInfo.h"

#include <QGuiApplication>

#ifndef VELLUMARCH_VERSION
#define VELLUMARCH_VERSION ""
#endif
#ifndef VELLUMARCH_BUILD
#define VELLUMARCH_BUILD ""
#endif
#ifndef VELLUMARCH_RIGHTS_NOTICE
#define VELLUMARCH_RIGHTS_NOTICE ""
#endif

BuildInfo BuildInfo::current()
{
    return {QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName(),
            QStringLiteral(VELLUMARCH_VERSION), QStringLiteral(VELLUMARCH_BUILD),
            QString::fromUtf8(VELLUMARCH_RIGHTS_NOTICE)};
}
