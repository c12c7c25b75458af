#pragma once

#include "browser/SearchAttribute.h"
#include "browser/SearchScope.h"

#include <QPointer>
#include <QWidget>

class BusyIndicator;
class QAbstractButton;
class QButtonGroup;
class QToolButton;
class SearchFilterBarViewDelegate;

// The thin bar a pane shows below its header while it searches: where the search looks (the
// pane's folder or the whole computer), what it matches (names, contents, tags; never none),
// whether a content search the index leaves empty reads the files one by one (shown only for a
// content search in the folder), a spinner the pane runs while a search is in flight, and a
// close button. In a narrow pane the choices keep their sizes and the bar cuts them off before the
// spinner and the close button. The bar keeps its choices only to draw its controls and reports
// every change to its delegate; it knows nothing of searching. The pane gives it its height (28 px).
class SearchFilterBarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int nameTag = 0;
    static constexpr int contentTag = 1;
    static constexpr int tagTag = 2;
    static constexpr int sequentialTag = 10;

    explicit SearchFilterBarView(QWidget *parent = nullptr);

    // Held weakly: lifetime is an object that dies with the delegate.
    void setDelegate(SearchFilterBarViewDelegate *delegate, QObject *lifetime);

    QString currentFolderName;
    SearchScope currentScope() const { return m_currentScope; }
    SearchAttribute currentAttributes() const { return m_currentAttributes; }
    bool isSequentialSearchEnabled() const { return m_isSequentialSearchEnabled; }
    // Shows these choices without reporting them (a bar that must agree with its model).
    void showChoices(SearchScope scope, SearchAttribute attributes, bool sequential);

    // Relabels the first scope button from currentFolderName.
    void updateScopeLabel();
    void updateAttributeButtons();
    void updateSequentialVisibility();

    // The controls Tab reaches, in order; the close button stays the pointer's (Escape in the
    // search field ends the search).
    QList<QWidget *> keyboardControls() const;
    // The controls, for the pane and for tests.
    QToolButton *scopeButton(SearchScope scope) const;
    QToolButton *nameButton() const { return m_nameButton; }
    QToolButton *contentButton() const { return m_contentButton; }
    QToolButton *tagButton() const { return m_tagButton; }
    QToolButton *sequentialButton() const { return m_sequentialButton; }
    QWidget *sequentialSeparator() const { return m_sequentialSeparator; }
    QToolButton *closeButton() const { return m_closeButton; }
    BusyIndicator *progressIndicator() const { return m_progressIndicator; }
    QColor backgroundColor() const;
    QColor separatorColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupControls();
    QToolButton *makeAttributeButton(const QString &title, int tag);
    QWidget *makeSeparator();
    // Gives the row of choices its own size, vertically centred in the space before the spinner.
    void placeLeadingRow();
    void applyColors();
    void scopeChanged(int index);
    void attributeClicked(QAbstractButton *sender);
    void closeClicked();
    SearchFilterBarViewDelegate *delegate() const;

    SearchFilterBarViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateLifetime;
    QWidget *m_leadingClip = nullptr;
    QWidget *m_leadingRow = nullptr;
    QButtonGroup *m_scopeGroup = nullptr;
    QToolButton *m_folderScopeButton = nullptr;
    QToolButton *m_computerScopeButton = nullptr;
    QToolButton *m_nameButton = nullptr;
    QToolButton *m_contentButton = nullptr;
    QToolButton *m_tagButton = nullptr;
    QToolButton *m_sequentialButton = nullptr;
    QWidget *m_sequentialSeparator = nullptr;
    QWidget *m_separatorView = nullptr;
    QToolButton *m_closeButton = nullptr;
    BusyIndicator *m_progressIndicator = nullptr;
    SearchScope m_currentScope = SearchScope::currentFolder;
    SearchAttribute m_currentAttributes = SearchAttribute::name;
    bool m_isSequentialSearchEnabled = true;
};
