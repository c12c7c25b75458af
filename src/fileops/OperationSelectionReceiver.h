#pragma once

#include <QList>
#include <QUrl>

// What a pane offers the moves dropped on its views: select the items an operation produced
// once its folder shows them. The pane implements it; a drop's view reaches its pane as its
// parent object (or, for a column, through the column's delegate).
class OperationSelectionReceiver
{
public:
    virtual ~OperationSelectionReceiver() = default;
    virtual void selectItemsAfterOperation(const QList<QUrl> &urls) = 0;
};
