#pragma once

#include <QString>

#include "platform/data/value.h"
#include "platform/report/report_objects.h"

namespace zx::report {

class Report;

// Expressions of memo texts and group conditions: a field of a dataset link
// (CdsReporte."COD_EMPL"), a variable name, a registered function call with
// expression arguments, numbers, 'quoted texts', and + - * / between them.
// Error with the expression when it cannot be read or names an unknown link
// or field.
Value evaluateExpression(Report& report, const QString& expression);

// A memo text with every [expression] replaced by its value, each through
// the display format.
QString expandText(Report& report, const QString& text, const DisplayFormat& format);

// A value as display text; null and empty give the empty text.
QString formatValue(const Value& value, const DisplayFormat& format);

}  // namespace zx::report
