#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"

#include <QByteArray>

// Moves one item to a new path without ever replacing anything: a rename with
// renameat2(RENAME_NOREPLACE) on one volume; across volumes (EXDEV) a data copy, flushed to the
// disk, after which exactly the copied source entries are removed. A failed or cancelled copy
// removes its partial destination and leaves the source as it was. Special files inside a
// folder moved across volumes are left out (refused()) and stay at the source, in their
// folders; everything else moves. The copy's folder stays recorded (see DataCopier) until the
// source starts to go, so a move cut off before that leaves the source whole and the copy to
// the next start's removal.
class ItemMover
{
public:
    // dataArrived: see DataCopier::Options; for a copy across volumes.
    explicit ItemMover(DataCopier::CancelCheck isCancelled = {}, DataCopier::DataArrived dataArrived = {});

    // destination: the full path the item gets; it must not exist. Paths in bytes.
    FileError move(const QByteArray &source, const QByteArray &destination);

    // After an error: the item is complete at the destination (the copy succeeded and was
    // flushed) and only the removal of the source failed, so the destination must be kept.
    bool destinationComplete() const { return m_destinationComplete; }
    // Whether the last move copied data across volumes.
    bool copiedAcrossVolumes() const { return m_copiedAcrossVolumes; }
    // The special files the last move left at the source.
    const std::vector<DataCopier::Refusal> &refused() const { return m_refused; }

private:
    FileError moveByCopy(const QByteArray &source, const QByteArray &destination);
    // Writes the destination's volume to the disk; 0 or the error of the flush.
    static int flushVolumeOf(const QByteArray &destination);

    DataCopier::CancelCheck m_isCancelled;
    DataCopier::DataArrived m_dataArrived;
    bool m_destinationComplete = false;
    bool m_copiedAcrossVolumes = false;
    std::vector<DataCopier::Refusal> m_refused;
};
