#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <deque>
#include <vector>

#include "platform/data/params.h"
#include "platform/data/value.h"
#include "platform/remote/provider_result.h"

class TDtmNmPlinz;

namespace zx {
class Dataset;
class SClientDataSet;
class SDCOMConnection;
}  // namespace zx

namespace payslip {

struct SlipRow;

// Asks the server ahead, a batch of slips at a time in one request, for the
// lookups of the slips still to come and of their lines: their statements
// and parameters follow from the report rows and the period alone. The
// preparation's own opens, each with its own statement and parameters, then
// take those results; an open the look-ahead did not foresee asks the
// server itself. The next batch is asked for while the current one is
// worked on.
class SlipLookahead {
  public:
    SlipLookahead(TDtmNmPlinz& module, zx::Dataset& reportes, const SlipRow& row, qint32 empresa);
    ~SlipLookahead();
    SlipLookahead(const SlipLookahead&) = delete;
    SlipLookahead& operator=(const SlipLookahead&) = delete;

    // Before the slip of the current report row is made.
    void beforeNewSlip();

  private:
    void askBatch();
    void askSlip(int row, std::vector<zx::ProviderRequest>& opens);
    void askLine(int row, std::vector<zx::ProviderRequest>& opens);
    // An open as AbrirQuery would make it, unless the dataset would already
    // hold those values and be kept open.
    void askPositional(zx::SClientDataSet* dataset, const QList<zx::Value>& values,
                       std::vector<zx::ProviderRequest>& opens);

    TDtmNmPlinz& m_;
    zx::Dataset& reportes_;
    zx::SDCOMConnection* connection_ = nullptr;
    qint32 empresa_;
    int empleado_;
    int contrato_;
    int concepto_;
    int cantidad_;
    int rowCount_ = 0;
    // Rows before this one have been asked for; the batches not yet reached
    // begin at these rows.
    int askedUpTo_ = 0;
    std::deque<int> batchStarts_;
    int slipsPerBatch_ = 0;
    QSet<QString> slipsAsked_;
    // The company's concepts, each with whether it keeps a balance; the
    // statements of the balance sum and of the grouped quantity's count.
    QHash<qint32, bool> concepts_;
    bool agrupa_ = false;
    QString balanceStatement_;
    QString countStatement_;
    // The parameters that AbrirQuery will have left on its datasets.
    struct Positional {
        zx::ParamList params;
        bool active = false;
    };
    QHash<zx::SClientDataSet*, Positional> positional_;
};

}  // namespace payslip
