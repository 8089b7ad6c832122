// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/heapscan.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// QUILLET_DESCRIBE_HITS=1: the sanitizer tells where each block found was made and freed.
extern "C" void __asan_describe_address(void* addr);
#endif

namespace quillet::test {

namespace {

// A half-open range [from, to). The name is the mapped file or a label such as [heap], and is
// empty for anonymous memory.
struct Region {
    quintptr from;
    quintptr to;
    std::string name;
};

std::vector<Region> WritableRegions() {
    std::vector<Region> regions;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return regions;
    }
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // simplified() squeezes the padding, so the fields come out as address range, rights,
        // offset, device, inode and, if there is one, name.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 5 || !f[1].startsWith("rw")) {
            continue;
        }
        const QList<QByteArray> range = f[0].split('-');
        bool okFrom = false;
        bool okTo = false;
        const quintptr from = quintptr(range.value(0).toULongLong(&okFrom, 16));
        const quintptr to = quintptr(range.value(1).toULongLong(&okTo, 16));
        // The sanitizer's shadow spans terabytes and holds no data of the program.
        if (!okFrom || !okTo || to - from > (quintptr(1) << 32)) {
            continue;
        }
        const std::string name = f.size() >= 6 ? f[5].toStdString() : std::string();
        if (name == "[vvar]" || name == "[vsyscall]") {
            continue;
        }
        regions.push_back({from, to, name});
    }
    return regions;
}

} // namespace

// Each masked byte becomes one UTF-16 unit. The cast to unsigned char keeps a negative char from
// filling the high byte with ones.
QString MaskedSecret::Reveal() const {
    QString clear(masked_.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < masked_.size(); ++i) {
        clear[i] = QChar(char16_t(static_cast<unsigned char>(masked_[i]) ^ kMask));
    }
    return clear;
}

// Gives the secret as it lies in a little-endian QString, still masked: for A, 0x41, the two bytes
// unmask to 41 00.
QByteArray MaskedSecret::MaskedUtf16() const {
    QByteArray out;
    for (const char c : masked_) {
        out.append(c);
        out.append(char(kMask)); // the high byte 0, masked
    }
    return out;
}

// Result i lists the hits of needle i. Needles come masked so that the caller's own copies do not
// match; they are unmasked only inside the buffer that the search skips.
QList<QStringList> FindInMemory(const QList<QByteArray>& maskedNeedles) {
    QList<QStringList> found(maskedNeedles.size());
    size_t longest = 0;
    size_t total = 0;
    for (const QByteArray& n : maskedNeedles) {
        longest = std::max(longest, size_t(n.size()));
        total += size_t(n.size());
    }
    // The reads, and the needles in the clear, land in a map of their own that the search
    // leaves out.
    constexpr size_t kChunk = size_t(1) << 22;
    const size_t mapped = kChunk + total + 4096;
    void* page =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        // Reported as a hit, so a caller that expects none fails instead of passing unsearched.
        found[0].append(QStringLiteral("cannot map a read buffer"));
        return found;
    }
    auto* buf = static_cast<unsigned char*>(page);
    std::vector<std::pair<const unsigned char*, size_t>> needles;
    unsigned char* clear = buf + kChunk;
    for (const QByteArray& n : maskedNeedles) {
        for (qsizetype i = 0; i < n.size(); ++i) {
            clear[i] = static_cast<unsigned char>(n[i] ^ MaskedSecret::kMask);
        }
        needles.emplace_back(clear, size_t(n.size()));
        clear += n.size();
    }
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    const quintptr mine = reinterpret_cast<quintptr>(page);
    // The list is made after the buffer is mapped, so it includes the buffer. Without the skip
    // below, each needle would find its own clear copy.
    for (const Region& r : WritableRegions()) {
        if (r.from <= mine && mine < r.to) {
            continue;
        }
        for (quintptr at = r.from; at < r.to;) {
            const size_t want = size_t(std::min<quintptr>(kChunk, r.to - at));
            // The offset in this file is the address itself. A page that cannot be read makes
            // pread fail rather than crash the process; the search then goes on with the next
            // region.
            const ssize_t got = ::pread(fd, buf, want, off_t(at));
            if (got <= 0) {
                break;
            }
            const size_t len = size_t(got);
            for (size_t k = 0; k < needles.size(); ++k) {
                const auto [needle, n] = needles[k];
                // An empty needle is left out, as memmem would match it at each position.
                for (size_t i = 0; n > 0 && i + n <= len;) {
                    const void* hit = ::memmem(buf + i, len - i, needle, n);
                    if (!hit) {
                        break;
                    }
                    const size_t offset = size_t(static_cast<const unsigned char*>(hit) - buf);
                    // With longest 20 and 100 bytes read, the next read starts 81 bytes on. A hit
                    // at 85 waits for it and is found there at 4; a hit at 80 lies before that
                    // start and is reported now. In a read that reaches the region's end nothing
                    // waits.
                    if (offset + longest > len && at + len < r.to) {
                        break; // seen again at the start of the next read
                    }
#if defined(__SANITIZE_ADDRESS__)
                    if (qEnvironmentVariableIsSet("QUILLET_DESCRIBE_HITS")) {
                        __asan_describe_address(reinterpret_cast<void*>(at + offset));
                    }
#endif
                    found[qsizetype(k)].append(QStringLiteral("0x%1 in %2")
                                                   .arg(quint64(at + offset), 0, 16)
                                                   .arg(r.name.empty()
                                                            ? QStringLiteral("anonymous memory")
                                                            : QString::fromStdString(r.name)));
                    i = offset + 1;
                }
            }
            // Overlap the next read, so a copy across the boundary is seen there.
            at += len > longest ? len - longest + 1 : len;
        }
    }
    ::close(fd);
    std::memset(buf, 0, mapped);
    ::munmap(page, mapped);
    return found;
}

QStringList FindSecrets(const QList<std::pair<QString, MaskedSecret>>& secrets) {
    QList<QByteArray> needles;
    for (const auto& s : secrets) {
        // The order fixes the indexes below: secret i has its UTF-16 hits at 2i and its UTF-8 hits
        // at 2i + 1.
        needles << s.second.MaskedUtf16() << s.second.MaskedUtf8();
    }
    const QList<QStringList> hits = FindInMemory(needles);
    QStringList found;
    for (qsizetype i = 0; i < secrets.size(); ++i) {
        for (const QString& where : hits[2 * i]) {
            found.append(secrets[i].first + QStringLiteral(" as UTF-16 at ") + where);
        }
        for (const QString& where : hits[2 * i + 1]) {
            found.append(secrets[i].first + QStringLiteral(" as UTF-8 at ") + where);
        }
    }
    return found;
}

QStringList FindSecret(const MaskedSecret& secret, const QString& name) {
    return FindSecrets({{name, secret}});
}

// Writes through constData because data() would detach a shared string and wipe only a new copy.
// Strings that share the buffer are zeroed with it, and one made by QStringLiteral must not be
// passed, since its characters lie in read-only memory.
void ScrubInPlace(QString& s) {
    if (!s.isEmpty()) {
        std::memset(static_cast<void*>(const_cast<QChar*>(s.constData())), 0,
                    size_t(s.size()) * sizeof(QChar));
    }
    s = QString();
}

} // namespace quillet::test
