// The slip layouts: bands, cells and script of frxRPlinz and frxRPlinPage.
#include "payslip/payslip_layouts.h"

#include <memory>

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/report/report.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/format_settings.h"

namespace payslip {

namespace {

using zx::report::Band;
using zx::report::BandKind;
using zx::report::DisplayFormat;
using zx::report::FrameBottom;
using zx::report::FrameLeft;
using zx::report::FrameRight;
using zx::report::FrameTop;
using zx::report::HAlign;
using zx::report::Memo;
using zx::report::Report;
using zx::report::ReportObject;
using zx::report::VAlign;

// The edge flags combine with |. L | R draws the two vertical sides only, which lets cells stacked
// line under line read as one continuous column.
constexpr unsigned L = FrameLeft;
constexpr unsigned R = FrameRight;
constexpr unsigned T = FrameTop;
constexpr unsigned B = FrameBottom;
constexpr unsigned LRTB = L | R | T | B;

// Look of one cell. The defaults describe plain 8 point text at the top left without a frame, so
// call sites name only what differs. Designated initializers must follow the order of these
// fields.
struct Estilo {
    double pt = 8;
    bool bold = false;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    unsigned frame = 0;
    bool grows = false;
};

// Takes the left and right edges rather than a width, so neighbouring cells can share the same
// number. Edges 79 and 104 give a cell 25 mm wide. Positions are millimetres within the band.
Memo& texto(Band& band, const QString& name, double left, double right, double top, double height,
            const QString& text, const Estilo& e) {
    Memo& memo = band.addMemo(name, left, top, right - left, height);
    memo.setText(text);
    memo.setFont(e.pt, e.bold);
    memo.setAlignment(e.h, e.v);
    memo.setFrame(e.frame);
    memo.setStretch(e.grows);
    return memo;
}

// The memo is named link plus field, for example CdsReporteNOM_CUEN, and starts with no text
// because the data field supplies it. A second cell for the same field would therefore get the
// same name.
Memo& campo(Band& band, const QString& link, const QString& field, double left, double right,
            double top, double height, const Estilo& e, const DisplayFormat& format = {}) {
    Memo& memo = texto(band, link + field, left, right, top, height, QString(), e);
    memo.setDataField(link, field);
    memo.setDisplayFormat(format);
    return memo;
}

// These link names also prefix the memo names and appear literally in bracketed cell expressions
// such as [CdsReporte."APE_EMPL"], so a changed name has to be changed there too.
const QString kReporte = QStringLiteral("CdsReporte");
const QString kReporteD = QStringLiteral("CdsReporteD");
const QString kGnEmpre = QStringLiteral("QryGnEmpre");

// The script of both layouts: the voucher number, the lines on the current
// voucher, the repeated header, the blank footer and the fillers.
class SlipScript {
  public:
    // The options are copied, but the report and the detail dataset are held by reference and must
    // outlive every event that runs a step.
    SlipScript(Report& report, const SlipLayoutOptions& options, zx::Dataset& lineas)
        : report_(report), o_(options), lineas_(lineas) {}

    // Numbering starts at 1 here. The field itself starts at 0, so this has to run before the
    // first slip header writes the number.
    void Page1OnBeforePrint(ReportObject&) { gCpbteNo = 1; }

    // Runs for the first voucher of a slip and again whenever DetailData1OnBeforePrint repeats the
    // header. It resets the line count each time but leaves gCpbteNo alone, so the vouchers of one
    // long slip share a number.
    void GrH_EmpleadoOnBeforePrint(ReportObject&) {
        gRegistrosDetalle = report_.variable(QStringLiteral("RegistrosDetalle")).toInt();
        gNumConceptos = 0;
        // The filler may still be attached to DetailData1 from an earlier short slip. Hiding it
        // here keeps it from printing after every line of this one.
        report_.band(QStringLiteral("Ch_Vacia")).setVisible(false);
        const QString patron = QStringLiteral("dd/mmm/yyyy");
        report_.memo(QStringLiteral("MmoRango"))
            .setText(QStringLiteral("DE   ") +
                     zx::formatDateTime(patron,
                                        report_.variable(QStringLiteral("gFechaI")).toDateTime()) +
                     QStringLiteral("   al  ") +
                     zx::formatDateTime(patron,
                                        report_.variable(QStringLiteral("gFechaF")).toDateTime()));
        report_.memo(QStringLiteral("MmoNroComp")).setText(QString::number(gCpbteNo));
    }

