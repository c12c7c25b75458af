#include "pane/ActivationSuppression.h"

#include <algorithm>

ActivationSuppression::ActivationSuppression(const ActivationSuppressionCount &count) : m_count(count.m_count)
{
    ++*count.m_count;
}

ActivationSuppression::~ActivationSuppression()
{
    if (const std::shared_ptr<int> count = m_count.lock())
        *count = std::max(*count - 1, 0);
}
