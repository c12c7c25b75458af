#pragma once

#include "model/SystemSidebarItemID.h"

#include <QIcon>
#include <QString>

// How a built-in sidebar item is shown in the preference tables: its symbol and its title.
namespace SidebarItemPresentation {

QString symbolName(SystemSidebarItemID id);
QIcon icon(SystemSidebarItemID id);
// The localised title; the cloud drive keeps its product name in every language.
QString title(SystemSidebarItemID id);

} // namespace SidebarItemPresentation
