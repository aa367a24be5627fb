#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/components/standard_controls.h"
#include "platform/remote/dcom_connection.h"  // before provider_dataset.h, which needs it whole
#include "platform/remote/provider_dataset.h"

namespace zx {

class TWSDBQbe;

// What the selection dialog hands back to the button. The dialog builds both
// texts only from the dataset's own field names and typed, quoted literals,
// so nothing the user types changes the statement's structure.
struct QbeSelection {
    QString condition;  // " AND a = 1 AND b = 'x'", or empty
    QString orderBy;    // "ORDER BY a, b", or empty
};

// The query-by-example button over a provider dataset.
//
// SetDataset binds the dataset and takes its statement as the base;
// Inicializar resets the selection and takes the dataset's statement again
// (unless it is the one the button itself set). Wquery puts a condition into
// the base statement (" AND 1=0 " lets no row through). A click runs OnClick
// first and does the selection only when OnClick raises nothing: it runs
// runSelectionDialog and, on accept, applySelection rebuilds the statement
// from the base, the company condition, the dialog's condition and ordering,
// raises OnSetupParametros and opens the dataset.
//
// The selection dialog lives in qbe_dialog.cpp; it installs itself either per
// button (runSelectionDialog) or for every button created afterwards
// (setDefaultSelectionDialog). Without a dialog a click selects nothing.
class TWSDBQbe : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QString FormatoFecha MEMBER FormatoFecha)
    Q_PROPERTY(QString Empresa MEMBER Empresa)
    Q_PROPERTY(bool CamposEnMayuscula MEMBER CamposEnMayuscula)
    Q_PROPERTY(bool PermiteFiltro MEMBER PermiteFiltro)
    Q_PROPERTY(QStringList ExcluirCampos MEMBER ExcluirCampos)
  public:
    explicit TWSDBQbe(QWidget* parent = nullptr, const QString& name = {});

    QString FormatoFecha;  // short date format, suite notation
    QString Empresa;       // company code text
    bool CamposEnMayuscula = false;
    bool PermiteFiltro = true;
    QStringList ExcluirCampos;  // fields the dialog does not offer

    std::function<void()> OnSetupParametros;

    using SelectionDialog = std::function<std::optional<QbeSelection>(TWSDBQbe& button)>;
    SelectionDialog runSelectionDialog;
    static void setDefaultSelectionDialog(SelectionDialog dialog);

    void SetDataset(SClientDataSet* dataset);
    SClientDataSet* dataset() const { return dataset_; }
    void Inicializar(bool auditoria);
    void Wquery(const QString& condition);

    // The audit flag of the last Inicializar: audit fields are offered.
    bool auditoria() const { return auditoria_; }
    QString statementBase() const { return base_; }
    const QbeSelection& lastSelection() const { return selection_; }
    // " AND <table>.COD_EMPR = <Empresa>" on the base statement's table, or
    // empty without a company; Error when Empresa is not an integer.
    QString companyCondition() const;

    void applySelection(const QbeSelection& selection);
    void Click() override;

    // Puts a condition into a statement before its ORDER BY (or at its end);
    // a statement without WHERE gets one in place of the leading AND.
    static QString insertCondition(const QString& statement, const QString& condition);

  private:
    void setStatement(const QString& text, bool reopen);

    QPointer<SClientDataSet> dataset_;
    QString base_;
    QString lastSet_;
    bool auditoria_ = false;
    QbeSelection selection_;
};

}  // namespace zx
