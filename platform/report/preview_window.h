#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "platform/report/prepared_report.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;

namespace zx::report {

class PageView;

// The preview of a prepared report: page navigation, zoom (100 % at open),
// find, print to the default printer and export to PDF, spreadsheet and rich
// text. Actions and controls carry object names for tests and scripts:
// ActFirst, ActPrior, ActNext, ActLast, ActZoomIn, ActZoomOut, ActZoom100,
// EdtFind, ActFind, ActPrint, ActExportPdf, ActExportXlsx, ActExportRtf.
class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    // Shares the pages, so they outlive a new run of the report.
    explicit PreviewWindow(std::shared_ptr<const PreparedReport> report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const PreparedReport& report() const { return *report_; }
    int pageIndex() const { return page_; }  // 0-based
    void setPageIndex(int index);
    double zoom() const { return zoom_; }  // 1.0 is 100 %
    void setZoom(double zoom);

    // Next page (from the current one on) whose texts hold the text, letter
    // case ignored; moves there and returns true, or stays.
    bool find(const QString& text);
    QRectF foundRect() const { return found_; }  // units, empty when nothing found

    // Prints every page on the printer (the system's default printer when
    // none is given). Error when there is no printer.
    void print(QPrinter* printer = nullptr);

    // Ask for a file name through the dialogs service and export; a
    // cancelled dialog does nothing.
    void exportPdf();
    void exportXlsx();
    void exportRtf();

  private:
    void updateView();
    std::optional<QString> askFile(const QString& title, const QString& filter,
                                   const QString& extension);

    std::shared_ptr<const PreparedReport> report_;
    int page_ = 0;
    double zoom_ = 1.0;
    QRectF found_;
    int findPage_ = -1;
    int findOp_ = -1;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
};

}  // namespace zx::report