    // Counts the line before it prints, so the after-print step sees a count that includes it. The
    // dataset must stand on the line being printed, since the amounts are read from it directly.
    void DetailData1OnBeforePrint(ReportObject&) {
        ++gNumConceptos;
        // The memo names are built from the link and the column, and lineCells creates them under
        // exactly these names. A column added here needs a matching cell there.
        for (const char* nombre : {"VAL_TOTA", "VAL_ACUMD", "VAL_ACUMC", "VAL_SALD"}) {
            const zx::Field& valor = lineas_.fieldByName(QLatin1String(nombre));
            // Null, zero and negative amounts all print as an empty cell; only values above zero
            // get text.
            const bool positivo = !valor.isNull() && valor.asFloat() > 0;
            report_.memo(kReporteD + QLatin1String(nombre))
                .setText(positivo ? zx::formatFloat(QStringLiteral("#,##0."), valor.asFloat())
                                  : QString());
        }
        // With 10 lines per voucher, the 11th line raises the count to 11. Showing the header sets
        // it back to 0 and the increment below makes it 1. Without that increment the new voucher
        // would take one line too many.
        if (gNumConceptos > o_.cREGS_PORPAGINA) {
            // The header starts the next voucher and restarts the count; this
            // line is its first.
            report_.showBand(report_.band(QStringLiteral("GrH_Empleado")));
            ++gNumConceptos;
        }
    }

    void DetailData1OnAfterPrint(ReportObject&) {
        // A full voucher with lines still to come is closed through Footer1. On the last line of a
        // slip shorter than a voucher, the filler is attached instead. A slip that ends exactly on
        // a full voucher takes neither branch and goes straight to its real footer.
        if (gNumConceptos >= o_.cREGS_PORPAGINA && quedanLineas()) {
            report_.showBand(report_.band(QStringLiteral("Footer1")));
        } else if (gRegistrosDetalle < o_.cREGS_PORPAGINA && gNumConceptos == gRegistrosDetalle) {
            Band& vacia = report_.band(QStringLiteral("Ch_Vacia"));
            vacia.setVisible(true);
            report_.band(QStringLiteral("DetailData1")).setChild(&vacia);
            ajustarVacia();
        }
    }

    // Footer1 has no height and serves as a hook. It is shown by hand when a voucher fills up, and
    // it is also the regular footer of the detail band, so the condition is tested again to tell
    // the two cases apart.
    void Footer1OnAfterPrint(ReportObject&) {
        Band& pieVacio = report_.band(QStringLiteral("Ch_Pie_Vacia"));
        if (gNumConceptos == o_.cREGS_PORPAGINA && quedanLineas()) {
            pieVacio.setVisible(true);
            report_.band(QStringLiteral("Footer1")).setChild(&pieVacio);
        } else {
            // At the real end of the lines the blank footer must stay hidden, because GroupFooter2
            // prints the totals there. The child link set on an earlier voucher may still be in
            // place.
            pieVacio.setVisible(false);
        }
    }

    // The message band has one definition but follows two different footers. It is attached here
    // for a voucher that continues, and in GroupFooter2OnAfterPrint for the last one.
    void Ch_Pie_VaciaOnAfterPrint(ReportObject&) {
        report_.band(QStringLiteral("Ch_Pie_Vacia"))
            .setChild(&report_.band(QStringLiteral("Ch_Obser")));
        ajustarObser();
    }

