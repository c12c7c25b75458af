#include "tags/TagEditingEndSuppression.h"

#include "platform/Clock.h"

#include <algorithm>

void TagEditingEndSuppression::registerInternalInterruption()
{
    const QDateTime now = m_clock.now();
    ++m_pending;
    m_expiry = m_expiry.isValid() ? std::max(m_expiry, now.addMSecs(expiryMs)) : now.addMSecs(expiryMs);
    m_suppressUntil = m_suppressUntil.isValid() ? std::max(m_suppressUntil, now.addMSecs(graceMs))
                                                : now.addMSecs(graceMs);
}

bool TagEditingEndSuppression::isEditingEndSuppressed()
{
    const QDateTime now = m_clock.now();
    if (m_pending >= 1) {
        if (now > m_expiry) {
            m_pending = 0;
        } else {
            --m_pending;
            return true;
        }
    }
    return m_suppressUntil.isValid() && now < m_suppressUntil;
}

void TagEditingEndSuppression::noteCompositionChange()
{
    m_lastComposition = m_clock.now();
}

bool TagEditingEndSuppression::isConfirmingComposition() const
{
    if (!m_lastComposition.isValid())
        return false;
    const qint64 elapsed = m_lastComposition.msecsTo(m_clock.now());
    return elapsed >= 0 && elapsed < compositionConfirmMs;
}
