#include "model/UuidText.h"

#include <QUuid>

QString UuidText::make()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
