#pragma once

#include <QString>
#include <initializer_list>

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/data/value.h"

class TDtmNmPlinz;

namespace payslip {

// The columns of the report rows that the preparation reads, looked up once
// by name in any letter case.
struct SlipRow {
    explicit SlipRow(zx::Dataset& reportes);
    zx::Field& cod_empr;
    zx::Field& cod_empl;
    zx::Field& nro_cont;
    zx::Field& cod_ccos;
    zx::Field& cod_conc;
    zx::Field& sec_conc;
    zx::Field& val_acum;
    zx::Field& val_tota;
    zx::Field& can_acum;
};

// Search values for several key fields.
zx::Value keyValues(std::initializer_list<zx::Value> values);
// A value that has to become a number: a null one raises the variant error.
qint32 integerOf(const zx::Value& value);
double numberOf(const zx::Value& value);

// The parameters of the lookups of a slip and of its lines, from the report
// row's values and the period. The preparation sets them on its datasets;
// the look-ahead sets them on copies to ask the server for them ahead.
// Bank and other accounts (QryNmCuent, QryNmCuent2), by position.
void setAccountParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                      const zx::Value& contrato);
// Salary history up to the period end (QryNmHsuel).
void setSalaryHistoryParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                            const zx::Value& contrato);
// Novelties of the period (QryNmNoved).
void setNoveltyParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                      const zx::Value& contrato);
// The sum of a concept's amounts under the selection's condition
// (QryNmPrenoSaldo for a balance): its statement, then its parameters.
QString balanceSumStatement(TDtmNmPlinz& module);
void setBalanceSumParams(zx::ParamList& params, qint32 empresa, const zx::Value& empleado,
                         const zx::Value& contrato, qint32 concepto);
// The count of a counted concept's rows, for the grouped quantity
// (QryNmPrenoSaldo in NroRegistros): whether the concept is counted, the
// statement, and its parameters, with the same ones as the balance sum.
bool countedConcept(TDtmNmPlinz& module, qint32 concepto);
QString quantityCountStatement(TDtmNmPlinz& module);

// Adds one slip line per report row, with the concept's name, earning or
// deduction, entity name, contribution base, balance and quantity. Keeps the
// state that runs from row to row within one preparation.
class SlipLines {
  public:
    SlipLines(TDtmNmPlinz& module, zx::Dataset& reportes);
    const SlipRow& row() const { return row_; }
    // The line of the current report row, for the given company.
    void add(qint32 empresa);
    // True when the current report row is of the slip of the row added last.
    bool sameSlipAsPrevious() const;

  private:
    void nameEntity(const QString& parameterKey, const QString& tipoEntidad);
    void writeBalance(qint32 empresa);
    void writeQuantity();

    TDtmNmPlinz& m_;
    SlipRow row_;
    bool novedades_ = false;
    // Slip of the previous report row: the running sum stays within a slip.
    bool hasPrevious_ = false;
    zx::Value previousEmpresa_;
    zx::Value previousEmpleado_;
    QString previousContrato_;
    QString balanceStatement_;
};

}  // namespace payslip
