#pragma once

// Why something did not happen - a read, a write, a print - as one value: a
// cause that a caller can branch on and a test can compare, and the reason
// line a message shows, in the user's words (the words are in
// core/messages.cpp). The cause is taken where the failure happens, from
// errno or from the program's own check, never recovered from a text.
//
// Every reader, writer and the print system returns a Result: the value,
// or the Failure in its place.

#include <QString>

#include <optional>
#include <utility>
#include <variant>

class QFileDevice;

namespace rytmo {

enum class FailureCause {
    // The system's, one for each reason line (SystemFailure maps errno).
    NoPermission, // EACCES, EPERM
    DiskFull, // ENOSPC, EDQUOT
    NotFound, // ENOENT
    ReadOnlyFileSystem, // EROFS
    IsDirectory, // EISDIR
    FileTooLarge, // EFBIG
    NotDirectory, // ENOTDIR: a part of the path
    NameTooLong, // ENAMETOOLONG
    LinkLoop, // ELOOP
    NotRegularFile, // a FIFO, a device, a socket; ESPIPE
    RunningProgram, // ETXTBSY
    AlreadyExists, // EEXIST
    Busy, // EBUSY
    TooManyLinks, // EMLINK
    OtherFileSystem, // EXDEV
    DirectoryNotEmpty, // ENOTEMPTY
    DiskError, // EIO
    NoDevice, // ENXIO, ENODEV
    NoMedium, // ENOMEDIUM
    NameOrOperationRefused, // EINVAL
    OperationRefused, // EOPNOTSUPP, ENOTSUP
    TooLargeToHandle, // EOVERFLOW
    InUse, // EAGAIN, EWOULDBLOCK
    NoLock, // ENOLCK, EDEADLK
    Interrupted, // EINTR
    TooManyOpenFiles, // EMFILE, ENFILE
    OutOfMemory, // ENOMEM
    NetworkFileGone, // ESTALE
    Disconnected, // ENOTCONN
    NoAnswer, // ETIMEDOUT, EHOSTDOWN, ENETDOWN
    RemoteDiskError, // EREMOTEIO
    FileSystemDamaged, // EUCLEAN
    WriteEndClosed, // EPIPE
    NotHandled, // EBADF, EFAULT, and a failure Qt reports without an errno
    OtherSystemError, // an errno without words of ours: its number is in the reason

    // The program's own refusals.
    OverCap, // a file (to read, or to be written) longer than its reader's cap
    PatternName, // a file name with * or ?, the chooser's pattern
    NoHomeFolder, // no folder for the settings file or a rewrite's journal
    KeptUnreadable, // a settings file that cannot be read is not overwritten
    OverlongCell, // a correlation data cell longer than a cell may be
    BadScoreDirectory, // the name chosen for the score files has no directory part
    NoScoreData, // no Vorna.Dat, an unreadable one, or not one whole record
    NoChartImage, // the chart has no picture to save
    ImageNotEncoded, // the picture could not be made a bitmap
    PrintNotStarted, // the page could not be begun
    PageNotMade, // the page could not be finished
    UnreadableDate, // a date text of a chart request that is not a date

    // The print system's.
    PrintLibraryMissing, // libcups cannot be loaded
    PrintLibraryUnusable, // it lacks a function
    PrintSystemUnreachable, // no connection to the server, or it is not available
    PrintSystemSilent, // no answer within the time allowed
    PrinterNotAccepting,
    PrinterNotFound,
    PrintNotAllowed,
    PrintRefused, // any other refusal: the print system's code is in the reason
    NoDefaultPrinter,
};

struct Failure
{
    // The cause with its reason line (FailureReason).
    explicit Failure(FailureCause cause);
    // The cause with a reason worded for where it happened.
    Failure(FailureCause cause, QString reason)
        : cause(cause)
        , reason(std::move(reason))
    {
    }

    FailureCause cause;
    QString reason;

    bool operator==(const Failure &) const = default;
};

// The failure of a system call that set error (an errno value), with its
// reason line; an errno we have no words for keeps its number.
Failure SystemFailure(int error);

// The failure of a QFile or QSaveFile, from the kind of error it reports:
// Qt keeps no errno, so this is coarser than SystemFailure and is used only
// where no system call of ours is at hand.
Failure FileDeviceFailure(const QFileDevice &device);

// The value of a call that may fail, or its Failure. Converts from either,
// so a function returns the one it has.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_held(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Failure failure)
        : m_held(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_held.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T &value() const & { return std::get<0>(m_held); }
    T &value() & { return std::get<0>(m_held); }
    T &&value() && { return std::get<0>(std::move(m_held)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }
    // The value, or other when !ok().
    T valueOr(T other) const & { return ok() ? value() : std::move(other); }

    // Only when !ok().
    const Failure &failure() const { return std::get<1>(m_held); }
    // The reason line; empty when ok().
    QString reason() const { return ok() ? QString() : failure().reason; }

private:
    std::variant<T, Failure> m_held;
};

// A call that only succeeds or fails: a save, a print.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_failure(std::move(failure))
    {
    }

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    const Failure &failure() const { return m_failure.value(); }
    // The reason line; empty when ok().
    QString reason() const { return ok() ? QString() : m_failure->reason; }

private:
    std::optional<Failure> m_failure;
};

} // namespace rytmo
