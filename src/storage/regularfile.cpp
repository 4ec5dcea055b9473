#include "regularfile.h"

#include "model/log.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tallimo {

namespace {

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("フォルダ");
    if (S_ISFIFO(mode)) return QStringLiteral("名前付きパイプ");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("デバイス");
    if (S_ISSOCK(mode)) return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

Result<void> Check(const QString& path, FileUse use) {
    const QByteArray native = QFile::encodeName(path);
    struct stat target {};
    // stat follows a symbolic link: what counts is what would be read or
    // replaced. A link that leads nowhere is a file that does not exist yet.
    if (::stat(native.constData(), &target) != 0) {
        if (errno == ENOENT) return {};
        return Failure{QStringLiteral("%1: 調べられません（%2）")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    if (S_ISREG(target.st_mode)) return {};
    const QString kind = KindOf(target.st_mode);
    return Failure{
        use == FileUse::Read
            ? QStringLiteral("%1: %2です。会計ファイル（通常のファイル）だけを読みます")
                  .arg(path, kind)
            : QStringLiteral("%1: %2です。書き出し先には通常のファイルを指定してください")
                  .arg(path, kind)};
}

}  // namespace

Result<void> CheckRegularFile(const QString& path, FileUse use) {
    Result<void> checked = Check(path, use);
    if (!checked) qCWarning(lcFile).noquote() << checked.message();
    return checked;
}

bool OpenRegularWithoutLinks(QFile& file, const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int error = known ? EINVAL : errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // Blocking again: a regular file never waits, and later reads expect it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace tallimo
