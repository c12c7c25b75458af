#include "rename/ui/SmartRenameWindowController.h"

#include "platform/L10n.h"

#include <QVBoxLayout>

namespace {
SmartRenameWindowController::ContentFactory &contentFactory()
{
    static SmartRenameWindowController::ContentFactory factory;
    return factory;
}
} // namespace

void SmartRenameWindowController::setContentFactory(ContentFactory factory)
{
    contentFactory() = std::move(factory);
}

SmartRenameWindowController::SmartRenameWindowController(const SmartRenameSourceItems &items, QWidget *parentWindow)
    : QDialog(parentWindow), m_items(items)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(L10n::text(QStringLiteral("menu.smartRename")));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

SmartRenameWindowController *SmartRenameWindowController::make(const SmartRenameSourceItems &items,
                                                               ApplyHandler onApply, QWidget *parentWindow)
{
    if (!contentFactory())
        return nullptr;
    auto *window = new SmartRenameWindowController(items, parentWindow);
    QPointer<SmartRenameWindowController> guard(window);
    ApplyHandler handler = [guard, onApply = std::move(onApply)](const SmartRenamePreviewResults &results) {
        if (guard)
            guard->apply(onApply, results);
    };
    QWidget *content = contentFactory()(items, std::move(handler), *window);
    if (!content) {
        delete window;
        return nullptr;
    }
    window->m_content = content;
    window->layout()->addWidget(content);
    return window;
}

void SmartRenameWindowController::apply(const ApplyHandler &onApply, const SmartRenamePreviewResults &results)
{
    // Once only, whatever the content does: a second Execute would rename the renamed items.
    if (m_applied)
        return;
    m_applied = true;
    if (onApply)
        onApply(results);
    endSheet();
}

void SmartRenameWindowController::beginSheet()
{
    setWindowModality(Qt::WindowModal);
    open();
}

void SmartRenameWindowController::endSheet()
{
    close();
}
