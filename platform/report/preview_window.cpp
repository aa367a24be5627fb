/*
 * Shows a prepared report one page at a time and prints or exports it. Toolbar actions change the
 * window's page, zoom or search hit, and updateView then refreshes the label and the page view.
 * The view keeps no copy of that state: it asks the window each time it sizes itself or paints.
 * Page sizes and the found rectangle are in report units, and PageView::scale is the one factor
 * that turns them into pixels. The report is shared and const, so nothing here alters its pages.
 */
#include "platform/report/preview_window.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/pdf_export.h"
#include "platform/report/rtf_export.h"
#include "platform/report/xlsx_export.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {
// Zooming in from 1.0 gives 1.25, 1.5625 and so on; the seventh step would pass 4 and is held at
// 4.0. Stepping out from there gives 3.2, so the steps down differ from those up, and ActZoom100
// is the way back to exactly 1.0.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
}  // namespace

// Paints the current page at the window's zoom.
class PageView : public QWidget {
  public:
    // Has no parent at first; the scroll area takes ownership in setWidget.
    explicit PageView(PreviewWindow& window) : QWidget(nullptr), window_(window) {
        setObjectName(QStringLiteral("PageView"));
    }

    // Pixels per unit. At zoom 1 on a 96 dpi screen a unit is one pixel; at zoom 2 on 120 dpi it
    // is 2.5.
    double scale() const { return window_.zoom() * logicalDpiX() / 96.0; }

