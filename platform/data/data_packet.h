#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

#include "platform/data/dataset.h"

namespace zx {

// The client dataset's XML data packet: DATAPACKET Version="2.0" with the
// field list under METADATA and one ROW per record under ROWDATA, a value per
// attribute and none for a null.
QByteArray writeDataPacket(const Dataset& dataset);
// Writes the packet to a file, replacing it only when the whole packet was
// written; Error with the file name when it cannot.
void saveDataPacket(const Dataset& dataset, const QString& path);

struct DataPacket {
    QList<FieldDef> fields;
    std::vector<Record> rows;
};

// DatabaseError naming what is wrong when the text is no data packet.
DataPacket readDataPacket(const QByteArray& packet);

}  // namespace zx
