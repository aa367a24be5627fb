#pragma once

#include <QString>

#include "platform/report/prepared_report.h"

namespace zx::report {

// Writes the prepared pages as one worksheet whose columns and rows follow
// the edges of the cells, so that every cell lands where the layout places
// it (merged over the columns and rows it covers, with its frame sides as
// borders); a page break before every page, pictures placed over their
// cells. Error with the file name when it cannot be written.
void exportXlsx(const PreparedReport& report, const QString& path);

}  // namespace zx::report
