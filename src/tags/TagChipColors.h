#pragma once

#include <QColor>
#include <QString>

// The colours of a tag pill, decided by the tag name alone: a name that denotes a label colour
// shows in that colour (dark text on yellow, white on the others), every other name as a gray
// pill with white text.
struct TagChipColors
{
    QColor background;
    QColor text;

    static TagChipColors forName(const QString &name);

    bool operator==(const TagChipColors &) const = default;
};
