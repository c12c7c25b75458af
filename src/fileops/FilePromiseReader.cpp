#include "fileops/FilePromiseReader.h"

namespace {

class NoFilePromiseReader final : public FilePromiseReader
{
public:
    QList<std::shared_ptr<FilePromiseReceiver>> receivers(const QMimeData &) const override { return {}; }
};

} // namespace

const FilePromiseReader &FilePromiseReader::none()
{
    static const NoFilePromiseReader reader;
    return reader;
}