    void GroupFooter2OnBeforePrint(ReportObject&) {
        // Fills up the last voucher of a slip that needed several. With 13 lines and 10 per
        // voucher, the second voucher holds 3 lines and gets a filler for 7. With 20 lines the
        // count is 10, so nothing is added. Slips below the limit were already filled after their
        // last line, and the second condition prevents a second filler.
        if (gNumConceptos < o_.cREGS_PORPAGINA && gRegistrosDetalle > o_.cREGS_PORPAGINA) {
            Band& vacia = report_.band(QStringLiteral("Ch_Vacia"));
            vacia.setVisible(true);
            // The height is set before the band is shown, since the filler is printed at once by
            // showBand and not as a child of another band.
            ajustarVacia();
            report_.showBand(vacia);
        }
        const QString moneda = QStringLiteral("$ #,##0.00");
        report_.memo(QStringLiteral("MmDevengo")).setText(zx::formatFloat(moneda, devengados()));
        report_.memo(QStringLiteral("MmDeducido")).setText(zx::formatFloat(moneda, deducciones()));
        report_.memo(QStringLiteral("MmNeto"))
            .setText(zx::formatFloat(moneda, devengados() - deducciones()));
        // The amount in words comes from a function registered on the report, called with the same
        // difference that MmNeto shows, so figure and words agree.
        report_.memo(QStringLiteral("MmoMontoEscrito"))
            .setText(report_
                         .callFunction(QStringLiteral("MontoEscrito"),
                                       {zx::Value(devengados() - deducciones())})
                         .toText());
    }

    // Attaches the message band behind the real footer, taking over from the blank footer if the
    // slip had one.
    void GroupFooter2OnAfterPrint(ReportObject&) {
        report_.band(QStringLiteral("GroupFooter2"))
            .setChild(&report_.band(QStringLiteral("Ch_Obser")));
        ajustarObser();
        // Counted here, once per slip and after its last voucher. Moving it to the header would
        // give each voucher of a long slip its own number.
        ++gCpbteNo;
    }

    // Despite its name, this step is bound to the after-print event of Ch_Obser. It sets the
    // message height again after each print of that band.
    void Child5OnAfterPrint(ReportObject&) { ajustarObser(); }

  private:
    // The argument is in centimetres and the result in report units, by the factor of the layout:
    // 0.35 cm gives about 13.2 units at 37.7953 and 17.5 units at 50.
    double mm_to_Pixel(double centimetros) const { return centimetros * o_.unitsPerCm; }

    // Lines of the current slip follow the one just printed.
    bool quedanLineas() const {
        return !report_.band(QStringLiteral("DetailData1")).isLastRecord();
    }

    // The totals are read from the report variables at each call and not cached, so they follow
    // the slip for which the report is asked.
    double devengados() { return report_.variable(QStringLiteral("gDevengados")).toDouble(); }
    double deducciones() { return report_.variable(QStringLiteral("gDeducciones")).toDouble(); }

    // Sizes the filler and its four cells to the lines still missing. With 3 of 10 lines printed
    // this is 7 * 0.35 = 2.45 cm, about 92.6 units in the voucher layout. Both callers make sure
    // that the count is below the limit, so the height is positive.
    void ajustarVacia() {
        const double alto = mm_to_Pixel((o_.cREGS_PORPAGINA - gNumConceptos) * cTANMANO_DETAIL);
        report_.band(QStringLiteral("Ch_Vacia")).setHeight(alto);
        for (const char* celda : {"Mm_Vacia", "Mm_Vacia2", "Mm_Vacia3", "Mm_Vacia4"}) {
            report_.memo(QLatin1String(celda)).setHeight(alto);
        }
    }

    // Band and memo get the same height so that the frame around the message fills the band. It is
    // 2.98 * 0.35 = 1.043 cm for vouchers and 3 * 0.35 = 1.05 cm for the page layout, whatever the
    // design height was.
    void ajustarObser() {
        const double alto = mm_to_Pixel(o_.messageLines * cTANMANO_DETAIL);
        report_.band(QStringLiteral("Ch_Obser")).setHeight(alto);
        report_.memo(QStringLiteral("MmoObser")).setHeight(alto);
    }

