/*
 * Turns an errno value or the error kind of a Qt file device into a Failure. An errno is looked up
 * in a constant table that gives its cause, and the cause alone then determines the reason line;
 * an errno without a row keeps its number in the reason instead. The Qt route bypasses the table
 * and can tell only four causes apart. No state is kept between calls.
 */
#include "core/failure.h"

#include "core/messages.h"

#include <QFileDevice>

#include <cerrno>

namespace rytmo {

namespace {

// Several errnos may share one cause, as EACCES and EPERM do, but a second row for the same errno
// would have no effect: the search stops at the first match.
struct ErrnoCause
{
    int error;
    FailureCause cause;
};

// Every errno a file or folder name can meet on the way to its bytes:
// opening, reading, writing, reserving room, syncing, renaming, making a
// folder.
const ErrnoCause ErrnoCauses[] = {
    { EACCES, FailureCause::NoPermission },
    { EPERM, FailureCause::NoPermission },
    { ENOSPC, FailureCause::DiskFull },
#ifdef EDQUOT
    { EDQUOT, FailureCause::DiskFull },
#endif
    { ENOENT, FailureCause::NotFound },
    { EROFS, FailureCause::ReadOnlyFileSystem },
    { EISDIR, FailureCause::IsDirectory },
    { EFBIG, FailureCause::FileTooLarge },
    { ENOTDIR, FailureCause::NotDirectory },
    { ENAMETOOLONG, FailureCause::NameTooLong },
    { ELOOP, FailureCause::LinkLoop },
    { ETXTBSY, FailureCause::RunningProgram },
    { EEXIST, FailureCause::AlreadyExists },
    { EBUSY, FailureCause::Busy },
    { EMLINK, FailureCause::TooManyLinks },
    { EXDEV, FailureCause::OtherFileSystem },
    { ENOTEMPTY, FailureCause::DirectoryNotEmpty },
    { EIO, FailureCause::DiskError },
    { ENXIO, FailureCause::NoDevice },
    { ENODEV, FailureCause::NoDevice },
#ifdef ENOMEDIUM
    { ENOMEDIUM, FailureCause::NoMedium },
#endif
    { ESPIPE, FailureCause::NotRegularFile },
    { EINVAL, FailureCause::NameOrOperationRefused },
    { EOPNOTSUPP, FailureCause::OperationRefused },
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    { ENOTSUP, FailureCause::OperationRefused },
#endif
    { EOVERFLOW, FailureCause::TooLargeToHandle },
    { EAGAIN, FailureCause::InUse },
#if EWOULDBLOCK != EAGAIN
    { EWOULDBLOCK, FailureCause::InUse },
#endif
    { ENOLCK, FailureCause::NoLock },
    { EDEADLK, FailureCause::NoLock },
    { EINTR, FailureCause::Interrupted },
    { EMFILE, FailureCause::TooManyOpenFiles },
    { ENFILE, FailureCause::TooManyOpenFiles },
    { ENOMEM, FailureCause::OutOfMemory },
    { ESTALE, FailureCause::NetworkFileGone },
#ifdef ENOTCONN
    { ENOTCONN, FailureCause::Disconnected },
#endif
    { ETIMEDOUT, FailureCause::NoAnswer },
    { EHOSTDOWN, FailureCause::NoAnswer },
    { ENETDOWN, FailureCause::NoAnswer },
#ifdef EREMOTEIO
    { EREMOTEIO, FailureCause::RemoteDiskError },
#endif
#ifdef EUCLEAN
    { EUCLEAN, FailureCause::FileSystemDamaged },
#endif
    { EPIPE, FailureCause::WriteEndClosed },
    { EBADF, FailureCause::NotHandled },
    { EFAULT, FailureCause::NotHandled },
};

} // namespace

// In the initialisers cause names the parameter, so the reason does not depend on the order of the
// members.
Failure::Failure(FailureCause cause)
    : cause(cause)
    , reason(FailureReason(cause))
{
}

// Pass errno as it stood right after the failed call, since later calls may overwrite it. ENOSPC
// gives DiskFull; 0 has no row and would come back as OtherSystemError.
Failure SystemFailure(int error)
{
    for (const ErrnoCause &known : ErrnoCauses) {
        if (known.error == error)
            return Failure(known.cause);
    }
    // The cause alone cannot carry the number, so the reason is passed explicitly.
    return Failure(FailureCause::OtherSystemError, SystemErrorReason(error));
}

// Call it only after an operation has failed: a device reporting NoError also yields a Failure.
Failure FileDeviceFailure(const QFileDevice &device)
{
    switch (device.error()) {
    case QFileDevice::PermissionsError:
        return Failure(FailureCause::NoPermission);
    // What Qt reports for a write that found no room.
    case QFileDevice::ResourceError:
        return Failure(FailureCause::DiskFull);
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        return Failure(FailureCause::DiskError);
    // OpenError ends here too, without saying why the open failed.
    default:
        return Failure(FailureCause::NotHandled);
    }
}

} // namespace rytmo
