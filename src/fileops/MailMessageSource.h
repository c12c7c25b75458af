#pragma once

#include <QString>
#include <optional>

// The mail application that a message was dragged out of, asked for the raw source of a
// message. Called on a worker thread; implementations must be safe there. No mail application
// on Linux offers this, so the standard source answers nothing; tests give their own.
class MailMessageSource
{
public:
    struct Answer
    {
        std::optional<QString> source;  // the message's source text, when there is one
        std::optional<int> errorCode;   // set when the mail application reported an error
    };

    virtual ~MailMessageSource() = default;

    // The source of the message selected in the mail application; none when there is none.
    virtual std::optional<QString> selectedMessageSource() = 0;
    // The source of the first message with this message id. The id is passed as a value, never
    // turned into script text.
    virtual Answer messageSource(const QString &messageId) = 0;

    static MailMessageSource &none();
};
