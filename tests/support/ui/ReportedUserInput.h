#pragma once

// For its lifetime the application tells UserInputMonitor of the person's input as it delivers it,
// as the program does; elsewhere a case raises the monitor itself where it stands in for a person.
class ReportedUserInput
{
public:
    ReportedUserInput();
    ~ReportedUserInput();
    ReportedUserInput(const ReportedUserInput &) = delete;
    ReportedUserInput &operator=(const ReportedUserInput &) = delete;
};
