#pragma once

#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/remote/dcom_connection.h"

namespace zx {

class SDCOMConnection;

// The suite's provider client dataset: reads through a named provider of the
// application server. CommandText and the SQL lines stay in step; setting a
// statement offers one parameter for each ":name" in it.
class SClientDataSet : public Dataset {
    Q_OBJECT
  public:
    explicit SClientDataSet(QObject* parent = nullptr);

    QString providerName() const { return providerName_; }
    void setProviderName(const QString& name) { providerName_ = name; }
    SDCOMConnection* remoteServer() const { return remoteServer_; }
    void setRemoteServer(SDCOMConnection* connection) { remoteServer_ = connection; }

    QString commandText() const;
    void setCommandText(const QString& text);
    QStringList sql() const { return lines_; }
    void setSql(const QStringList& lines);

    ParamList& params() { return params_; }
    const ParamList& params() const { return params_; }
    Param& paramByName(const QString& name) { return params_.paramByName(name); }

    int Company = 0;
    bool SAuditFields = false;

  protected:
    void openData() override;

  private:
    QString providerName_;
    QPointer<SDCOMConnection> remoteServer_;
    QString commandText_;  // as set; from the lines, each ended by CR LF, when set as lines
    QStringList lines_;
    ParamList params_;
    // Where each field's column is in a result, for the column names and
    // fields it was worked out from: the same statement opens again and
    // again with new parameters.
    struct ColumnMap {
        QStringList columns;
        QStringList fields;
        std::vector<int> source;
    };
    ColumnMap columnMap_;
};

}  // namespace zx
