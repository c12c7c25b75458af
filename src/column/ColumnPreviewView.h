#pragma once

#include "browser/FileItem.h"
#include "tags/TagColor.h"

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <set>

class InlineQuickLookPreviewHostView;
class QLabel;
class QAbstractButton;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ResizeHandleView;
class TagEditorTokenInputView;

// The column after the last folder column: what that column has selected.
// - One item: a preview of it (a package: its 96-point icon), its name, its kind, size, pixel
//   size (pictures), creation, modification and last-opened dates, and its tags.
// - Several items: a documents image, their number, total size, the range of their creation and
//   modification dates, and their tags.
// The tag section shows seven balls (off, mixed, on: none, some or all shown items carry the
// colour), the named tags all shown items share as pills (a click turns them into an editor),
// and a button that removes all tags. Balls and the button act on the items shown, through the
// owner's callbacks; the names editor writes through the tag edits itself.
//
// The preview of a file is loaded only while the preview is visible in a window (else it waits)
// and again for the same location only once the file changed since it was read (another
// program wrote it, or saved it by a rename). The pixel size and the last-opened date are read on
// a worker and shown when the item is still shown. The user resizes the column with the handle
// on its trailing edge (120...560 points). Main thread only.
class ColumnPreviewView : public QWidget
{
    Q_OBJECT
public:
    enum class TagBallSelectionState { off, mixed, on };

    static constexpr int kPadding = 12;
    static constexpr int kDefaultIconSize = 96;
    static constexpr int kDefaultWidth = 220;
    static constexpr int kMinPreviewWidth = 120;
    static constexpr int kMaxPreviewWidth = 560;
    static constexpr qreal kAdaptiveHeightThresholdWidth = 450;
    static constexpr qreal kNarrowWidthHeightRatio = 1.3;
    static constexpr qreal kWideWidthFixedHeight = 450;
    static constexpr int kTagBallSide = 16;
    static const std::array<TagColor, 7> &tagBallOrder();

    // How edited tag names are written: the tag manager's edits by default.
    using TagEditApplier = std::function<void(const QStringList &added, const QStringList &removed,
                                              const QList<QUrl> &urls, std::function<void(bool)> completion)>;

    explicit ColumnPreviewView(QWidget *parent = nullptr);
    ~ColumnPreviewView() override;

    // Width: kept within 120...560; the preview's height follows it.
    void setColumnWidth(int width);
    int currentWidth() const { return m_currentWidth; }
    // The preview area's height for a column width: min(450, (width - 25) x 1.3).
    static qreal previewHeightForWidth(qreal width);
    void updatePreviewHeight(qreal width);
    qreal previewHeight() const { return m_previewHeight; }

    void showItem(const FileItemPtr &item);
    void showItems(const FileItemList &items);
    void showQuickLookArea();
    void showIconArea();
    bool isInIconMode() const { return m_iconMode; }
    bool isQuickLookHostVisible() const;
    void showPendingPreview();

    const FileItemPtr &currentItem() const { return m_currentItem; }
    const FileItemList &currentSelectionItems() const { return m_currentSelectionItems; }
    const std::optional<QUrl> &currentPreviewURL() const { return m_currentPreviewURL; }
    const std::optional<QUrl> &pendingPreviewURL() const { return m_pendingPreviewURL; }
    InlineQuickLookPreviewHostView *qlPreviewView() const { return m_host; }
    ResizeHandleView *resizeHandle() const { return m_resizeHandle; }
    QString nameText() const;
    QImage iconImage() const { return m_iconImage; }
    // The texts of the info rows, top to bottom (separators left out).
    QStringList infoTexts() const;
    // Whether the worker's reads for the shown item (or, for several, their tags) are still out.
    bool isReadingItemDetails() const { return m_detailsPending; }

    bool isInlinePreviewSuspended() const { return m_isInlinePreviewSuspended; }
    void setInlinePreviewSuspended(bool suspended) { m_isInlinePreviewSuspended = suspended; }
    // Movies and sounds of the preview never start by themselves.
    void switchAutostartOff();

    // Tag section.
    const QMap<TagColor, TagBallSelectionState> &tagBallStates() const { return m_tagBallStates; }
    QPushButton *removeAllTagsButton() const;
    // The controls Tab reaches, in order: the tag balls, then Remove All Tags.
    QList<QWidget *> keyboardControls() const;
    TagEditorTokenInputView *inlineTagEditorView() const;
    QWidget *inlineTagNamesHostView() const { return m_inlineTagNamesHost; }
    const QStringList &inlineTagInitialNames() const { return m_inlineTagInitialNames; }
    const QStringList &inlineTagDraftNames() const { return m_inlineTagDraftNames; }
    bool isApplyingInlineTagNames() const { return m_isApplyingInlineTagNames; }
    void setTagEditApplier(TagEditApplier applier) { m_tagEditApplier = std::move(applier); }

