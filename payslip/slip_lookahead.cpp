#include "payslip/slip_lookahead.h"

#include <QCheckBox>
#include <algorithm>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "payslip/slip_lines.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "shell/open_query.h"

namespace payslip {

namespace {

// Slips asked for in one request: few at first, so that the first answer
// comes soon, then more; and bounds on a request's opens (a slip asks for
// six lookups and two more for each line with a balance), well below the
// server's.
constexpr int kFirstSlipsPerBatch = 2;
constexpr int kSlipsPerBatch = 64;
constexpr size_t kOpensPerBatch = 900;
constexpr qsizetype kRequestBytesPerBatch = 256 * 1024;

// About what the opens from the first one on take in the request.
qsizetype requestBytes(const std::vector<zx::ProviderRequest>& opens, size_t first) {
    qsizetype bytes = 0;
    for (size_t i = first; i < opens.size(); ++i) {
        const zx::ProviderRequest& open = opens[i];
        bytes += open.provider.size() + open.commandText.size() + 64 * (open.params.count() + 1);
    }
    return bytes;
}
// Batches asked for beyond the one being worked on: more than the batch
// connections, so that each has its next one waiting.
constexpr int kBatchesAhead = 8;

zx::ProviderRequest requestOf(const zx::SClientDataSet& dataset) {
    return zx::ProviderRequest{dataset.providerName(), dataset.commandText(), dataset.params()};
}

}  // namespace

SlipLookahead::SlipLookahead(TDtmNmPlinz& module, zx::Dataset& reportes, const SlipRow& row,
                             qint32 empresa)
    : m_(module),
      reportes_(reportes),
      connection_(module.QryBiEmple->remoteServer()),
      empresa_(empresa),
      empleado_(row.cod_empl.index()),
      contrato_(row.nro_cont.index()),
      concepto_(row.cod_conc.index()),
      cantidad_(row.can_acum.index()),
      rowCount_(reportes.recordCount()) {
    agrupa_ = FrmNmPlinz->ChkAgruparConceptosstandar->isChecked();
    if ((m_.gBoSaldo || agrupa_) && m_.QryNmConce->active()) {
        zx::Dataset& conceptos = *m_.QryNmConce;
        const int empr = conceptos.fieldByName(QStringLiteral("cod_empr")).index();
        const int conc = conceptos.fieldByName(QStringLiteral("cod_conc")).index();
        const int sald = conceptos.fieldByName(QStringLiteral("res_sald")).index();
        for (int i = 0; i < conceptos.recordCount(); ++i) {
            const zx::Value codigo = conceptos.valueAt(i, conc);
            if (conceptos.valueAt(i, empr).toInt() != empresa_ || codigo.isNullOrEmpty())
                continue;
            if (!concepts_.contains(codigo.toInt())) {
                concepts_.insert(codigo.toInt(),
                                 conceptos.valueAt(i, sald).toText() == QLatin1String("S"));
            }
        }
        if (m_.gBoSaldo)
            balanceStatement_ = balanceSumStatement(m_);
        if (agrupa_)
            countStatement_ = quantityCountStatement(m_);
    }
}

SlipLookahead::~SlipLookahead() {
    if (connection_)
        connection_->dropPrefetched();
}

void SlipLookahead::beforeNewSlip() {
    if (!connection_)
        return;
    const int current = reportes_.recNo() - 1;
    if (current >= askedUpTo_) {
        // Not foreseen (the first slip, or rows the batches did not reach):
        // ask from here.
        askedUpTo_ = current;
        slipsPerBatch_ = kFirstSlipsPerBatch;
    }
    while (!batchStarts_.empty() && batchStarts_.front() <= current) {
        batchStarts_.pop_front();
    }
    if (askedUpTo_ == current)
        askBatch();  // the batch to work on now
    while (askedUpTo_ < rowCount_ && int(batchStarts_.size()) < kBatchesAhead) {
        batchStarts_.push_back(askedUpTo_);
        askBatch();
    }
}

void SlipLookahead::askBatch() {
    if (askedUpTo_ >= rowCount_)
        return;
    std::vector<zx::ProviderRequest> opens;
    qsizetype bytes = 0;
    int slips = 0;
    int row = askedUpTo_;
    // A batch ends before a slip beyond its count, or before any row once it
    // is full; the rest of a slip's lines then go with the next one.
    for (; row < rowCount_ && opens.size() < kOpensPerBatch && bytes < kRequestBytesPerBatch;
         ++row) {
        const size_t first = opens.size();
        // The slip's key as the search for its record compares it: the
        // employee as a number, the contract in any letter case.
        const double empleado = reportes_.valueAt(row, empleado_).toDouble();
        QString slip = reportes_.valueAt(row, contrato_).toText().toUpper();
        slip.append(QStringView(reinterpret_cast<const char16_t*>(&empleado),
                                qsizetype(sizeof empleado / sizeof(char16_t))));
        if (!slipsAsked_.contains(slip)) {
            if (slips == slipsPerBatch_)
                break;
            slipsAsked_.insert(slip);
            ++slips;
            askSlip(row, opens);
        }
        askLine(row, opens);
        bytes += requestBytes(opens, first);
    }
    askedUpTo_ = row;
    slipsPerBatch_ = std::min(2 * slipsPerBatch_, kSlipsPerBatch);
    connection_->prefetchProviders(std::move(opens));
}

void SlipLookahead::askPositional(zx::SClientDataSet* dataset, const QList<zx::Value>& values,
                                  std::vector<zx::ProviderRequest>& opens) {
    auto found = positional_.find(dataset);
    if (found == positional_.end())
        found = positional_.insert(dataset, Positional{dataset->params(), dataset->active()});
    Positional& state = found.value();
    if (state.active && ParametrosIguales(state.params, values))
        return;
    assignPositional(state.params, values);
    state.active = true;
    opens.push_back(
        zx::ProviderRequest{dataset->providerName(), dataset->commandText(), state.params});
}

void SlipLookahead::askSlip(int row, std::vector<zx::ProviderRequest>& opens) {
    const zx::Value empleado = reportes_.valueAt(row, empleado_);
    const zx::Value contrato = reportes_.valueAt(row, contrato_);
    const zx::Value empresa(empresa_);
    askPositional(m_.QryBiEmple, {empresa, empleado}, opens);
    askPositional(m_.QryNmContrSalar, {empresa, empleado, contrato}, opens);
    for (zx::SClientDataSet* cuentas : {m_.QryNmCuent, m_.QryNmCuent2}) {
        zx::ProviderRequest open = requestOf(*cuentas);
        setAccountParams(open.params, empresa_, empleado, contrato);
        opens.push_back(std::move(open));
    }
    askPositional(m_.QryBiHvint, {empresa, empleado, contrato, zx::Value(gDtFechaFin)}, opens);
    zx::ProviderRequest salario = requestOf(*m_.QryNmHsuel);
    setSalaryHistoryParams(salario.params, empresa_, empleado, contrato);
    opens.push_back(std::move(salario));
}

void SlipLookahead::askLine(int row, std::vector<zx::ProviderRequest>& opens) {
    if (concepts_.isEmpty())
        return;
    const qint32 concepto = reportes_.valueAt(row, concepto_).toInt();
    const auto found = concepts_.constFind(concepto);
    if (found == concepts_.constEnd())
        return;  // a concept not in the company's list gets no balance or quantity
    const zx::Value empleado = reportes_.valueAt(row, empleado_);
    const zx::Value contrato = reportes_.valueAt(row, contrato_);
    if (m_.gBoSaldo && found.value()) {
        zx::ProviderRequest novedades = requestOf(*m_.QryNmNoved);
        setNoveltyParams(novedades.params, empresa_, empleado, contrato);
        opens.push_back(std::move(novedades));
        // Asked for although a balance of 0 or less needs no sum: the rows
        // cannot tell.
        zx::ProviderRequest suma{m_.QryNmPrenoSaldo->providerName(), balanceStatement_, {}};
        suma.params.setFromStatement(balanceStatement_);
        setBalanceSumParams(suma.params, empresa_, empleado, contrato, concepto);
        opens.push_back(std::move(suma));
    }
    if (agrupa_ && reportes_.valueAt(row, cantidad_).toDouble() > 0 &&
        countedConcept(m_, concepto)) {
        zx::ProviderRequest cuenta{m_.QryNmPrenoSaldo->providerName(), countStatement_, {}};
        cuenta.params.setFromStatement(countStatement_);
        setBalanceSumParams(cuenta.params, empresa_, empleado, contrato, qint16(concepto));
        opens.push_back(std::move(cuenta));
    }
}

}  // namespace payslip
