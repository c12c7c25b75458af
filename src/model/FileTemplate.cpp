#include "model/FileTemplate.h"

#include "model/StrictJson.h"
#include "platform/L10n.h"

QString FileTemplate::htmlSkeleton()
{
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"en\">\n"
                          "<head>\n"
                          "    <meta charset=\"utf-8\">\n"
                          "    <title></title>\n"
                          "</head>\n"
                          "<body>\n"
                          "\n"
                          "</body>\n"
                          "</html>");
}

QList<FileTemplate> FileTemplate::builtIns()
{
    static const QList<FileTemplate> templates{
        {L10n::text(QStringLiteral("template.textFile")), QStringLiteral("txt"), QString()},
        {L10n::text(QStringLiteral("template.htmlFile")), QStringLiteral("html"), htmlSkeleton()},
        {L10n::text(QStringLiteral("template.markdownFile")), QStringLiteral("md"), QString()},
    };
    return templates;
}

QByteArray FileTemplate::encodeList(const QList<FileTemplate> &templates)
{
    QJsonArray array;
    for (const FileTemplate &item : templates) {
        array.append(QJsonObject{
            {QStringLiteral("name"), item.name},
            {QStringLiteral("fileExtension"), item.fileExtension},
            {QStringLiteral("content"), item.content},
        });
    }
    return StrictJson::serialize(array);
}

namespace {

bool readTemplate(const QJsonValue &value, FileTemplate &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    return StrictJson::required(object, QStringLiteral("name"), out.name, StrictJson::toString)
        && StrictJson::required(object, QStringLiteral("fileExtension"), out.fileExtension, StrictJson::toString)
        && StrictJson::required(object, QStringLiteral("content"), out.content, StrictJson::toString);
}

} // namespace

std::optional<QList<FileTemplate>> FileTemplate::decodeList(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    QList<FileTemplate> templates;
    if (!parsed || !StrictJson::toList(*parsed, templates, readTemplate))
        return std::nullopt;
    return templates;
}
