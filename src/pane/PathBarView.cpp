#include "pane/PathBarView.h"

PathBarView::PathBarView(QWidget *parent) : QWidget(parent)
{
}
