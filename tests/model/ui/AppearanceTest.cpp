#include "model/DesktopColorScheme.h"
#include "model/Settings.h"
#include "model/ui/AppearanceLayerView.h"
#include "model/ui/ApplicationAppearance.h"
#include "platform/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A stand-in for xdg-desktop-portal's settings interface on a private bus.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 1;

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        if (nameSpace != "org.freedesktop.appearance" || key != "color-scheme")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }

signals:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

// Counts SettingChanged signals from anyone, to know when a signal has been delivered.
class SignalCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;

public slots:
    void seen(const QDBusMessage &) { ++count; }
};

QColor windowColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

// The application's style and palette are the process's: a case that applies an appearance puts
// back the platform's palette and the style it found, or a dark palette it left would be every
// later window's starting palette.
class AppearanceTest : public testing::Test
{
protected:
    ~AppearanceTest() override
    {
        QApplication::setPalette(QPalette());
        if (QApplication::style()->name() != styleName)
            QApplication::setStyle(QStyleFactory::create(styleName));
    }

    const QString styleName = QApplication::style()->name();
};

TEST_F(AppearanceTest, ChosenAppearanceSetsFusionAndOurPalettes)
{
    TempTree tree;
    UserDefaults defaults(tree.path("defaults.plist"));
    Settings settings(defaults);
    ApplicationAppearance appearance(nullptr);
    appearance.install(settings);

    settings.setAppAppearance(AppAppearance::automatic);
    const QColor platform = windowColor();
    EXPECT_EQ(QApplication::style()->name(), "fusion");

    settings.setAppAppearance(AppAppearance::dark);
    EXPECT_EQ(windowColor(), ApplicationAppearance::darkPalette().color(QPalette::Window));
    EXPECT_TRUE(DynamicColor::isDark(QApplication::palette()));
    settings.setAppAppearance(AppAppearance::light);
    EXPECT_EQ(windowColor(), ApplicationAppearance::lightPalette().color(QPalette::Window));
    EXPECT_FALSE(DynamicColor::isDark(QApplication::palette()));

    settings.setAppAppearance(AppAppearance::automatic);
    EXPECT_EQ(windowColor(), platform) << "automatic without a desktop preference is the platform palette";
    // Only the view with the keys draws the bright selection, in every appearance.
    for (const AppAppearance chosen : {AppAppearance::automatic, AppAppearance::light, AppAppearance::dark}) {
        settings.setAppAppearance(chosen);
        const QPalette palette = QApplication::palette();
        EXPECT_NE(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Active, QPalette::Highlight))
            << int(chosen);
        EXPECT_NE(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Active, QPalette::Window))
            << int(chosen) << ": the quiet selection still shows on the background";
    }
}

// Dividers and frames are drawn in the shading roles; in each appearance they must sit near the
// background, not near the text, or they glare as light lines on a dark window.
TEST_F(AppearanceTest, ShadingRolesBelongToTheirAppearance)
{
    const auto distance = [](const QColor &a, const QColor &b) { return std::abs(a.lightness() - b.lightness()); };
    for (const QPalette &palette : {ApplicationAppearance::lightPalette(), ApplicationAppearance::darkPalette()}) {
        SCOPED_TRACE(DynamicColor::isDark(palette) ? "dark" : "light");
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        for (const QPalette::ColorRole role : {QPalette::Mid, QPalette::Midlight, QPalette::Dark}) {
            SCOPED_TRACE(role);
            EXPECT_LT(distance(palette.color(role), window), distance(palette.color(role), text));
        }
        EXPECT_NE(palette.color(QPalette::Mid).lightness(), window.lightness()) << "a divider must show";
    }
}

