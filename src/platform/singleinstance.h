#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace quillet {

// One running program per user: a lock file in the user's runtime folder. A lock left behind by
// a crashed run names a dead process and is taken over.
class SingleInstance final {
public:
    explicit SingleInstance(QString lockPath = DefaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (or already did).
    bool TryAcquire();
    static QString DefaultLockPath();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace quillet
