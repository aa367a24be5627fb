#pragma once

#include <QTemporaryFile>
#include <utility>

#include "platform/report/prepared_report.h"

namespace zx::report {

// Finished pages in a temporary file, in a compact binary form, read back
// one at a time. The file goes when the spool does (or the process).
class PageSpool {
  public:
    PageSpool();

    // Where the page was written: offset and length. Error when the file
    // cannot be written.
    std::pair<qint64, qint64> append(const PreparedPage& page);
    // Error when the file cannot be read back.
    PreparedPage read(qint64 offset, qint64 length);

  private:
    [[noreturn]] void fail(const QString& what) const;

    QString folder_;
    QTemporaryFile file_;
    qint64 end_ = 0;
    QByteArray buffer_;
};

}  // namespace zx::report