TEST_F(AppearanceTest, AutomaticFollowsTheDesktopPortal)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    QDBusConnection server = bus.connect("portal-server");
    FakePortal portal;
    ASSERT_TRUE(server.registerObject("/org/freedesktop/portal/desktop", &portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(server.registerService("org.freedesktop.portal.Desktop"));

    DesktopColorScheme scheme(bus.connect("portal-client"));
    ApplicationAppearance appearance(&scheme);
    appearance.apply(AppAppearance::automatic);
    ASSERT_TRUE(waitUntil([&] { return scheme.preference().has_value(); }));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::dark);
    EXPECT_EQ(windowColor(), ApplicationAppearance::darkPalette().color(QPalette::Window));

    // Another peer on the bus cannot change the answer.
    QDBusConnection intruderBus = bus.connect("portal-intruder");
    FakePortal intruder;
    ASSERT_TRUE(intruderBus.registerObject("/org/freedesktop/portal/desktop", &intruder,
                                           QDBusConnection::ExportAllSignals));
    SignalCounter counter;
    ASSERT_TRUE(bus.connect("portal-client").connect(QString(), "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.Settings", "SettingChanged",
                                                     &counter, SLOT(seen(QDBusMessage))));
    // The counter's match rule reaches the bus daemon on its own time: the intruder says it again
    // until the client has surely heard it.
    ASSERT_TRUE(waitUntil([&] {
        if (counter.count == 0)
            emit intruder.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
        return counter.count > 0;
    }));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::dark);

    emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
    ASSERT_TRUE(waitUntil([&] { return scheme.preference() == DesktopColorScheme::Preference::light; }));
    EXPECT_EQ(windowColor(), ApplicationAppearance::lightPalette().color(QPalette::Window));

    appearance.apply(AppAppearance::dark);
    emit portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
    drainEvents();
    EXPECT_EQ(windowColor(), ApplicationAppearance::darkPalette().color(QPalette::Window))
        << "an explicit choice ignores the desktop";
}

TEST_F(AppearanceTest, NoPortalMeansNoPreference)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    DesktopColorScheme scheme(bus.connect("portal-client"));
    bool answered = false;
    QObject::connect(&scheme, &DesktopColorScheme::changed, [&] { answered = true; });
    drainEvents();
    EXPECT_FALSE(scheme.preference());
    EXPECT_FALSE(answered);
}

class LayerViewTest : public testing::Test
{
protected:
    LayerViewTest() { view.onAppearanceChanged = [this] { ++callbacks; }; }
    void setPalette(const QPalette &palette)
    {
        window.setPalette(palette);
        drainEvents();
    }

    QWidget window;
    AppearanceLayerView view;
    int callbacks = 0;
    const DynamicColor background{QColor(Qt::white), QColor(Qt::black)};
};

TEST_F(LayerViewTest, ColoursFollowPaletteChangesAndWindowMoves)
{
    view.setWantsLayer(true);
    view.appearanceBackgroundColor = background;
    EXPECT_FALSE(view.layerBackgroundColor()) << "nothing changes until the colours are updated";

    view.setParent(&window);
    EXPECT_EQ(view.layerBackgroundColor(), background.resolved(view.palette()));
    EXPECT_EQ(callbacks, 1);

    setPalette(ApplicationAppearance::darkPalette());
    EXPECT_EQ(view.layerBackgroundColor(), QColor(Qt::black));
    setPalette(ApplicationAppearance::lightPalette());
    EXPECT_EQ(view.layerBackgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(view.layerBorderColor()) << "an unset colour leaves the layer's colour alone";
    EXPECT_GE(callbacks, 3);

    view.appearanceBorderColor = DynamicColor(QPalette::Highlight);
    view.updateAppearanceColors();
    EXPECT_EQ(view.layerBorderColor(), ApplicationAppearance::lightPalette().color(QPalette::Highlight));
}

TEST_F(LayerViewTest, WithoutALayerOnlyTheCallbackRuns)
{
    view.appearanceBackgroundColor = background;
    view.setParent(&window);
    setPalette(ApplicationAppearance::darkPalette());
    EXPECT_FALSE(view.layerBackgroundColor());
    EXPECT_GE(callbacks, 2);
}

} // namespace

#include "AppearanceTest.moc"
