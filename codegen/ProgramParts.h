#pragma once

#include <QString>

#include <functional>

// A program text handed on in order, in parts of about a megabyte that each end at the end of a
// line. A window of thousands of controls makes a program of tens of megabytes: grown as one
// string it is copied at every doubling, and written as one it is held twice, as text and as bytes.
class ProgramParts
{
public:
    using Take = std::function<void(const QString &part)>;

    explicit ProgramParts(Take take);
    ProgramParts(const ProgramParts &) = delete;
    ProgramParts &operator=(const ProgramParts &) = delete;

    ProgramParts &operator+=(const QString &text);
    // Hands on what is left.
    void finish();

private:
    static constexpr int kPartSize = 1 << 20;
    Take m_take;
    QString m_current;
};
