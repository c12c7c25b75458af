#pragma once

#include "browser/SearchAttribute.h"
#include "browser/SearchScope.h"

// What the search filter bar reports to its pane, each with the new value only.
class SearchFilterBarViewDelegate
{
public:
    virtual ~SearchFilterBarViewDelegate() = default;

    virtual void searchFilterBarDidChangeScope(SearchScope scope) = 0;
    // Never empty.
    virtual void searchFilterBarDidChangeAttributes(SearchAttribute attributes) = 0;
    virtual void searchFilterBarDidChangeSequentialSearch(bool enabled) = 0;
    virtual void searchFilterBarDidRequestClose() = 0;
};
