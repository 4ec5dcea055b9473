// The lines of a large journal packed into a few large blocks instead of one
// heap allocation each. A million separately allocated lines cost more in
// malloc and page faults than reading the file does, and each carries its
// own header and allocator slack.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

namespace tallimo {

// Memory filled at once, as a book being read is, costs less on huge pages:
// at 4 KiB a page, the faults of a 150 MB journal cost more than decoding it.
// Only the whole 2 MiB stretches inside can be; the kernel may decline.
inline void AdviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Each line given out is an ordinary QString whose characters lie inside a
// shared, reference-counted block (followed by a terminating zero, as every
// QString's are). Copies share as usual; a change to a line copies it out of
// the block first (the block is shared, so Qt detaches); a block is freed
// with the last line that uses it. Holders of the lines need not know.
class LineBlocks {
public:
    QString add(QStringView line) {
        const qsizetype need = line.size() + 1;
        // A line far longer than a posting (a damaged file) goes on its own.
        if (need > kLongLine) return line.toString();
        if (block_.isNull() || used_ + need > block_.size()) {
            block_ = QString(kBlockChars, Qt::Uninitialized);
            AdviseHugePages(block_.constData(), kBlockChars * sizeof(char16_t));
            used_ = 0;
        }
        QString::DataPointer& block = block_.data_ptr();
        char16_t* at = block.data() + used_;
        std::copy(line.utf16(), line.utf16() + line.size(), at);
        at[line.size()] = u'\0';
        used_ += need;
        block.d_ptr()->ref();
        return QString(QString::DataPointer(block.d_ptr(), at, line.size()));
    }

private:
    // 8 MiB: a few allocations for a million lines, mostly on huge pages;
    // what the last one leaves unused is never touched, so never resident.
    static constexpr qsizetype kBlockChars = qsizetype(1) << 22;
    static constexpr qsizetype kLongLine = 4096;
    QString block_;
    qsizetype used_ = 0;
};

}  // namespace tallimo
