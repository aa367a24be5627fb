#pragma once

#include <QString>
#include <QStringList>

// A string list's comma text, as the suite's run-time library reads it:
// entries separated by commas or blanks; an entry in double quotes may hold
// blanks and commas, a doubled quote inside it stands for one; a comma at the
// very end adds an empty entry.
QStringList parseCommaText(const QString& text);