    void refresh() {
        const PreparedReport& report = window_.report();
        const int page = window_.pageIndex();
        QSizeF size = page < report.pageCount() ? report.pageSize(page) : QSizeF(794, 1123);
        // The scroll area doesn't resize its widget by default, so the size set here is what
        // decides the scroll range.
        resize((size * scale()).toSize());
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const PreparedReport& report = window_.report();
        if (window_.pageIndex() >= report.pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // From here on coordinates are units, as paintPage requires. The found rectangle below
        // relies on the same scale, and its 1.5 unit pen grows with the zoom.
        painter.scale(scale(), scale());
        paintPage(painter, report, window_.pageIndex());
        // Drawn after the page so that the mark lies on top of it.
        if (!window_.foundRect().isEmpty()) {
            painter.setPen(QPen(Qt::blue, 1.5));
            painter.drawRect(window_.foundRect());
        }
    }

  private:
    PreviewWindow& window_;
};

PreviewWindow::PreviewWindow(std::shared_ptr<const PreparedReport> report, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("frxPreview"));
    setWindowTitle(QStringLiteral("Vista preliminar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(bar);

    auto add = [&](const char* name, const QString& text, std::function<void()> handler,
                   QKeySequence keys = {}) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // The handler is copied into the connection, because the parameter is gone when the action
        // fires. Each action runs through the application's guard, so handlers here may throw.
        connect(action, &QAction::triggered, this, [handler] { zx::application().guard(handler); });
        bar->addAction(action);
        return action;
    };
    add(
        "ActFirst", QStringLiteral("Primera"), [this] { setPageIndex(0); },
        QKeySequence(Qt::CTRL | Qt::Key_Home));
    // No check for the first page is needed: -1 is clamped to 0 by setPageIndex, and ActNext
    // relies on the same clamp at the end.
    add(
        "ActPrior", QStringLiteral("Anterior"), [this] { setPageIndex(page_ - 1); },
        QKeySequence(Qt::Key_PageUp));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("LblPage"));
    bar->addWidget(pageLabel_);
    add(
        "ActNext", QStringLiteral("Siguiente"), [this] { setPageIndex(page_ + 1); },
        QKeySequence(Qt::Key_PageDown));
    add(
        "ActLast", QStringLiteral("Última"), [this] { setPageIndex(report_->pageCount() - 1); },
        QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();
    add(
        "ActZoomOut", QStringLiteral("Alejar"), [this] { setZoom(zoom_ / kZoomStep); },
        QKeySequence::ZoomOut);
    add("ActZoom100", QStringLiteral("100 %"), [this] { setZoom(1.0); });
    add(
        "ActZoomIn", QStringLiteral("Acercar"), [this] { setZoom(zoom_ * kZoomStep); },
        QKeySequence::ZoomIn);
    bar->addSeparator();
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName(QStringLiteral("EdtFind"));
    findEdit_->setPlaceholderText(QStringLiteral("Buscar"));
    findEdit_->setMaximumWidth(160);
    bar->addWidget(findEdit_);
    QAction* findAction =
        add("ActFind", QStringLiteral("Buscar"), [this] { find(findEdit_->text()); });
    // Enter triggers the action instead of calling find directly, so it too runs under the guard.
    connect(findEdit_, &QLineEdit::returnPressed, findAction, &QAction::trigger);
    bar->addSeparator();
    add(
        "ActPrint", QStringLiteral("Imprimir"), [this] { print(); }, QKeySequence::Print);
    add("ActExportPdf", QStringLiteral("PDF"), [this] { exportPdf(); });
    add("ActExportXlsx", QStringLiteral("Excel"), [this] { exportXlsx(); });
    add("ActExportRtf", QStringLiteral("RTF"), [this] { exportRtf(); });

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollArea"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(*this);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_);
    resize(900, 700);
    // Must come after the label and the view are created, since updateView uses both.
    updateView();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setPageIndex(int index) {
    // Also keeps clamp valid: with no pages its upper bound would be -1, below the lower one.
    if (report_->isEmpty())
        return;
    index = std::clamp(index, 0, report_->pageCount() - 1);
    if (index != page_) {
        page_ = index;
        // The rectangle belongs to the page being left and would mark an unrelated spot on the new
        // one.
        found_ = {};
    }
    updateView();
}

void PreviewWindow::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    updateView();
}

void PreviewWindow::updateView() {
    // page_ counts from 0 and the label from 1; an empty report shows 0 / 0.
    pageLabel_->setText(QStringLiteral("%1 / %2")
                            .arg(report_->isEmpty() ? 0 : page_ + 1)
                            .arg(report_->pageCount()));
    view_->refresh();
}

// Scans text ops in drawing order from the current page to the last, without wrapping round. After
// a hit on page 2, op 5, the next call starts at op 6 of that page and takes later pages from op
// 0. A miss leaves the page, the mark and the search position as they were.
bool PreviewWindow::find(const QString& text) {
    if (text.isEmpty())
        return false;
    // A repeated search goes on after the last hit.
    int startOp = findPage_ == page_ ? findOp_ + 1 : 0;
    for (int p = page_; p < report_->pageCount(); ++p) {
        // Holds the page while ops refers into it, as a page read from the file could otherwise be
        // dropped from the report's cache.
        const std::shared_ptr<const PreparedPage> page = report_->page(p);
        const auto& ops = page->ops;
        for (int i = p == page_ ? startOp : 0; i < int(ops.size()); ++i) {
            if (ops[i].kind == DrawOp::Kind::Text &&
                ops[i].text.contains(text, Qt::CaseInsensitive)) {
                page_ = p;
                findPage_ = p;
                findOp_ = i;
                found_ = ops[i].rect;
                // Comes before scrolling, so that the view already has the size of the page found.
                // The scroll area wants pixels: a centre at 300 units is 375 at scale 1.25.
                updateView();
                const double s = view_->scale();
                scroll_->ensureVisible(int(found_.center().x() * s), int(found_.center().y() * s));
                return true;
            }
        }
    }
    return false;
}

void PreviewWindow::print(QPrinter* printer) {
    // A printer passed in is used with the settings it has; the document name is set just on the
    // device created below.
    if (printer) {
        renderPages(*report_, *printer);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw Error(QStringLiteral("No hay una impresora predeterminada"));
    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(windowTitle());
    renderPages(*report_, device);
}

std::optional<QString> PreviewWindow::askFile(const QString& title, const QString& filter,
                                              const QString& extension) {
    SaveFileRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = extension;
    return dialogs().saveFile(request);
}

void PreviewWindow::exportPdf() {
    if (auto path = askFile(QStringLiteral("Exportar a PDF"), QStringLiteral("PDF (*.pdf)"),
                            QStringLiteral("pdf"))) {
        // Created after the dialog is answered and destroyed at the end of the block, also when
        // the export throws.
        HourGlass wait;
        // The qualified name is needed: inside the class, plain exportPdf finds the member, which
        // hides the free function. The same holds for the two exports below.
        zx::report::exportPdf(*report_, *path);
    }
}

void PreviewWindow::exportXlsx() {
    if (auto path = askFile(QStringLiteral("Exportar a Excel"), QStringLiteral("Excel (*.xlsx)"),
                            QStringLiteral("xlsx"))) {
        HourGlass wait;
        zx::report::exportXlsx(*report_, *path);
    }
}

void PreviewWindow::exportRtf() {
    if (auto path = askFile(QStringLiteral("Exportar a RTF"),
                            QStringLiteral("Texto enriquecido (*.rtf)"), QStringLiteral("rtf"))) {
        HourGlass wait;
        zx::report::exportRtf(*report_, *path);
    }
}

}  // namespace zx::report
