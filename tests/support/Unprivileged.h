#pragma once

#include <QString>

// Permission checks do not apply to root, and tests run as root in CI: while an
// UnprivilegedScope lives, the whole process runs as the user "nobody" (the saved user id keeps
// the way back). Outside root it changes nothing.
class UnprivilegedScope
{
public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;

private:
    bool m_dropped = false;
};

// Lets every folder from path up to the private test root be entered (not read) by other
// users, so that "nobody" can reach path.
void openTraversal(const QString &path);
