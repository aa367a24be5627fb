#pragma once

// The pay-slip data module's own provider datasets: the one source of the
// provider names, statements and persistent fields that the server suites
// run, so that a changed statement is run on both engines as it changed.

#include <QList>

#include "payslip/data_module.h"
#include "platform/remote/provider_dataset.h"

namespace zx {

// The module's dataset of that name, or null.
inline const SClientDataSet* moduleDataset(const TDtmNmPlinz& module, const char* name) {
    return module.findChild<const SClientDataSet*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The fields the module declares for a dataset, in their order.
inline QList<FieldDef> persistentFields(const SClientDataSet& dataset) {
    QList<FieldDef> fields;
    for (int i = 0; i < dataset.fieldCount(); ++i)
        fields << dataset.field(i).def();
    return fields;
}

}  // namespace zx
