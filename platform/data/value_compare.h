#pragma once

#include <QByteArray>
#include <QString>

#include "platform/data/field.h"
#include "platform/data/value.h"

namespace zx {

// How filters, locate and indexes compare a field's values: numbers (and
// dates) by value, texts by text, fixed-length texts without their padding.
enum class CompareClass { Number, Text, Other };

CompareClass compareClassOf(FieldType type);

// False for null and for text that is no number; never raises.
bool tryNumber(const Value& value, double& out);

// Text as compared: padding of fixed-length fields dropped, folded when letter
// case is ignored.
QString comparableText(const Value& value, FieldType type, bool caseInsensitive);

// Appends one part of a hash key so that two values equal under the rules
// above give equal parts. A null gives its own part; a value that can equal
// nothing of the field's class gives a part no field value has.
void appendKeyPart(QByteArray& key, const Value& value, FieldType type, bool caseInsensitive);

}  // namespace zx
