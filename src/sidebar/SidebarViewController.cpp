#include "sidebar/SidebarViewController.h"

SidebarViewController::SidebarViewController(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
}
