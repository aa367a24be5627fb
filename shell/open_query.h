#pragma once

#include <QList>

#include "platform/data/value.h"

namespace zx {
class ParamList;
class SClientDataSet;
}  // namespace zx

// Opens a provider dataset with positional parameter values: value i goes to
// parameter i. An open dataset whose parameters already hold the values is
// only moved to its first record, with no call to the server. An empty or
// null value leaves its parameter as it was; an input parameter left without
// a value raises "No se ha asignado el parámetro %d de la consulta %s".
void AbrirQuery(zx::SClientDataSet* dataset, const QList<zx::Value>& values);

// True when every value is assigned and equals (as variants compare) the
// current value of the parameter at its position; false for no values.
bool ParametrosIguales(zx::SClientDataSet* dataset, const QList<zx::Value>& values);
bool ParametrosIguales(const zx::ParamList& params, const QList<zx::Value>& values);

// What AbrirQuery assigns before it opens: value i to parameter i, converted
// to the parameter's declared type; an empty or null value leaves its
// parameter as it was.
void assignPositional(zx::ParamList& params, const QList<zx::Value>& values);