    void handleTagBallClicked(TagColor color);
    void handleRemoveAllTagsClicked();
    void handleInlineTagNamesAreaClicked() { beginInlineTagNamesEditing(); }
    void rebuildTagNamesArea();
    void beginInlineTagNamesEditing();
    void applyInlineTagNames();
    void finishInlineTagNamesApply(bool success, TagEditorTokenInputView *editor, const QStringList &finalNames);
    // Closes an open names editor without writing (the pane discards it from outside).
    void discardInlineTagEditing();

    // Callbacks of the owner.
    std::function<void(TagColor color, bool wasOn)> onTagToggleRequested;
    std::function<void()> onRemoveAllTagsRequested;
    std::function<void()> onTagNamesEditRequested;
    std::function<void(int width)> onWidthChanged;

    // Pure parts, for the owner and for tests.
    struct TagColorSummary
    {
        std::set<TagColor> commonColors;
        std::set<TagColor> anyColors;
        bool operator==(const TagColorSummary &) const = default;
    };
    // Read from the files (not the items' caches), so that any thread may ask.
    static TagColorSummary tagColorSummary(const FileItemList &items);
    static QStringList commonAdditionalTagNames(const FileItemList &items);
    static bool itemsHaveAdditionalTagNames(const FileItemList &items);
    static QImage makeTagBallImage(TagColor color, TagBallSelectionState state, bool hovered, int side,
                                   const QColor &accent, qreal devicePixelRatio = 2.0);
    // The date rows of a summary: none known: the unknown text; all on one day: one row; else the
    // range start and the latest date alone.
    enum class DateKind { created, modified };
    static QStringList summaryDateRows(const QList<QDateTime> &dates, DateKind kind);
    static QString summaryDateText(const QDateTime &date);
    static QString itemDateText(const QDateTime &date);
    // The kind row: the type's description, else the type's own text.
    static QString kindText(const FileItem &item);
    // Header-only reads (any thread).
    static std::optional<QSize> imagePixelSize(const QUrl &url);
    static std::optional<QDateTime> lastOpenedDate(const QUrl &url);

signals:
    // The worker's reads for the shown item arrived and their rows are filled.
    void itemDetailsShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupViews();
    void setupResizeHandle();
    void clearInfoRows();
    // Hides and lets go the old tag section kept while its control held the keys.
    void retireSectionHoldingKeys();
    // Gives the keys to control of a rebuilt tag section, once it shows, if they fell meanwhile.
    void returnKeysTo(QWidget *control);
    QLabel *appendInfoLabel(const QString &text);
    void appendSeparator();
    void rebuildInfoRows(const FileItemPtr &item);
    void readItemDetails(const FileItemPtr &item);
    // What the tag section of items shows, read from their files; any thread.
    struct TagSectionFacts
    {
        TagColorSummary summary;
        QStringList commonNames;
        bool anyNames = false;
        bool operator==(const TagSectionFacts &) const = default;
    };
    static TagSectionFacts readTagSectionFacts(const FileItemList &items);
    void appendTagsSection(const TagSectionFacts &facts);
    void readTagSectionOf(const FileItemList &items);
    void closeInlineTagEditor();
    void setNameText(const QString &text);

    InlineQuickLookPreviewHostView *m_host = nullptr;
    QWidget *m_hostRow = nullptr;
    QLabel *m_imageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QVBoxLayout *m_infoStack = nullptr;
    QScrollArea *m_scroll = nullptr;
    ResizeHandleView *m_resizeHandle = nullptr;
    int m_currentWidth = kDefaultWidth;
    qreal m_previewHeight = 0;
    QString m_fullName;
    QImage m_iconImage;
    bool m_iconMode = false;
    std::optional<QUrl> m_currentPreviewURL;
    std::optional<QUrl> m_pendingPreviewURL;
    FileItemPtr m_currentItem;
    FileItemList m_currentSelectionItems;
    bool m_isInlinePreviewSuspended = false;
    quint64 m_detailsGeneration = 0;
    bool m_detailsPending = false;
    QPointer<QLabel> m_pixelSizeLabel;
    QPointer<QLabel> m_lastOpenedLabel;

    QMap<TagColor, TagBallSelectionState> m_tagBallStates;
    QList<QPointer<QAbstractButton>> m_tagBallButtons;
    QPointer<QWidget> m_inlineTagNamesHost;
    QPointer<TagEditorTokenInputView> m_inlineTagEditor;
    QStringList m_inlineTagInitialNames;
    QStringList m_inlineTagDraftNames;
    bool m_isApplyingInlineTagNames = false;
    QPointer<QPushButton> m_removeAllButton;
    QString m_keysReturnTo; // the object name of the tag control that had the keys
    QPointer<QWidget> m_sectionHoldingKeys; // the old tag section, shown until the new one takes the keys
    TagSectionFacts m_shownTagFacts; // what the tag section last built shows
    TagEditApplier m_tagEditApplier;
};
