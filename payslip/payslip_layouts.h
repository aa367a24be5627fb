#pragma once

// The two pay-slip layouts: frxRPlinz prints the slips as vouchers one after
// another down the page, frxRPlinPage one slip per page. Both come from one
// builder; what differs between them is the table below.

namespace zx {
class Dataset;
}

namespace zx::report {
class Report;
}

namespace payslip {

struct SlipLayoutOptions {
    int cREGS_PORPAGINA;    // lines per voucher
    double unitsPerCm;      // factor of mm_to_Pixel
    double messageLines;    // message band height, in filler lines
    bool newPagePerSlip;    // the slip header starts a page at every print
    double voucherNoTopMm;  // MmoNroComp
    double voucherNoHeightMm;
    double bankRightMm;  // right edge of the bank and branch names
    double namesTitleHeightMm;
    double titlesHeightMm;  // Ch_Titulos and its cells
    double lineHeightMm;    // DetailData1 and its cells
    bool netReachesBottom;  // "Neto a Pagar" and the amount in words down to the footer's bottom
    double messageDesignHeightMm;
    double messageTopMm;  // MmoObser inside Ch_Obser
    bool countsSlips;     // declares gTotalReg
};

// Height in centimetres given to each missing line of a voucher.
inline constexpr double cTANMANO_DETAIL = 0.35;

inline constexpr SlipLayoutOptions kVoucherLayout{10, 37.7953, 2.98, false, 8, 5, 139.74,
                                                  5,  5,       4,    false, 4, 0, false};
inline constexpr SlipLayoutOptions kPageLayout{36, 50, 3, true, 7, 4, 128.74,
                                               6,  6,  5, true, 5, 1, true};

struct SlipDatasets {
    zx::Dataset* CdsReporte;
    zx::Dataset* CdsReporteD;
    zx::Dataset* QryGnEmpre;
};

// Builds the whole definition into an empty report: dataset links,
// variables, page, bands and cells, and the script steps bound to the band
// events. The report's owner registers MontoEscrito and answers the value
// and function requests.
void buildSlipLayout(zx::report::Report& report, const SlipLayoutOptions& options,
                     const SlipDatasets& datasets);

}  // namespace payslip
