#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "shell/application_owner.h"
#include "shell/entry_points.h"
#include "shell/session.h"

// The data module comes first: the form binds its datasets to its connection
// as it is built.
void CrearFormas() {
    DtmNmPlinz = new TDtmNmPlinz();
    ownByApplication(DtmNmPlinz);
    gDtmModulo = DtmNmPlinz;
    FrmNmPlinz = new TFrmNmPlinz();
    ownByApplication(FrmNmPlinz);
    gFrmModulo = FrmNmPlinz;
}
