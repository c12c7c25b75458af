#pragma once

#include <QDateTime>

class Clock;

// Tells an end of editing that the tag token input caused itself (a click among its pills, a
// deleted pill, a caret move, a confirmed input-method conversion) from one where the user left
// the editor. Each internal interruption is announced: it suppresses one end of editing while it
// is younger than 1.2 s, and every end within 0.55 s of the latest announcement. It also
// remembers when input-method composition last changed, so that the Return that confirms a
// conversion within 0.3 s is not taken as a command.
class TagEditingEndSuppression
{
public:
    static constexpr int expiryMs = 1200;
    static constexpr int graceMs = 550;
    static constexpr int compositionConfirmMs = 300;

    explicit TagEditingEndSuppression(const Clock &clock) : m_clock(clock) {}

    void registerInternalInterruption();
    // Consumes one announced interruption when there is a live one; else true within the grace
    // period.
    bool isEditingEndSuppressed();

    void noteCompositionChange();
    // True less than 0.3 s after the latest composition change (and not before it).
    bool isConfirmingComposition() const;

    int pendingInterruptions() const { return m_pending; }

private:
    const Clock &m_clock;
    int m_pending = 0;
    QDateTime m_expiry;
    QDateTime m_suppressUntil;
    QDateTime m_lastComposition;
};
