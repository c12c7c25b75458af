#include "support/ui/Snapshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString snapshotWidget(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELLUMARCH_SNAPSHOT_DIR");
    if (folder.isEmpty() || !widget)
        return {};
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path, "PNG") ? path : QString();
}
