#pragma once

#include <QList>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TagEditorTokenInputView;
class TagPillWrapView;

// The content of the tag editor popover: title, the number of files, the token input with the
// names every file carries, up to 12 suggested names, Cancel and Apply. Apply adds and removes
// the changed names on every file in the background; a failure beeps and leaves the editor open
// and enabled. Made only by TagEditorPopoverPresenter.
class TagEditorPopoverViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumSuggestions = 12;
    static constexpr int minimumWidth = 360;
    static constexpr int minimumHeight = 138;

    TagEditorPopoverViewController(const QList<QUrl> &urls, const QStringList &initialCommonTagNames,
                                   const QStringList &suggestionTagNames, QWidget *parent = nullptr);

    const QList<QUrl> &urls() const { return m_urls; }
    const QStringList &initialCommonTagNames() const { return m_initialCommonTagNames; }
    const QStringList &suggestionTagNames() const { return m_suggestionTagNames; }

    std::function<void()> onDidApply;
    std::function<void()> onDidCancel;
    // The system beep by default.
    std::function<void()> beep;

    TagEditorTokenInputView *tokenInputView() const { return m_tokenInputView; }
    TagPillWrapView *suggestionsTagsView() const { return m_suggestionsTagsView; }
    QWidget *suggestionsContainer() const { return m_suggestionsContainer; }
    QPushButton *applyButton() const { return m_applyButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }
    bool isApplying() const { return m_isApplying; }

    // Grows with the content, never shrinks, at least 360 by 138.
    QSize preferredContentSize() const { return m_preferredContentSize; }
    QSize sizeHint() const override { return m_preferredContentSize; }

    void focusTokenInput();
    void cancelClicked();
    void applyClicked();

signals:
    void preferredContentSizeChanged(const QSize &size);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildContent();
    QString subtitleText() const;
    void updatePreferredSize();
    void handleTokenNamesChanged();
    void refreshSuggestions();
    void addSuggestedTag(QString name);
    void apply();
    void finishApply(bool succeeded);
    void setApplying(bool applying);

    const QList<QUrl> m_urls;
    const QStringList m_initialCommonTagNames;
    const QStringList m_suggestionTagNames;
    TagEditorTokenInputView *m_tokenInputView = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    QWidget *m_suggestionsContainer = nullptr;
    QLabel *m_suggestionsTitleLabel = nullptr;
    TagPillWrapView *m_suggestionsTagsView = nullptr;
    bool m_isApplying = false;
    int m_maxObservedPreferredWidth = minimumWidth;
    int m_maxObservedPreferredHeight = minimumHeight;
    QSize m_preferredContentSize{minimumWidth, minimumHeight};
};
