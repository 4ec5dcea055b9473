#include "regularfile.h"

#include <QFile>

#include <sys/stat.h>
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

}  // namespace

Result<void> CheckRegularFile(const QString& path, FileUse use) {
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

}  // namespace tallimo
