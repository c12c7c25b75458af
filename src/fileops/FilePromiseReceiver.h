#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class DropImportSerialQueue;

// What a promise source reports when it could not write a promised file.
struct FilePromiseError
{
    QString domain;
    int code = 0;
    QString description;
};

// One file promise of a drag. Asked to, it makes the dragging application write the promised
// file(s) into a folder of the receiving side's choice and reports every written file, or an
// error, to the reader, always on the queue it was given. A receiver that promises several files
// answers several times; one may also never answer.
class FilePromiseReceiver
{
public:
    using Reader = std::function<void(const QUrl &file, const std::optional<FilePromiseError> &error)>;

    virtual ~FilePromiseReceiver() = default;

    virtual void receivePromisedFiles(const QString &destination,
                                      std::shared_ptr<DropImportSerialQueue> queue, Reader reader) = 0;
};
