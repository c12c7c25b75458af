#pragma once

#include <memory>

// How many programmatic selections are running that must not make the pane the window's active
// pane. Raised and lowered only through ActivationSuppression guards, never below zero.
class ActivationSuppressionCount
{
public:
    int value() const { return *m_count; }
    bool isSuppressing() const { return *m_count > 0; }

private:
    friend class ActivationSuppression;
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

// Raises the count for its lifetime. It may outlive the count's owner (a deferred selection that
// is dropped with its pane): it then lowers nothing.
class ActivationSuppression
{
public:
    explicit ActivationSuppression(const ActivationSuppressionCount &count);
    ~ActivationSuppression();
    ActivationSuppression(const ActivationSuppression &) = delete;
    ActivationSuppression &operator=(const ActivationSuppression &) = delete;

private:
    std::weak_ptr<int> m_count;
};
