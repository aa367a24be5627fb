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

struct DataPacket {
    QList<FieldDef> fields;
    std::vector<Record> rows;
};

// DatabaseError naming what is wrong when the text is no data packet.
DataPacket readDataPacket(const QByteArray& packet);

}  // namespace zx
