#pragma once

// What every fuzz target shares: a check that stops the run with a readable
// message (libFuzzer then saves the input as a crash), a scratch directory
// per process for the readers that take a path, and a reader that splits the
// fuzzer's bytes into the pieces a target needs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <signal.h>
#include <unistd.h>

namespace rytmo::fuzz {

// Control characters and everything outside ASCII as \uXXXX, so a message
// shows exactly which characters broke a rule.
inline QByteArray visible(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\') {
            out += char(u);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(u));
            out += buffer;
        }
    }
    return out;
}

// Reads the fuzzer's bytes as UTF-8, except that a byte below
// special.size() stands for special[byte]: the characters a target's rules
// are about, so that the fuzzer meets them often.
inline QString textWithSpecials(const QByteArray &bytes, std::initializer_list<char16_t> special)
{
    QString text;
    QByteArray run;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < special.size()) {
            text += QString::fromUtf8(run);
            run.clear();
            text += QChar(*(special.begin() + u));
        } else {
            run += b;
        }
    }
    return text + QString::fromUtf8(run);
}

[[noreturn]] inline void fail(const char *file, int line, const char *rule, const QString &detail)
{
    std::fprintf(
        stderr, "%s:%d: rule broken: %s\n  %s\n", file, line, rule, visible(detail).constData());
    std::abort();
}

#define FUZZ_CHECK(rule, detail)                                                                   \
    do {                                                                                           \
        if (!(rule))                                                                               \
            ::rytmo::fuzz::fail(__FILE__, __LINE__, #rule, (detail));                              \
    } while (false)

// One directory for the whole run of this process, named after its pid
// (libFuzzer's -jobs start separate processes, so workers never share one).
// libFuzzer ends without running destructors, so each process first removes
// the directories of processes that are gone.
inline const QString &scratchDir()
{
    static const QString path = [] {
        const QString prefix = QStringLiteral("rytmo-fuzz-");
        QDir temp(QDir::tempPath());
        for (const QString &name : temp.entryList({ prefix + u'*' }, QDir::Dirs)) {
            bool number = false;
            const qint64 pid = name.mid(prefix.size()).toLongLong(&number);
            if (number && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                QDir(temp.filePath(name)).removeRecursively();
        }
        const QString dir = temp.filePath(prefix + QString::number(::getpid()));
        QDir(dir).removeRecursively();
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "no scratch directory %s\n", qPrintable(dir));
            std::abort();
        }
        return dir;
    }();
    return path;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// Takes pieces off the front of the input; past the end every piece is zero
// or empty, so a short input is still a valid one.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(reinterpret_cast<const char *>(data))
        , m_size(size)
    {
    }

    std::uint8_t byte() { return m_pos < m_size ? std::uint8_t(m_data[m_pos++]) : 0; }
    std::uint16_t word16()
    {
        const std::uint16_t lo = byte();
        return std::uint16_t(lo | byte() << 8);
    }
    // Up to the next NUL (dropped) or the end.
    QByteArray piece()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != '\0')
            ++m_pos;
        QByteArray bytes(m_data + start, qsizetype(m_pos - start));
        if (m_pos < m_size)
            ++m_pos;
        return bytes;
    }
    QByteArray take(std::size_t n)
    {
        n = std::min(n, m_size - m_pos);
        QByteArray bytes(m_data + m_pos, qsizetype(n));
        m_pos += n;
        return bytes;
    }
    QByteArray rest() { return take(m_size - m_pos); }
    bool atEnd() const { return m_pos >= m_size; }

private:
    const char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace rytmo::fuzz
