/*
 * Feeds an in-memory dataset from records parked in pendingRows_: creating or loading closes the
 * set, clears or fills that vector and calls open(), which comes back through openData() to
 * collect it.
 */
#include "platform/data/client_dataset.h"

#include "platform/data/data_packet.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

void checkOpen(const Dataset& dataset) {
    if (!dataset.active()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                .arg(dataset.objectName()));
    }
}

}  // namespace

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
    checkOpen(*this);
    // Replacing the rows leaves the edit buffer alone, so an unfinished edit has to be dropped
    // first.
    cancel();
    clearRows();
}

QByteArray ClientDataSet::xmlDataPacket() const {
    checkOpen(*this);
    return writeDataPacket(*this);
}

void ClientDataSet::loadXmlDataPacket(const QByteArray& packet) {
    // Parsed before anything is closed, so a bad packet leaves the current fields and records as
    // they were.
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
    checkOpen(*this);
    saveDataPacket(*this, path);
}

void ClientDataSet::openData() {
    setRows(std::move(pendingRows_));
    // A moved-from vector has no promised content; clearing it lets the next open() start empty.
    pendingRows_.clear();
}

}  // namespace zx
