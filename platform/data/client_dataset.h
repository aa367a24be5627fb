#pragma once

#include <QByteArray>
#include <QString>

#include "platform/data/dataset.h"

namespace zx {

// The in-memory client dataset: field definitions, open and empty from
// creation, written with insert/append and post, saved as the client
// dataset's XML data packet.
class ClientDataSet : public Dataset {
    Q_OBJECT
  public:
    explicit ClientDataSet(QObject* parent = nullptr);

    // Opens an empty set with the fields added so far.
    void createDataSet();
    // Removes every record; fields, filter and filtering stay.
    void emptyDataSet();

    QByteArray xmlDataPacket() const;
    // Replaces fields and records by those of a packet; DatabaseError when
    // the packet is not one.
    void loadXmlDataPacket(const QByteArray& packet);
    // Writes the packet; Error with the file name when it cannot.
    void saveToFile(const QString& path) const;

  protected:
    void openData() override;

  private:
    std::vector<Record> pendingRows_;  // records of a loaded packet, until open
};

}  // namespace zx
