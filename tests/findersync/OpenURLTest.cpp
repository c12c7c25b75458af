#include "app/OpenSchemeURL.h"
#include "platform/FilePath.h"

extern "C" {
#include "vellumarch-open-url.h"
}

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The URL the extension builds for the paths, as the application receives it on its command line.
QByteArray openURL(const QList<QByteArray> &paths)
{
    std::vector<const char *> list;
    for (const QByteArray &path : paths)
        list.push_back(path.constData());
    list.push_back(nullptr);
    std::unique_ptr<char, decltype(&g_free)> url(vellumarch_open_url_new(list.data()), &g_free);
    return url ? QByteArray(url.get()) : QByteArray();
}

// What the application's own scheme reader makes of the URL, as byte paths.
QList<QByteArray> readBack(const QByteArray &url)
{
    QList<QByteArray> paths;
    for (const QUrl &item : parseOpenSchemeURL(QUrl::fromEncoded(url, QUrl::StrictMode)))
        paths.append(FilePath::fromUrl(item));
    return paths;
}

TEST(OpenURLTest, EveryPathArrivesAsTheSameBytes)
{
    const QList<QList<QByteArray>> cases = {
        {"/home/me/My Projects"},
        {"/tmp/a&b=c+d#e%f?g"},
        {"/home/me/日本語のフォルダ"},
        {QByteArray("/tmp/caf\xff\xe9")},
        {"/"},
        {"~x"},
        {"/tmp/twice", "/tmp/twice"},
        {"/c", "/a", "/b"},
        {"/tmp/%41%2F", "/tmp/a b/ c;d,e:f@g$h!i'j(k)l*m"},
    };
    for (const QList<QByteArray> &paths : cases) {
        const QByteArray url = openURL(paths);
        ASSERT_FALSE(url.isEmpty());
        EXPECT_EQ(readBack(url), paths) << url.constData();
    }
}

TEST(OpenURLTest, TheFormWritten)
{
    EXPECT_EQ(openURL({"/Users/me/Projects", "/Users/me/Desktop"}),
              QByteArray("vellumarch://open?path=/Users/me/Projects&path=/Users/me/Desktop"));
    EXPECT_EQ(openURL({"/a b&c"}), QByteArray("vellumarch://open?path=/a%20b%26c"));
    EXPECT_EQ(openURL({}), QByteArray());
    EXPECT_EQ(vellumarch_open_url_new(nullptr), nullptr);
}

} // namespace