    Report& report_;
    const SlipLayoutOptions o_;
    zx::Dataset& lineas_;
    // Number of the current slip; it advances in GroupFooter2OnAfterPrint.
    int gCpbteNo = 0;
    // Lines on the current voucher, not on the slip; each header print sets it back to 0.
    int gNumConceptos = 0;
    // Lines of the whole slip, read again at each header print. Together with gNumConceptos it
    // decides where a filler is needed.
    int gRegistrosDetalle = 0;
};

// The script and the cells refer to these variables by name, for instance RegistrosDetalle in the
// header step and gObserva in the message cell, so the spelling must match. The second argument is
// the category under which each is declared.
void declareVariables(Report& report, bool countsSlips) {
    for (const char* name : {"gStCodUsua", "gStDateFormat", "gStNomProg"}) {
        report.addVariable(QLatin1String(name), QStringLiteral("Globales"));
    }
    for (const char* name : {"gSmCodEmpr", "gFechaI", "gFechaF", "gTituloRep", "RegistrosDetalle",
                             "gObserva", "gDevengados", "gDeducciones", "gMontoLetras"}) {
        report.addVariable(QLatin1String(name), QStringLiteral("Reporte"));
    }
    if (countsSlips) {
        report.addVariable(QStringLiteral("gTotalReg"), QStringLiteral("Reporte"));
    }
}

// Fills a band 25 mm high; the lowest row ends at 19.26 + 4 = 23.26 mm. MmoNroComp and MmoRango
// are left empty because GrH_EmpleadoOnBeforePrint writes them at each print.
void slipHeader(Band& h, const SlipLayoutOptions& o) {
    auto& logo = h.addPicture(QStringLiteral("Picture1"), 0, 1.06, 35, 21);
    logo.setDataField(kGnEmpre, QStringLiteral("BMP_REPO"));
    campo(h, kGnEmpre, QStringLiteral("NOM_EMPR"), 35, 194, 0, 4,
          {.pt = 9, .bold = true, .grows = true});
    texto(h, QStringLiteral("MmoNit"), 35, 85, 8, 4,
          QStringLiteral("NIT: [QryGnEmpre.\"NIT_EMPR\"]"), {.bold = true, .v = VAlign::Center});
    texto(h, QStringLiteral("MmoComprobante"), 110.35, 161.35, 8, 4,
          QStringLiteral("Comprobante de Nómina No."),
          {.pt = 10, .bold = true, .v = VAlign::Center});
    texto(h, QStringLiteral("MmoNroComp"), 164.35, 176.35, o.voucherNoTopMm, o.voucherNoHeightMm,
          QString(), {.pt = 10, .bold = true, .h = HAlign::Right, .v = VAlign::Center});
    const Estilo linea{.v = VAlign::Center};
    texto(h, QStringLiteral("MmoConsignado"), 35, 55, 13.74, 4, QStringLiteral("Consignado en"),
          linea);
    campo(h, kReporte, QStringLiteral("NOM_CUEN"), 55.74, o.bankRightMm, 13.74, 4, linea);
    texto(h, QStringLiteral("MmoRango"), 145, 194, 13.74, 4, QString(), linea);
    campo(h, kReporte, QStringLiteral("NOM_SUCU"), 55.74, o.bankRightMm, 19.26, 4, linea);
    texto(h, QStringLiteral("MmoCuenta"), 145, 162, 19.26, 4, QStringLiteral("Cuenta No."), linea);
    campo(h, kReporte, QStringLiteral("NRO_CUEN"), 163, 194, 19.26, 4,
          {.h = HAlign::Right, .v = VAlign::Center});
}

// Lays out four bands: identification, the titles for job and cost centre, their values, and the
// column titles of the lines. Titles and values differ in that values may grow with long text
// while titles keep their height.
void employeeBlock(Band& c2, Band& c3, Band& c4, Band& titulos, const SlipLayoutOptions& o) {
    auto titulo = [](unsigned frame) {
        return Estilo{.bold = true, .h = HAlign::Center, .v = VAlign::Center, .frame = frame};
    };
    auto valor = [](unsigned frame) {
        return Estilo{
            .bold = true, .h = HAlign::Center, .v = VAlign::Center, .frame = frame, .grows = true};
    };
    // In the title rows a border shared by two cells is drawn by one of them only, which is why
    // the frames differ from cell to cell. The value cells below close the boxes with their bottom
    // edge.
    texto(c2, QStringLiteral("MmoIdentificacion"), 0, 25, 0, 5, QStringLiteral("Identificación"),
          titulo(L | T));
    texto(c2, QStringLiteral("MmoNombres"), 25, 165, 0, o.namesTitleHeightMm,
          QStringLiteral("Nombres"), titulo(L | R | T));
    texto(c2, QStringLiteral("MmoSueldoBasico"), 165, 195, 0, 5, QStringLiteral("Sueldo Básico"),
          titulo(R | T));
    campo(c2, kReporte, QStringLiteral("COD_EMPL"), 0, 25, 5, 5, valor(L | R | B),
          DisplayFormat::number(QStringLiteral("%2.0n")));
    texto(c2, QStringLiteral("MmoNombreEmpleado"), 25, 165, 5, 5,
          QStringLiteral("[CdsReporte.\"APE_EMPL\"] [CdsReporte.\"NOM_EMPL\"]"), valor(L | R | B));
    campo(c2, kReporte, QStringLiteral("SUE_BASI"), 165, 195, 5, 5, valor(L | R | B),
          DisplayFormat::number(QStringLiteral("%2.2n")));

    texto(c3, QStringLiteral("MmoCodCargo"), 0, 20, 0, 4, QStringLiteral("Código"), titulo(L | T));
    texto(c3, QStringLiteral("MmoCargo"), 20, 100, 0, 4, QStringLiteral("Cargo"),
          titulo(L | R | T));
    texto(c3, QStringLiteral("MmoCodCcos"), 100, 120, 0, 4, QStringLiteral("Código"),
          titulo(R | T));
    texto(c3, QStringLiteral("MmoCentroCostos"), 120, 195, 0, 4, QStringLiteral("Centro de Costos"),
          titulo(R | T));

    campo(c4, kReporte, QStringLiteral("COD_CARG"), 0, 20, 0, 4, valor(L | R | B));
    campo(c4, kReporte, QStringLiteral("NOM_CARG"), 20, 100, 0, 4, valor(L | R | B));
    campo(c4, kReporte, QStringLiteral("COD_CCOS"), 100, 120, 0, 4, valor(L | R | B));
    campo(c4, kReporte, QStringLiteral("NOM_CCOS"), 120, 195, 0, 4, valor(L | R | B));

    // The edges 79, 104, 120, 145 and 170 are repeated in lineCells, the filler cells and, from
    // 104 on, both footers. Moving a column means changing all of them.
    const double alto = o.titlesHeightMm;
    texto(titulos, QStringLiteral("MmoTitConcepto"), 0, 79, 0, alto,
          QStringLiteral("DESCRIPCIÓN CONCEPTO"), titulo(L | T | B));
    texto(titulos, QStringLiteral("MmoTitIbc"), 79, 104, 0, alto, QStringLiteral("IBC"),
          titulo(LRTB));
    texto(titulos, QStringLiteral("MmoTitCantidad"), 104, 120, 0, alto, QStringLiteral("CANTIDAD"),
          titulo(LRTB));
    texto(titulos, QStringLiteral("MmoTitDevengado"), 120, 145, 0, alto,
          QStringLiteral("DEVENGADO"), titulo(LRTB));
    texto(titulos, QStringLiteral("MmoTitDeducido"), 145, 170, 0, alto, QStringLiteral("DEDUCIDO"),
          titulo(LRTB));
    texto(titulos, QStringLiteral("MmoTitSaldos"), 170, 195, 0, alto, QStringLiteral("SALDOS"),
          titulo(LRTB));
}

// Cells have side borders only; the column titles above and the footer boxes below close the
// table. The amount cells carry the link prefix in their names but have no data field, so that
// non-positive values can be left blank.
void lineCells(Band& d, const SlipLayoutOptions& o) {
    const double alto = o.lineHeightMm;
    const Estilo derecha{.h = HAlign::Right, .v = VAlign::Center, .frame = L | R};
    campo(d, kReporteD, QStringLiteral("NOM_CONC"), 0, 79, 0, alto,
          {.h = HAlign::Justify, .v = VAlign::Center, .frame = L | R});
    // Amounts get their text from the line's before-print step.
    texto(d, QStringLiteral("CdsReporteDVAL_TOTA"), 79, 104, 0, alto, QString(), derecha);
    campo(d, kReporteD, QStringLiteral("CAN_ACUM"), 104, 120, 0, alto, derecha,
          DisplayFormat::number(QStringLiteral("%2.0n")));
    texto(d, QStringLiteral("CdsReporteDVAL_ACUMD"), 120, 145, 0, alto, QString(), derecha);
    texto(d, QStringLiteral("CdsReporteDVAL_ACUMC"), 145, 170, 0, alto, QString(), derecha);
    texto(d, QStringLiteral("CdsReporteDVAL_SALD"), 170, 195, 0, alto, QString(), derecha);
}

// The rule and boxes of a slip footer; the blank footer has them empty but
// for the signature box.
void footerBoxes(Band& f, const QString& prefix) {
    // The prefix keeps memo names distinct, since both footers take their boxes from here and the
    // script finds memos by name alone.
    f.addLine(prefix + QStringLiteral("Line1"), 0, 0, 195);
    const Estilo caja{.bold = true, .v = VAlign::Center, .frame = LRTB};
    texto(f, prefix + QStringLiteral("Firma"), 0, 104, 1, 5, QStringLiteral("FIRMA :"), caja);
    texto(f, prefix + QStringLiteral("CajaNeto"), 0, 195, 7, 8, QString(),
          {.pt = 9, .bold = true, .frame = LRTB});
}

// MmDevengo, MmDeducido, MmNeto and MmoMontoEscrito start empty and are written by
// GroupFooter2OnBeforePrint. The net amount row lies over the wide CajaNeto box, which supplies
// its frame.
void slipFooter(Band& f, const SlipLayoutOptions& o) {
    footerBoxes(f, QStringLiteral("Mmo"));
    const Estilo caja{.bold = true, .v = VAlign::Center, .frame = LRTB};
    const Estilo importe{.bold = true, .h = HAlign::Right, .v = VAlign::Center, .frame = LRTB};
    texto(f, QStringLiteral("MmoTotales"), 104, 120, 1, 5, QStringLiteral("TOTALES"), caja);
    texto(f, QStringLiteral("MmDevengo"), 120, 145, 1, 5, QString(), importe);
    texto(f, QStringLiteral("MmDeducido"), 145, 170, 1, 5, QString(), importe);
    texto(f, QStringLiteral("MmoTotalSaldos"), 170, 195, 1, 5, QString(), caja);
    // Either the text is centred in a fixed height down to the bottom of the footer, or it starts
    // 4 mm high and may grow.
    const Estilo neto = o.netReachesBottom
                            ? Estilo{.bold = true, .h = HAlign::Justify, .v = VAlign::Center}
                            : Estilo{.bold = true, .h = HAlign::Justify, .grows = true};
    // Must equal the height given to GroupFooter2. It yields 16 - 7 = 9 mm for the label and 16 -
    // 7.06 = 8.94 mm for the words.
    const double bajo = 16;
    texto(f, QStringLiteral("MmoNetoPagar"), 0, 20, 7, o.netReachesBottom ? bajo - 7 : 4,
          QStringLiteral("Neto a Pagar"), neto);
    texto(f, QStringLiteral("MmoMontoEscrito"), 20, 160, 7.06, o.netReachesBottom ? bajo - 7.06 : 4,
          QString(), neto);
    texto(f, QStringLiteral("MmNeto"), 160, 195, 7, 8, QString(),
          {.bold = true, .h = HAlign::Center, .v = VAlign::Center, .frame = LRTB});
}

// Repeats the column boxes of slipFooter without text, so a voucher that continues has the same
// shape as the last one but shows no totals.
void blankFooter(Band& f) {
    footerBoxes(f, QStringLiteral("MmoVacio"));
    const Estilo caja{.bold = true, .frame = LRTB};
    texto(f, QStringLiteral("MmoVacioTotales"), 104, 120, 1, 5, QString(), caja);
    texto(f, QStringLiteral("MmoVacioDevengo"), 120, 145, 1, 5, QString(), caja);
    texto(f, QStringLiteral("MmoVacioDeducido"), 145, 170, 1, 5, QString(), caja);
    texto(f, QStringLiteral("MmoVacioSaldos"), 170, 195, 1, 5, QString(), caja);
    texto(f, QStringLiteral("MmoVacioNeto"), 160, 195, 7, 8, QString(), caja);
}

// The lambda holds its own shared_ptr, so the script lives as long as any of its bindings. The
// step is a template argument, which leaves the script as the only captured state.
template <void (SlipScript::*Step)(ReportObject&)>
void bindStep(Report& report, const std::shared_ptr<SlipScript>& script, const char* event) {
    report.bindEvent(QLatin1String(event),
                     [script](ReportObject& sender) { ((*script).*Step)(sender); });
}

}  // namespace

// The report must be empty, as bands and memos are added by fixed names, and CdsReporteD must not
// be null because it is dereferenced for the script. Some bands are created here without a parent;
// the script links them while printing.
void buildSlipLayout(Report& report, const SlipLayoutOptions& o, const SlipDatasets& datasets) {
    report.addDatasetLink(kReporte, datasets.CdsReporte);
    report.addDatasetLink(kReporteD, datasets.CdsReporteD);
    report.addDatasetLink(kGnEmpre, datasets.QryGnEmpre);
    declareVariables(report, o.countsSlips);

    zx::report::Page& page = report.page();
    page.setPaper(216, 279);
    page.setMargins(10, 10, 5, 5);
    page.setOnBeforePrint(QStringLiteral("Page1OnBeforePrint"));

    // Heights here are millimetres, whereas the script calls setHeight with report units from
    // mm_to_Pixel.
    auto band = [&page](BandKind kind, const char* name, double heightMm) -> Band& {
        Band& b = page.addBand(kind, QLatin1String(name));
        b.setHeightMm(heightMm);
        return b;
    };
    // Has no height and no cells; it only drives the detail band through the employee rows.
    Band& master = band(BandKind::MasterData, "MasterData1", 0);
    master.setDataLink(kReporte);

    Band& encabezado = band(BandKind::GroupHeader, "GrH_Empleado", 25);
    // The employee code separates one slip from the next.
    encabezado.setCondition(QStringLiteral("CdsReporte.\"COD_EMPL\""));
    encabezado.setStretch(true);
    // When set, the header repeated for a continued slip starts a new page too, not just the first
    // one.
    encabezado.setStartNewPage(o.newPagePerSlip);
    encabezado.setOnBeforePrint(QStringLiteral("GrH_EmpleadoOnBeforePrint"));
    Band& child2 = band(BandKind::Child, "Child2", 10);
    child2.setStretch(true);
    Band& child3 = band(BandKind::Child, "Child3", 4);
    Band& child4 = band(BandKind::Child, "Child4", 4);
    child4.setStretch(true);
    Band& child5 = band(BandKind::Child, "Child5", 1);
    Band& titulos = band(BandKind::Child, "Ch_Titulos", o.titlesHeightMm);
    // The children follow the header in this order, so the employee data and column titles belong
    // to the header block.
    encabezado.setChild(&child2);
    child2.setChild(&child3);
    child3.setChild(&child4);
    child4.setChild(&child5);
    child5.setChild(&titulos);
    slipHeader(encabezado, o);
    employeeBlock(child2, child3, child4, titulos, o);

    Band& header1 = band(BandKind::Header, "Header1", 0);
    Band& detalle = band(BandKind::DetailData, "DetailData1", o.lineHeightMm);
    detalle.setDataLink(kReporteD);
    detalle.setMaster(&master);
    detalle.setHeader(&header1);
    detalle.addGroup(&encabezado);
    detalle.setOnBeforePrint(QStringLiteral("DetailData1OnBeforePrint"));
    detalle.setOnAfterPrint(QStringLiteral("DetailData1OnAfterPrint"));
    lineCells(detalle, o);

    Band& footer1 = band(BandKind::Footer, "Footer1", 0);
    footer1.setOnAfterPrint(QStringLiteral("Footer1OnAfterPrint"));
    detalle.setFooter(&footer1);

    Band& pie = band(BandKind::GroupFooter, "GroupFooter2", 16);
    pie.setOnBeforePrint(QStringLiteral("GroupFooter2OnBeforePrint"));
    pie.setOnAfterPrint(QStringLiteral("GroupFooter2OnAfterPrint"));
    encabezado.setGroupFooter(&pie);
    slipFooter(pie, o);

    // Left without a parent on purpose: the footer steps attach it to whichever footer was
    // printed. Its height here lasts until ajustarObser replaces it.
    Band& obser = band(BandKind::Child, "Ch_Obser", o.messageDesignHeightMm);
    obser.setOnAfterPrint(QStringLiteral("Child5OnAfterPrint"));
    Memo& mensaje = texto(obser, QStringLiteral("MmoObser"), 0, 195, o.messageTopMm, 4,
                          QStringLiteral("[gObserva]"), {.h = HAlign::Justify, .frame = LRTB});
    mensaje.setShiftMode(zx::report::ShiftMode::Never);
    Band& child6 = band(BandKind::Child, "Child6", 1);
    obser.setChild(&child6);

    // Starts hidden, and its 5 mm are a placeholder that ajustarVacia overwrites before use.
    Band& vacia = band(BandKind::Child, "Ch_Vacia", 5);
    vacia.setVisible(false);
    // Four cells are enough for six columns. The right edge at 79 and the left edge at 104 also
    // bound the empty column between them, and 120 and 145 do the same for the next gap.
    texto(vacia, QStringLiteral("Mm_Vacia"), 0, 79, 0, 5, QString(), {.frame = L | R});
    texto(vacia, QStringLiteral("Mm_Vacia2"), 104, 120, 0, 5, QString(), {.frame = L | R});
    texto(vacia, QStringLiteral("Mm_Vacia3"), 145, 170, 0, 5, QString(), {.frame = L | R});
    texto(vacia, QStringLiteral("Mm_Vacia4"), 170, 195, 0, 5, QString(), {.frame = L | R});

    // As high as GroupFooter2, so every voucher takes the same space for its footer.
    Band& pieVacio = band(BandKind::Child, "Ch_Pie_Vacia", 16);
    pieVacio.setVisible(false);
    pieVacio.setOnAfterPrint(QStringLiteral("Ch_Pie_VaciaOnAfterPrint"));
    blankFooter(pieVacio);

    // One script object is shared by all the bindings, because the steps pass the counters from
    // one to another.
    auto script = std::make_shared<SlipScript>(report, o, *datasets.CdsReporteD);
    // The names must be the same strings that were set on the page and bands above, as they are
    // what ties an event to its step.
    bindStep<&SlipScript::Page1OnBeforePrint>(report, script, "Page1OnBeforePrint");
    bindStep<&SlipScript::GrH_EmpleadoOnBeforePrint>(report, script, "GrH_EmpleadoOnBeforePrint");
    bindStep<&SlipScript::DetailData1OnBeforePrint>(report, script, "DetailData1OnBeforePrint");
    bindStep<&SlipScript::DetailData1OnAfterPrint>(report, script, "DetailData1OnAfterPrint");
    bindStep<&SlipScript::Footer1OnAfterPrint>(report, script, "Footer1OnAfterPrint");
    bindStep<&SlipScript::Ch_Pie_VaciaOnAfterPrint>(report, script, "Ch_Pie_VaciaOnAfterPrint");
    bindStep<&SlipScript::GroupFooter2OnBeforePrint>(report, script, "GroupFooter2OnBeforePrint");
    bindStep<&SlipScript::GroupFooter2OnAfterPrint>(report, script, "GroupFooter2OnAfterPrint");
    bindStep<&SlipScript::Child5OnAfterPrint>(report, script, "Child5OnAfterPrint");
}

}  // namespace payslip
