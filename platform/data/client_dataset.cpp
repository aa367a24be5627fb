#include "platform/data/client_dataset.h"

#include <QSaveFile>

#include "platform/data/data_packet.h"
#include "platform/runtime/exceptions.h"

namespace zx {

ClientDataSet::ClientDataSet(QObject* parent) : Dataset(parent) {}

void ClientDataSet::createDataSet() {
    if (fieldCount() == 0) {
        throw DatabaseError(QStringLiteral("%1: Field definitions required").arg(objectName()));
    }
    close();
    pendingRows_.clear();
    open();
}

void ClientDataSet::emptyDataSet() {
    if (!active()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                .arg(objectName()));
    }
    cancel();
    clearRows();
}

QByteArray ClientDataSet::xmlDataPacket() const {
    if (!active()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                .arg(objectName()));
    }
    return writeDataPacket(*this);
}

void ClientDataSet::loadXmlDataPacket(const QByteArray& packet) {
    DataPacket loaded = readDataPacket(packet);
    close();
    clearFields();
    for (const FieldDef& def : loaded.fields) {
        addField(def);
    }
    pendingRows_ = std::move(loaded.rows);
    open();
}

void ClientDataSet::saveToFile(const QString& path) const {
    const QByteArray packet = xmlDataPacket();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(packet) != packet.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    }
}

void ClientDataSet::openData() {
    setRows(std::move(pendingRows_));
    pendingRows_.clear();
}

}  // namespace zx
