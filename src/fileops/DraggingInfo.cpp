#include "fileops/DraggingInfo.h"

namespace {

class NoPromiseDraggingInfo final : public DraggingInfo
{
public:
    std::optional<QStringList> namesOfPromisedFilesDroppedAtDestination(const QString &) override
    {
        return std::nullopt;
    }
};

} // namespace

DraggingInfo &DraggingInfo::none()
{
    static NoPromiseDraggingInfo info;
    return info;
}
