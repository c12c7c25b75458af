#include "fileops/MailMessageSource.h"

namespace {

class NoMailMessageSource final : public MailMessageSource
{
public:
    std::optional<QString> selectedMessageSource() override { return std::nullopt; }
    Answer messageSource(const QString &) override { return {}; }
};

} // namespace

MailMessageSource &MailMessageSource::none()
{
    static NoMailMessageSource source;
    return source;
}
