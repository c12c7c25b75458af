#pragma once

// Feedback felt through the pointing device, as the icon-size slider gives at its detent. The
// desktop has no such feedback, so the standard performer does nothing; tests count the calls.
class HapticFeedbackPerformer
{
public:
    virtual ~HapticFeedbackPerformer() = default;
    // The alignment pattern, at once.
    virtual void performAlignmentFeedback() {}
};
