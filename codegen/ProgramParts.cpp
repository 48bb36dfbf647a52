/*
 * Gathers generated text and passes it to the callback in order; the caller must call finish()
 * after the last piece, or the remainder is never handed on.
 */
#include "ProgramParts.h"

#include <utility>

ProgramParts::ProgramParts(Take take)
    : m_take(std::move(take))
{
}

ProgramParts &ProgramParts::operator+=(const QString &text)
{
    const bool atLineEnd = m_current.isEmpty() || m_current.endsWith(QLatin1Char('\n'));
    if (text.size() >= kPartSize && atLineEnd) {
        // A large piece goes on as it is, uncopied.
        finish();
        // The pending text was handed on first, which keeps the order.
        m_take(text);
        return *this;
    }
    m_current += text;
    if (m_current.size() >= kPartSize && m_current.endsWith(QLatin1Char('\n')))
        finish();
    return *this;
}

void ProgramParts::finish()
{
    if (m_current.isEmpty())
        return;
    m_take(m_current);
    m_current.clear();
}
