#include "NautilusHost.h"

#include "app/OpenSchemeURL.h"
#include "platform/FilePath.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct MenuDeleter
{
    void operator()(NautilusHostMenu *menu) const { nautilus_host_menu_free(menu); }
};
using Menu = std::unique_ptr<NautilusHostMenu, MenuDeleter>;

QString owned(char *text)
{
    const QString result = QString::fromUtf8(text);
    nautilus_host_free(text);
    return result;
}

QString label(const Menu &menu)
{
    return owned(nautilus_host_menu_label(menu.get(), 0));
}

QString name(const Menu &menu)
{
    return owned(nautilus_host_menu_name(menu.get(), 0));
}

class NautilusModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char *error = nullptr;
        m_provider = nautilus_host_load_provider(VELLUMARCH_NAUTILUS_MODULE, &error);
        ASSERT_NE(m_provider, nullptr) << error;
        qputenv("LANGUAGE", "en");
    }
    void TearDown() override { nautilus_host_free_provider(m_provider); }

    Menu fileItems(const QList<QByteArray> &uris)
    {
        std::vector<const char *> list;
        for (const QByteArray &uri : uris)
            list.push_back(uri.constData());
        list.push_back(nullptr);
        return Menu(nautilus_host_file_items(m_provider, list.data()));
    }

    Menu backgroundItems(const QByteArray &uri)
    {
        return Menu(nautilus_host_background_items(m_provider, uri.constData()));
    }

    void *m_provider = nullptr;
};

TEST_F(NautilusModuleTest, OneItemForLocalItemsNoneForRemoteOnes)
{
    const struct
    {
        QList<QByteArray> uris;
        int items;
    } cases[] = {
        {{"file:///home/me/a"}, 1},
        {{"file:///home/me/a", "file:///home/me/b", "file:///home/me/c"}, 1},
        {{"x-vellumarch-remote://server/share/a"}, 0},
        {{"x-vellumarch-remote://server/share/a", "file:///home/me/b"}, 1},
        {{}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nautilus_host_menu_size(fileItems(c.uris).get()), c.items) << c.uris.join(' ').constData();

    EXPECT_EQ(nautilus_host_menu_size(backgroundItems("file:///home/me").get()), 1);
    EXPECT_EQ(nautilus_host_menu_size(backgroundItems("x-vellumarch-remote://server/share").get()), 0);
}

// Nautilus asks for both kinds for one menu and keys its actions by item name: with one name the
// background item's action would answer for the selection's.
TEST_F(NautilusModuleTest, SelectionAndBackgroundItemsHaveDifferentNames)
{
    const QString selection = name(fileItems({"file:///home/me/a"}));
    const QString background = name(backgroundItems("file:///home/me"));
    EXPECT_FALSE(selection.isEmpty());
    EXPECT_FALSE(background.isEmpty());
    EXPECT_NE(selection, background);
}

TEST_F(NautilusModuleTest, TheTitleFollowsTheLanguage)
{
    const struct
    {
        const char *language;
        const char *title;
    } cases[] = {
        {"ja_JP.UTF-8", "Vellumarch で開く"},
        {"en_GB", "Open in Vellumarch"},
        {"fr:ja", "Vellumarch で開く"},
        {"fr", "Open in Vellumarch"},
        {"jam", "Open in Vellumarch"},
    };
    for (const auto &c : cases) {
        qputenv("LANGUAGE", c.language);
        EXPECT_EQ(label(fileItems({"file:///a"})), QString::fromUtf8(c.title)) << c.language;
        EXPECT_EQ(label(backgroundItems("file:///a")), QString::fromUtf8(c.title)) << c.language;
    }
}

// The scheme's handler in this test's own desktop folders records the URL it is started with.
class RecordingSchemeHandler
{
public:
    RecordingSchemeHandler()
    {
        m_record = m_tree.path("recorded");
        const QString script = m_tree.file(
            "record.sh", QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                             .arg(m_record)
                             .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        write(data + "/applications/vellumarch-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script.toUtf8() +
                  " %u\nMimeType=x-scheme-handler/vellumarch;\n");
        write(config + "/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/vellumarch=vellumarch-recorder.desktop\n");
    }

    // The URL once the handler has run; empty when it never ran.
    QByteArray waitForURL() const
    {
        if (!QTest::qWaitFor([this] { return QFile::exists(m_record); }, 20000))
            return {};
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void write(const QString &path, const QByteArray &contents)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    TempTree m_tree;
    QString m_record;
};

TEST_F(NautilusModuleTest, ChoosingTheItemHandsTheSelectionToTheApplication)
{
    RecordingSchemeHandler handler;
    TempTree tree;
    const QList<QByteArray> paths = {
        QFile::encodeName(tree.folder("b folder")),
        QFile::encodeName(tree.file("a&b=c.txt")),
        QFile::encodeName(tree.root()) + "/caf\xe9",
    };
    QList<QByteArray> uris;
    for (const QByteArray &path : paths)
        uris.append(FilePath::toUrl(path).toEncoded());
    uris.insert(1, "x-vellumarch-remote://server/share/left-out");

    const Menu menu = fileItems(uris);
    ASSERT_EQ(nautilus_host_menu_size(menu.get()), 1);
    nautilus_host_menu_activate(menu.get(), 0);

    const QByteArray url = handler.waitForURL();
    ASSERT_FALSE(url.isEmpty()) << "the scheme's handler was not started";
    QList<QByteArray> received;
    for (const QUrl &item : parseOpenSchemeURL(QUrl::fromEncoded(url, QUrl::StrictMode)))
        received.append(FilePath::fromUrl(item));
    EXPECT_EQ(received, paths);
}

TEST_F(NautilusModuleTest, ChoosingTheBackgroundItemHandsTheFolderShown)
{
    RecordingSchemeHandler handler;
    TempTree tree;
    const QByteArray folder = QFile::encodeName(tree.folder("shown"));

    const Menu menu = backgroundItems(FilePath::toUrl(folder).toEncoded());
    ASSERT_EQ(nautilus_host_menu_size(menu.get()), 1);
    nautilus_host_menu_activate(menu.get(), 0);

    const QByteArray url = handler.waitForURL();
    ASSERT_FALSE(url.isEmpty()) << "the scheme's handler was not started";
    const QList<QUrl> items = parseOpenSchemeURL(QUrl::fromEncoded(url, QUrl::StrictMode));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(FilePath::fromUrl(items.first()), folder);
}

} // namespace
