#pragma once

#include "browser/FileItem.h"
#include "fileops/DragVolumes.h"
#include "fileops/DropDecision.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class BrowserViewModel;
class DropZoneManager;
class QDropEvent;
class QMimeData;
class QObject;

// The drop side shared by the list and the icon view: what a drag over the view would do, and
// the drop itself (copy, move, aliases, import of content that is not yet a file), with the drop
// zone's records and the selection of the results. The answer during the drag and the drop come
// from the same rule with the same inputs (the drag's existing files and the event's keys), so
// the pointer shows what the drop does. Main thread only.
class FileViewDropHandler
{
public:
    enum class Flavor { list, grid };
    // Whether a drop event's drag started in one of this application's views.
    using SourceTest = std::function<bool(const QDropEvent &event)>;

    explicit FileViewDropHandler(Flavor flavor, DragVolumes::Probe volumeProbe = DragVolumes::systemProbe(),
                                 SourceTest sourceIsOwnView = {});

    // A drag entered the view: volumes are read anew for it.
    void beginDrag();
    // What a drag of these items carries: their file URLs, leaving out items still being
    // written; none when nothing is left to hand anywhere.
    static std::unique_ptr<QMimeData> dragData(const FileItemList &items);
    // The drag's existing files and whether anything at all on it can become files.
    static QList<QUrl> draggedFiles(const QMimeData &data);
    static bool isAcceptable(const QMimeData &data);

    DropDecision::Operation decide(const QDropEvent &event, const QUrl &destination, const BrowserViewModel *model);
    // Starts the drop into destination; false when the drag holds nothing to drop there.
    // view: the view controller, which passes selections on to its pane (held weakly).
    bool perform(const QDropEvent &event, const QUrl &destination, BrowserViewModel *model, QObject *view);

    // Staging files of an import whose copy failed or was partial: removed when the application
    // quits at the latest.
    static void removeAtQuit(const std::function<void()> &cleanup);

private:
    bool sourceIsOwnView(const QDropEvent &event) const;
    DropDecision::Input inputOf(const QDropEvent &event, const QList<QUrl> &files, const QUrl &destination,
                                const BrowserViewModel *model) const;
    void importContent(const QMimeData &data, const QUrl &destination, BrowserViewModel *model, QObject *view);
    QString logPrefix() const;

    Flavor m_flavor;
    DragVolumes m_volumes;
    SourceTest m_sourceIsOwnView;
};
