#include "model/WindowState.h"

#include "model/StrictJson.h"

WindowState WindowState::builtIn()
{
    WindowState state;
    state.windowFrame = {{QStringLiteral("x"), 100},
                         {QStringLiteral("y"), 100},
                         {QStringLiteral("width"), 1200},
                         {QStringLiteral("height"), 700}};
    state.sidebarWidth = 200;
    state.leftPaneWidth = 450;
    state.rightPaneWidth = 450;
    state.viewMode = 0;
    state.isThreePaneMode = false;
    state.bottomPaneHeight = 250;
    state.topPanesHeight = 400;
    return state;
}

std::optional<QByteArray> WindowState::encode() const
{
    StrictJson::Writer writer;
    QJsonObject frame;
    for (auto it = windowFrame.begin(); it != windowFrame.end(); ++it)
        frame.insert(it.key(), writer.number(it.value()));
    const QJsonObject object{
        {QStringLiteral("windowFrame"), frame},
        {QStringLiteral("sidebarWidth"), writer.number(sidebarWidth)},
        {QStringLiteral("leftPaneWidth"), writer.number(leftPaneWidth)},
        {QStringLiteral("rightPaneWidth"), writer.number(rightPaneWidth)},
        {QStringLiteral("viewMode"), viewMode},
        {QStringLiteral("isThreePaneMode"), isThreePaneMode},
        {QStringLiteral("bottomPaneHeight"), writer.number(bottomPaneHeight)},
        {QStringLiteral("topPanesHeight"), writer.number(topPanesHeight)},
    };
    if (!writer.ok())
        return std::nullopt;
    return StrictJson::serialize(object);
}

namespace {

bool readFrame(const QJsonValue &value, QMap<QString, double> &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    QMap<QString, double> frame;
    for (auto it = object.begin(); it != object.end(); ++it) {
        double number = 0;
        if (!StrictJson::toNumber(it.value(), number))
            return false;
        frame.insert(it.key(), number);
    }
    out = frame;
    return true;
}

} // namespace

std::optional<WindowState> WindowState::decode(const QByteArray &json)
{
    const auto parsed = StrictJson::parse(json);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    const QJsonObject object = parsed->toObject();
    WindowState state;
    const bool ok = StrictJson::required(object, QStringLiteral("windowFrame"), state.windowFrame, readFrame)
        && StrictJson::required(object, QStringLiteral("sidebarWidth"), state.sidebarWidth, StrictJson::toNumber)
        && StrictJson::required(object, QStringLiteral("leftPaneWidth"), state.leftPaneWidth, StrictJson::toNumber)
        && StrictJson::required(object, QStringLiteral("rightPaneWidth"), state.rightPaneWidth, StrictJson::toNumber)
        && StrictJson::required(object, QStringLiteral("viewMode"), state.viewMode, StrictJson::toInteger)
        && StrictJson::required(object, QStringLiteral("isThreePaneMode"), state.isThreePaneMode, StrictJson::toBool)
        && StrictJson::required(object, QStringLiteral("bottomPaneHeight"), state.bottomPaneHeight, StrictJson::toNumber)
        && StrictJson::required(object, QStringLiteral("topPanesHeight"), state.topPanesHeight, StrictJson::toNumber);
    if (!ok)
        return std::nullopt;
    return state;
}
