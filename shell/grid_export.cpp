// Writing the grid's records to a file: tab-separated text in the stations'
// code page, or the client dataset's XML data packet.
#include <QSaveFile>
#include <exception>
#include <optional>

#include "platform/data/data_packet.h"
#include "platform/runtime/application.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exceptions.h"
#include "shell/base_report_form.h"

namespace {

// Every line ends with CR LF, the last one too, as the suite's string lists
// save themselves.
void saveLines(const QStringList& lines, const QString& path) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += zx::toWindows1252(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw zx::Error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    }
}

}  // namespace

bool TfrmFormaReporte::IncluirCampo(const zx::Field& Campo) const {
    if (Campo.kind() != zx::FieldKind::Data) {
        return false;
    }
    if (gBoAuditoria) {
        return true;
    }
    for (QString audit :
         {QStringLiteral("act_usua"), QStringLiteral("act_hora"), QStringLiteral("act_esta")}) {
        if (DBQbe1->CamposEnMayuscula) {
            audit = audit.toUpper();
        }
        if (Campo.fieldName() == audit) {
            return false;
        }
    }
    return true;
}

void TfrmFormaReporte::ExportarDatos(qint16 Tipo, const QString& Archivo) {
    if (Tipo != 1 && Tipo != 2) {
        return;
    }
    zx::Dataset* dataset = DtsFrm->dataSet();
    if (!dataset) {
        throw zx::Error(QStringLiteral("La grilla no tiene datos para exportar"));
    }
    zx::HourGlass hourGlass;
    if (Tipo == 2) {
        zx::saveDataPacket(*dataset, Archivo);
        return;
    }

    QStringList lines;
    std::exception_ptr readFailure;
    std::optional<zx::Dataset::Bookmark> mark;
    dataset->disableControls();
    try {
        mark = dataset->bookmark();
        dataset->first();
        while (!dataset->eof()) {
            QString line;
            bool firstValue = true;
            for (int i = 0; i < dataset->fieldCount(); ++i) {
                const zx::Field& field = dataset->field(i);
                if (!IncluirCampo(field)) {
                    continue;
                }
                if (!firstValue) {
                    line += QLatin1Char('\t');
                }
                firstValue = false;
                line += field.asString();
            }
            lines << line;
            dataset->next();
        }
    } catch (...) {
        readFailure = std::current_exception();
    }

    // The lines read so far reach the file even when a record failed; the
    // grid goes back to where it was whatever happened.
    std::exception_ptr saveFailure;
    try {
        saveLines(lines, Archivo);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    try {
        if (mark && dataset->bookmarkValid(*mark)) {
            dataset->gotoBookmark(*mark);
        }
    } catch (...) {
        if (!readFailure) {
            readFailure = std::current_exception();
        }
    }
    dataset->enableControls();
    if (saveFailure) {
        std::rethrow_exception(saveFailure);
    }
    if (readFailure) {
        std::rethrow_exception(readFailure);
    }
}

void TfrmFormaReporte::Texto1Click(QObject*) {
    Exportar->DefaultExt = QStringLiteral("txt");
    Exportar->Filter = QStringLiteral("Texto|*.txt");
    if (!Exportar->Execute()) {
        return;
    }
    ExportarDatos(1, Exportar->FileName);
}
