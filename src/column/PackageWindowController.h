#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <memory>

class BrowserViewModel;
class ColumnViewController;

// A window of its own that browses the inside of a package in columns: its own model rooted at
// the package, and a column view without a pane (what a column view reports to a pane, such as
// opening items or renaming, has no receiver here). Every package window opens centred at
// 800 x 500 (at least 400 x 300), titled with the package's display name, and lives in the class's
// list until it closes; then it goes away. A change of any folder in the application re-reads its
// columns, keeping the chain and the selections. Main thread only.
class PackageWindowController : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 500;
    static constexpr int kMinimumWidth = 400;
    static constexpr int kMinimumHeight = 300;

    // Opens a window for the package; none when url is no package.
    static PackageWindowController *open(const QUrl &packageURL);
    // The windows open now, oldest first.
    static QList<PackageWindowController *> openWindows();

    ~PackageWindowController() override;

    const QUrl &packageURL() const { return m_packageURL; }
    BrowserViewModel *viewModel() const { return m_viewModel.get(); }
    ColumnViewController *columnViewController() const { return m_columnViewController; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit PackageWindowController(const QUrl &packageURL);
    void setupContent();
    void handleDirectoryChanged();
    void removeFromOpenWindows();

    const QUrl m_packageURL;
    std::unique_ptr<BrowserViewModel> m_viewModel;
    ColumnViewController *m_columnViewController = nullptr;
    quint64 m_observerToken = 0;
};
